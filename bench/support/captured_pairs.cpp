#include "bench/support/captured_pairs.h"

#include <string>
#include <utility>
#include <vector>

namespace bench {
namespace {

constexpr const char* names[] = {"Zo\u00eb M\u00fcller", "Ana Garc\u00eda", "\u738b\u82b3", "\u0418\u0432\u0430\u043d",
                                 "Fran\u00e7ois L\u00e9vesque", "Sam Okafor"};

// One record of a list endpoint, as servers send it: no space, "/" unescaped.
std::string apiRecord(int id) {
  const std::string n = std::to_string(id);
  return "{\"id\":" + n + ",\"type\":\"user\",\"name\":\"" + names[id % 6] +
         "\",\"url\":\"https://api.example.com/v2/users/" + n + "\",\"avatar\":\"https://cdn.example.com/a/" + n +
         ".png\",\"active\":" + (id % 3 ? "true" : "false") + ",\"score\":" + std::to_string(id % 97) + "." +
         std::to_string(id % 10) + ",\"roles\":[\"member\",\"editor\"],\"geo\":{\"lat\":48.8566,\"lng\":2.3522}," +
         "\"history\":[[1," + n + "],[2,3]],\"bio\":\"Says \\\"hi\\\"\\nthen leaves \\u2014 caf\u00e9\"}";
}

std::string apiJson(size_t size, int seed) {
  std::string body = "{\"data\":[";
  for (int i = 0; body.size() + 400 < size; ++i) body += apiRecord(seed * 10 + i) + ",";
  body.back() = ']';
  body += ",\"meta\":{\"page\":2,\"next\":\"https://api.example.com/v2/users?page=3&per_page=20\"}}";
  return body;
}

std::string plainText(size_t size) {
  const std::string sentences[] = {
      "Gr\u00fc\u00dfe aus M\u00fcnchen, sch\u00f6nes Wetter heute.\n",
      "\u6771\u4eac\u306e\u5929\u6c17\u306f\u6674\u308c\u3067\u3059\u3002\n",
      "\u041f\u0440\u0438\u0432\u0435\u0442, \u043c\u0438\u0440! \u041a\u0430\u043a \u0434\u0435\u043b\u0430?\n",
      "Order #1234 shipped to 10 Rue de la Paix, Paris \u2014 ETA 2\u20133 days.\n",
  };
  std::string body;
  for (int i = 0; body.size() < size; ++i) body += sentences[i % 4];
  // Cut at a character boundary, so the body stays UTF-8.
  body.resize(size);
  while ((static_cast<unsigned char>(body.back()) & 0xC0) == 0x80) body.pop_back();
  if (static_cast<unsigned char>(body.back()) >= 0xC0) body.pop_back();
  return body;
}

std::string paddedJson(size_t size, int seed) {
  std::string body = "{\"items\":[";
  for (int i = 0; body.size() + 40 < size; ++i) {
    body += "{\"id\":" + std::to_string(seed * 100 + i) + ",\"name\":\"item/" + std::to_string(i) + "\"},";
  }
  body.back() = ']';
  body += ",\"pad\":\"";
  body.append(size - body.size() - 2, 'x');
  return body + "\"}";
}

std::string body(size_t size, int row) {
  switch (row % 4) {
    case 0:
    case 1: return apiJson(size, row);
    case 2: return plainText(size);
    default: return paddedJson(size, row);
  }
}

using Headers = std::vector<std::pair<std::string, std::string>>;

// A JSON string; `escapeSlashes` writes "/" as the platform's encoder does.
std::string quoted(const std::string& text, bool escapeSlashes) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\' || (c == '/' && escapeSlashes)) out += '\\';
    out += c;
  }
  return out + "\"";
}

std::string headerObject(const Headers& headers, bool escapeSlashes) {
  std::string text = "{";
  for (const auto& [name, value] : headers) text += quoted(name, escapeSlashes) + ":" + quoted(value, escapeSlashes) + ",";
  text.back() = '}';
  return text;
}

Headers requestHeaders(int row, size_t bodySize) {
  const std::string n = std::to_string(row);
  return {{"Host", "api.example.com"},
          {"User-Agent", "ExampleApp/4.2 (iPhone; iOS 17.2; Scale/3.00) CFNetwork/1490.0.4 Darwin/23.2.0"},
          {"Accept", "application/json, text/plain, */*"},
          {"Accept-Encoding", "gzip, deflate, br"},
          {"Accept-Language", "en-GB,en;q=0.9,de;q=0.8"},
          {"Cookie", "session=8f14e45fceea167a5a36dedd4bea2543" + n + "; theme=dark"},
          {"Authorization", "Bearer eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiI" + n + "In0.dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk"},
          {"Content-Type", "application/json; charset=utf-8"},
          {"Content-Length", std::to_string(bodySize)},
          {"Referer", "https://app.example.com/users/" + n + "/edit"}};
}

Headers responseHeaders(int row, size_t bodySize) {
  const std::string n = std::to_string(row);
  return {{"Date", "Wed, 16 Dec 2026 03:21:00 GMT"},
          {"Server", "nginx/1.25.3"},
          {"Content-Type", "application/json; charset=utf-8"},
          {"Content-Length", std::to_string(bodySize)},
          {"Cache-Control", "private, max-age=0, no-cache"},
          {"ETag", "W/\"33a64df551425fcc55e4d42a148795d9f25f" + n + "\""},
          {"Set-Cookie", "id=a3fWa" + n + "; Expires=Thu, 21 Oct 2027 07:28:00 GMT; Secure; HttpOnly; Path=/"},
          {"Expires", "Thu, 01 Jan 1970 00:00:00 GMT"},
          {"Last-Modified", "Tue, 15 Dec 2026 22:10:31 GMT"},
          {"X-Frame-Options", "DENY"}};
}

}  // namespace

void fillCapturedPairs(sqlite3* database, int pairs) {
  sqlite3_exec(database, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(database,
                     "INSERT INTO HttpPairs (Method, Date, Status, StatusMessage, RequestBody, ResponseBody, "
                     "RequestHeaders, ResponseHeaders, URL) VALUES ('POST', ?, 200, 'OK', ?, ?, ?, ?, ?)",
                     -1, &insert, nullptr);
  for (int row = 0; row < pairs; ++row) {
    std::string request = body(1024, row), response = body(4096, row + 7);
    const bool escapeSlashes = row % 2 == 0;
    std::string requestText = headerObject(requestHeaders(row, request.size()), escapeSlashes);
    std::string responseText = headerObject(responseHeaders(row, response.size()), escapeSlashes);
    std::string url = "/api/v1/items/" + std::to_string(row) + "?page=2";
    sqlite3_bind_double(insert, 1, 1.7e9 + row);
    sqlite3_bind_blob(insert, 2, request.data(), static_cast<int>(request.size()), SQLITE_TRANSIENT);
    sqlite3_bind_blob(insert, 3, response.data(), static_cast<int>(response.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 4, requestText.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 5, responseText.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 6, url.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(insert);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  sqlite3_exec(database, "COMMIT", nullptr, nullptr, nullptr);
}

}  // namespace bench
