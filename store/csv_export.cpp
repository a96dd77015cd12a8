#include "store/csv_export.h"

#include <locale.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "platform/foundation/word_scan.h"
#include "store/column_values.h"
#include "store/header_parse.h"
#include "store/pair_queries.h"

namespace store {

const std::array<std::string_view, 30> csvHeaderNames = {
    "Cache-Control",
    "Connection",
    "Date",
    "Pragma",
    "Transfer-Encoding",
    "Accept",
    "Authorization",
    "Content-Type",
    "Cookie",
    "Host",
    "User-Agent",
    "Referer",
    "Accept-Encoding",
    "Accept-Language",
    "Content-Length",
    "Set-Cookie",
    "Server",
    "Location",
    "WWW-Authenticate",
    "Retry-After",
    "Content-Encoding",
    "Content-Language",
    "Content-Location",
    "Expires",
    "Last-Modified",
    "ETag",
    "Strict-Transport-Security",
    "X-Frame-Options",
    "X-Content-Type-Options",
    "Content-Security-Policy",
};

namespace {

constexpr const char* selectColumns =
    "SELECT Method, URL, Status, StatusMessage, Date, RequestHeaders, ResponseHeaders\nFROM HttpPairs";

// Where the next '"' or line feed stands from `from` on, or the size. Both are
// rare, so the runs between them are crossed eight bytes at a time.
size_t nextQuoteOrLineFeed(std::string_view value, size_t from) {
  using namespace foundation::word_scan;
  for (; value.size() - from >= 8; from += 8) {
    const std::uint64_t word = load(value.data() + from);
    if (std::uint64_t marks = bytesEqual(word, '"') | bytesEqual(word, '\n')) return from + firstMarked(marks);
  }
  for (; from < value.size(); ++from) {
    if (value[from] == '"' || value[from] == '\n') return from;
  }
  return value.size();
}

// The value's text inside a quoted field: quotes doubled, line feeds as spaces.
void appendEscaped(std::string& out, std::string_view value) {
  size_t runStart = 0;
  for (size_t i = nextQuoteOrLineFeed(value, 0); i < value.size(); i = nextQuoteOrLineFeed(value, i + 1)) {
    out.append(value, runStart, i - runStart);
    out += value[i] == '"' ? "\"\"" : " ";
    runStart = i + 1;
  }
  out.append(value, runStart);
}

void appendQuoted(std::string& out, std::string_view value) {
  out += '"';
  appendEscaped(out, value);
  out += '"';
}

// Both sides share one quoted field: two quoted values side by side would not
// be one field, and a comma or carriage return in the second would split the row.
void appendHeaderCell(std::string& out, const std::optional<std::string_view>& request,
                      const std::optional<std::string_view>& response) {
  if (!request && !response) return;
  out += '"';
  if (request) appendEscaped(out, *request);
  if (request && response) out += '|';
  if (response) appendEscaped(out, *response);
  out += '"';
}

// The whole text must be a number in the POSIX locale; strtod would skip
// leading white space, which does not count as a number here.
std::optional<double> posixNumber(const std::string& text) {
  if (text.empty() || std::isspace(static_cast<unsigned char>(text.front()))) return std::nullopt;
  static locale_t posix = ::newlocale(LC_ALL_MASK, "C", nullptr);
  char* end = nullptr;
  double value = ::strtod_l(text.c_str(), &end, posix);
  if (end != text.c_str() + text.size()) return std::nullopt;
  return value;
}

// Where `name` stands in csvHeaderNames, if it does. Names are grouped by
// length, so that a lookup compares with one or two names at most.
std::optional<size_t> csvHeaderIndex(std::string_view name) {
  constexpr size_t longest = 32;
  static const auto byLength = [] {
    std::array<std::vector<size_t>, longest + 1> groups;
    for (size_t i = 0; i < csvHeaderNames.size(); ++i) groups[csvHeaderNames[i].size()].push_back(i);
    return groups;
  }();
  if (name.size() > longest) return std::nullopt;
  for (size_t index : byLength[name.size()]) {
    if (csvHeaderNames[index] == name) return index;
  }
  return std::nullopt;
}

// The value of each name of csvHeaderNames on one side of the current row, or
// none. Kept from row to row, so that reading a row allocates nothing in the
// common case: the values are views into SQLite's text for the column, or into
// the side's buffer for texts that hold escapes.
class SideHeaders {
 public:
  void read(sqlite3_stmt* statement, int column) {
    values_.fill(std::nullopt);
    if (columnIsNull(statement, column)) return;
    std::string_view text = columnTextView(statement, column, scratch_);
    if (readFlatHeaderMembers(text, members_, unescaped_)) {
      for (const auto& [name, value] : members_) take(name, value);  // a repeated name: the last value
      return;
    }
    parsed_ = parseHeaderDictionary(text);
    for (const auto& [name, value] : parsed_) take(name, value);
  }
  const std::optional<std::string_view>& operator[](size_t index) const { return values_[index]; }

