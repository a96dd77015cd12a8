/*
 * Builds a HAR document from captured request and response rows and streams it into a file in the
 * temporary directory. The query is prepared here with selectColumns, so its column positions
 * match the Column enum. writeHar then pulls rows one at a time through the entry source that
 * encode asks for, widening the date range with each row. Only after the last row and a successful
 * flush does it move the file to its date-range name.
 */
#include "store/har_export.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "platform/foundation/bundle.h"
#include "platform/foundation/date_formatter.h"
#include "platform/foundation/foundation_json_writer.h"
#include "store/column_values.h"
#include "store/pair_queries.h"
#include "store/url_encoding.h"

namespace store {
namespace {

constexpr const char* selectColumns =
    "SELECT Method, Date, Status, StatusMessage, RequestBody, ResponseBody, RequestHeaders, ResponseHeaders, URL\n"
    "FROM HttpPairs";

// Column positions of `selectColumns`.
enum Column { method, date, status, statusMessage, requestBody, responseBody, requestHeaders, responseHeaders, url };

// HAR says "1.1" with the bare number, not "HTTP/1.1".
constexpr const char* httpVersion = "1.1";
// The capture side records no media types, and bodies are mostly JSON.
constexpr const char* bodyMimeType = "application/json";

// A null column gives no headers at all, and no empty text is parsed.
std::vector<HARHeader> headersOfColumn(sqlite3_stmt* statement, int column) {
  if (columnIsNull(statement, column)) return {};
  return parseHarHeaders(columnText(statement, column));
}

// Member names of the stored JSON differ in case from one capture to another.
std::string hostOf(const std::vector<HARHeader>& headers) {
  for (const auto& header : headers) {
    // Only the header's characters are lowered, and they are compared against a lowercase literal,
    // so "Host", "HOST" and "host" all match; the first match wins.
    bool isHost = std::ranges::equal(header.name, std::string_view("host"),
                                     [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
    if (isHost) return header.value;
  }
  return {};
}

HAREntry entryOfRow(sqlite3_stmt* statement, const foundation::ISO8601DateFormatter& iso8601, foundation::Date when) {
  HAREntry entry;
  entry.startedDateTime = iso8601.stringFromDate(when);

  HARRequest& request = entry.request;
  request.method = columnText(statement, method);
  request.headers = headersOfColumn(statement, requestHeaders);
  // Host header and path are raw captured text; one space or non-ASCII byte
  // would make the entry's url, and with it the whole file, invalid.
  request.url = percentEncodedURL("https://" + hostOf(request.headers) + columnText(statement, url));
  request.httpVersion = httpVersion;
  // When columnStrictUtf8 gives nothing, the request has no postData member rather than an empty
  // one.
  if (auto body = columnStrictUtf8(statement, requestBody))
    request.postData = HARPostData{bodyMimeType, std::move(*body)};

  HARResponse& response = entry.response;
  // The 32-bit read keeps the low 32 bits of a larger stored value.
  response.status = sqlite3_column_int(statement, status);
  response.statusText = columnText(statement, statusMessage);
  response.headers = headersOfColumn(statement, responseHeaders);
  response.content.mimeType = bodyMimeType;
  response.content.text = columnStrictUtf8(statement, responseBody).value_or("");
  // The size is the stored byte count of the body column, taken whether or not its text was kept
  // above.
  response.content.size = sqlite3_column_bytes(statement, responseBody);
  response.httpVersion = httpVersion;
  return entry;
}

std::string creatorVersion() {
  auto info = foundation::Bundle::mainBundle().infoDictionary();
  auto version = info.find("CFBundleShortVersionString");
  if (version != info.end() && version->is_string()) return version->get<std::string>();
  // When the bundle's info has no string version, the creator version is "1.0".
  return "1.0";
}

}  // namespace

PreparedStatement prepareHarQueryForHost(sqlite3* database, const std::optional<std::string>& host) {
  return preparePairsForHost(database, selectColumns, host);
}

PreparedStatement prepareHarQueryForUserAgents(sqlite3* database, const std::vector<std::string>& userAgents) {
  return preparePairsForUserAgents(database, selectColumns, userAgents);
}

std::vector<HARHeader> harHeadersFromDictionary(HeaderList headers) {
  std::vector<HARHeader> pairs;
  pairs.reserve(headers.size());
  for (auto& [name, value] : headers) pairs.push_back({std::move(name), std::move(value)});
  return pairs;
}

std::vector<HARHeader> parseHarHeaders(std::string_view text) {
  return harHeadersFromDictionary(parseHeaderDictionary(text));
}

ExportResult writeHar(sqlite3_stmt* statement) {
  ExportDateRange range;
  foundation::ISO8601DateFormatter iso8601;

  auto directory = harExportDirectory();
  if (!directory) {
    return exportFailed("there is no temporary directory",
                        foundation::Error{"NSCocoaErrorDomain", 512, "There is no temporary directory."});
  }
  auto begun = beginExportFile(*directory);
  if (auto* failure = std::get_if<foundation::Error>(&begun)) return *failure;
  auto& file = std::get<foundation::AtomicFileWriter>(begun);

  // Each entry is written as soon as its row is read, then dropped.
  int step = SQLITE_DONE;
  HAREntrySource rows = [&]() -> std::optional<HAREntry> {
    // The step result is kept outside the lambda because encode only sees that the entries ended,
    // while writeHar must later tell a finished query from a failed step.
    if ((step = sqlite3_step(statement)) != SQLITE_ROW) return std::nullopt;
    foundation::Date when{sqlite3_column_double(statement, date)};
    range.include(when);
    return entryOfRow(statement, iso8601, when);
  };
  HARFile document{HARLog{"1.2", HARCreator{"Bramblecourt", creatorVersion()}, {}}};
  foundation::FoundationJsonWriter writer(file);
  if (auto failure = encode(document, rows, writer)) {
    // A nonzero error number on the file means a write beneath the encoder failed, so this is
    // reported as the write error rather than as an encoding failure.
    if (file.errorNumber() != 0) return writingFailed(file);
    return exportFailed("the HAR document cannot be encoded: " + failure->localizedDescription.value_or(failure->domain),
                        *failure);
  }
  // An error step also ends the entry source, so encoding succeeds on a partial log; only the
  // saved step result tells the two endings apart.
  if (step != SQLITE_DONE) return exportFailed(pairsUnread(statement), fetchHttpPairsError());
  // Text the JSON writer still holds must reach the file before the commit, because
  // finishExportFile below is given no remaining text.
  if (writer.flush()) return writingFailed(file);

  // The name can only be made now, after every row has widened the range.
  foundation::URL url = directory->appendingPathComponent(range.fileName(".har"));
  if (auto failure = finishExportFile(file, {}, url)) return *failure;
  std::printf("HAR file generated at %s\n", url.absoluteString().c_str());
  return url;
}

}  // namespace store