 private:
  void take(std::string_view name, std::string_view value) {
    if (auto index = csvHeaderIndex(name)) values_[*index] = value;
  }

  std::array<std::optional<std::string_view>, csvHeaderNames.size()> values_;
  std::vector<HeaderView> members_;
  std::string unescaped_;
  HeaderList parsed_;
  std::string scratch_;
};

ExportResult exportWith(sqlite3* database, PreparedStatement statement) {
  if (!statement) {
    printQueryFailure(database);
    return fetchHttpPairsError();
  }
  ExportResult result = writeCsv(statement.get());
  statement.finalize();
  return result;
}

}  // namespace

std::string quotedCsvValue(std::string_view value) {
  std::string out;
  appendQuoted(out, value);
  return out;
}

std::string csvHeaderCell(const std::string* requestValue, const std::string* responseValue) {
  std::string out;
  auto side = [](const std::string* value) -> std::optional<std::string_view> {
    if (!value) return std::nullopt;
    return *value;
  };
  appendHeaderCell(out, side(requestValue), side(responseValue));
  return out;
}

PreparedStatement prepareCsvQueryForHost(sqlite3* database, const std::optional<std::string>& host) {
  return preparePairsForHost(database, selectColumns, host);
}

PreparedStatement prepareCsvQueryForUserAgents(sqlite3* database, const std::vector<std::string>& userAgents) {
  return preparePairsForUserAgents(database, selectColumns, userAgents);
}

ExportResult exportCsvForHost(sqlite3* database, const std::optional<std::string>& host) {
  return exportWith(database, prepareCsvQueryForHost(database, host));
}

ExportResult exportCsvForUserAgents(sqlite3* database, const std::vector<std::string>& userAgents) {
  return exportWith(database, prepareCsvQueryForUserAgents(database, userAgents));
}

ExportResult writeCsv(sqlite3_stmt* statement) {
  ExportDateRange range;
  const int columns = sqlite3_column_count(statement);
  const int leading = columns >= 2 ? columns - 2 : 0;

  auto directory = csvExportDirectory();
  if (!directory) return exportFailed("there is no Documents directory", fetchHttpPairsError());
  auto begun = beginExportFile(*directory);
  if (auto* failure = std::get_if<foundation::Error>(&begun)) return *failure;
  auto& file = std::get<foundation::AtomicFileWriter>(begun);

  // The text not yet in the file: a chunk at most, whatever the number of rows.
  std::string text;
  int dateColumn = -1;
  for (int column = 0; column < leading; ++column) {
    const char* reported = sqlite3_column_name(statement, column);  // null only when SQLite is out of memory
    std::string_view name = reported ? reported : "";
    if (name == "Date") dateColumn = column;
    text += name;
    text += ',';
  }
  for (size_t i = 0; i < csvHeaderNames.size(); ++i) {
    if (i > 0) text += ',';
    text += csvHeaderNames[i];
  }
  text += '\n';

  SideHeaders request, response;
  std::string scratch;
  int step;
  while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
    for (int column = 0; column < leading; ++column) {
      if (!columnIsNull(statement, column)) {
        std::string_view value = columnTextView(statement, column, scratch);
        if (column == dateColumn) {
          if (auto seconds = posixNumber(std::string(value))) range.include(foundation::Date{*seconds});
        }
        appendQuoted(text, value);
      }
      text += ',';
    }
    if (columns >= 2) {
      request.read(statement, columns - 2);
      response.read(statement, columns - 1);
    }
    for (size_t i = 0; i < csvHeaderNames.size(); ++i) {
      if (i > 0) text += ',';
      appendHeaderCell(text, request[i], response[i]);
    }
    text += '\n';
    if (auto failure = writeExportText(file, text)) return *failure;
  }
  if (step != SQLITE_DONE) return exportFailed(pairsUnread(statement), fetchHttpPairsError());

  foundation::URL url = directory->appendingPathComponent(range.fileName(".csv"));
  if (auto failure = finishExportFile(file, text, url)) return *failure;
  return url;
}

}  // namespace store
