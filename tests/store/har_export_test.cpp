/*
 * Tests writeHar, which steps a query prepared by prepareHarQueryForHost or
 * prepareHarQueryForUserAgents over HttpPairs. It writes a HAR 1.2 document into the device's tmp
 * directory and prints the file's URL. The HarExport fixture gives each test a device, a bundle
 * directory holding Info.json for the creator version, and a pairs database. Its written() runs
 * the export, checks the printed line, the directory and the HAR members, and returns the file
 * text. Tests cover how each column maps to entry fields, host and user-agent filters, the creator
 * version and an empty export. They also check that step errors, locks, unwritable directories and
 * a full disk leave no file, and that entries reach a hidden file while rows are still being read.
 */
#include "store/har_export.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/foundation/atomic_file.h"
#include "tests/store/http_pairs_fixture.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temporary_device.h"

namespace store {
namespace {

using nlohmann::json;
using test_support::Blob;
using test_support::Null;
using test_support::PairRow;

constexpr double march5At0941Utc = 1709631660;
constexpr double year2001 = 978404640;
constexpr double year2100 = 4133980740;

// Every member HAR 1.2 requires of the objects the export writes.
void expectHar12(const json& document) {
  // ASSERT_TRUE inside the lambda leaves only the lambda, so the caller keeps checking the
  // remaining objects after a failure.
  auto has = [](const json& object, std::initializer_list<const char*> members, const char* what) {
    ASSERT_TRUE(object.is_object()) << what;
    for (const char* member : members) EXPECT_TRUE(object.contains(member)) << what << " lacks " << member;
  };
  has(document, {"log"}, "document");
  const json& log = document["log"];
  has(log, {"version", "creator", "entries"}, "log");
  EXPECT_EQ(log["version"], "1.2");
  has(log["creator"], {"name", "version"}, "creator");
  ASSERT_TRUE(log["entries"].is_array());
  for (const json& entry : log["entries"]) {
    has(entry, {"startedDateTime", "time", "request", "response", "cache", "timings"}, "entry");
    has(entry["request"],
        {"method", "url", "httpVersion", "cookies", "headers", "queryString", "headersSize", "bodySize"}, "request");
    has(entry["response"],
        {"status", "statusText", "httpVersion", "cookies", "headers", "content", "redirectURL", "headersSize",
         "bodySize"},
        "response");
    has(entry["response"]["content"], {"size", "mimeType"}, "content");
    has(entry["timings"], {"send", "wait", "receive"}, "timings");
    // Only request headers are checked member by member, and postData only when the entry has it,
    // since that member may be absent.
    for (const json& header : entry["request"]["headers"]) has(header, {"name", "value"}, "header");
    if (entry["request"].contains("postData")) has(entry["request"]["postData"], {"mimeType", "text"}, "postData");
  }
}

// Sets TZ to UTC so dates in names and stamps are fixed, points the bundle directory variable at a
// fresh directory, and writes a default short version of "2.5".
struct HarExport : ::testing::Test {
  HarExport() {
    ::setenv("TZ", "UTC", 1);
    std::filesystem::create_directories(bundle);
    ::setenv("BRAMBLECOURT_BUNDLE_DIR", bundle.c_str(), 1);
    setInfo(R"({"CFBundleShortVersionString":"2.5"})");
  }
  ~HarExport() override {
    ::unsetenv("TZ");
    ::unsetenv("BRAMBLECOURT_BUNDLE_DIR");
  }

  // Replaces Info.json with any text, valid JSON or not, so tests can vary the creator version.
  void setInfo(const std::string& text) { std::ofstream(bundle / "Info.json") << text; }
  void store(const std::vector<PairRow>& rows) { test_support::insertPairs(database.get(), rows); }
  std::filesystem::path temporary() const { return device.path() / "tmp"; }

  // Runs writeHar on the statement; gives the file's text, parsed strictly
  // and checked for HAR 1.2, or fails the test.
  std::string written(PreparedStatement statement, std::string* printed = nullptr) {
    testing::internal::CaptureStdout();
    auto result = writeHar(statement.get());
    std::string out = testing::internal::GetCapturedStdout();
    if (printed) *printed = out;
    auto* file = std::get_if<foundation::URL>(&result);
    if (!file) {
      ADD_FAILURE() << std::get<foundation::Error>(result).description();
      return {};
    }
    EXPECT_EQ(file->path().parent_path(), temporary());
    // The printed line must carry the file's absolute URL, followed by a newline.
    EXPECT_NE(out.find("HAR file generated at " + file->absoluteString() + "\n"), std::string::npos) << out;
    std::string text = test_support::readFile(file->path());
    expectHar12(json::parse(text));  // throws on anything that is not strict JSON
    return text;
  }
  json entriesOf(const std::optional<std::string>& host = std::nullopt) {
    return json::parse(written(prepareHarQueryForHost(database.get(), host)))["log"]["entries"];
  }

  // Members initialise in declaration order, so device exists before bundle, databaseFile and
  // database are built from its path.
  test_support::TemporaryDevice device;
  std::filesystem::path bundle = device.path() / "bundle";
  std::filesystem::path databaseFile = device.path() / "pairs.sqlite";
  DatabaseConnection database = test_support::openPairsDatabase(databaseFile);
};

// The second row dates the range's end, so the name runs from 05 Mar 0941 to 31 Dec 1159. The
// printed URL percent-encodes the spaces and the en dash, and the text must match the expected
// small.har byte for byte.
TEST_F(HarExport, WritesTheExactDocumentUnderTheNameOfItsDateRange) {
  store({
      {"GET", march5At0941Utc + 0.75, std::int64_t{200}, "OK", Null{}, Blob{R"({"ok":true})"},
       R"({"host":"a.example","Accept":"*/*"})", R"({"Content-Type":"application/json"})", "/p/q?x=1"},
      {"POST", year2100, std::int64_t{4294967496}, Null{}, Blob{R"({"a":"b"})"}, Blob{"\xFF\xFE"},
       R"({"User-Agent":"A/1"})", Null{}, "/x"},
  });
  std::string printed;
  std::string text = written(prepareHarQueryForHost(database.get(), std::nullopt), &printed);
  EXPECT_EQ(text, test_support::readFile(EXPECTED_DIR "/small.har"));
  EXPECT_EQ(printed, "HAR file generated at file://" + temporary().string() +
                         "/Bramblecourt%2005%20Mar%200941%20%E2%80%93%2031%20Dec%201159.har\n");
}

// Each case stores one row and merges `expected` over the real entry as a JSON merge patch;
// equality then means every expected member holds. Traced examples: status 4294967496 comes out as
// 200 (4294967496 - 4294967296), and 2147483648 as -2147483648. A zero-byte request body gives
// bodySize -1 and no postData, and bodies that are not UTF-8 give empty text while size still
// counts 4 bytes.
TEST_F(HarExport, EachColumnBecomesItsEntryFieldWhateverItHolds) {
  struct Case {
    const char* name;
    PairRow row;
    json expected;  // members of the entry, as a JSON merge patch
    bool printsParseFailure = false;
  };
  const Case cases[] = {
      {"a body of zero bytes",
       {"POST", 1.0, std::int64_t{1}, "OK", Blob{""}, Blob{""}, "{}", Null{}, "/"},
       {{"request", {{"bodySize", -1}}}, {"response", {{"content", {{"text", ""}, {"size", 0}}}}}}},
      {"NULL bodies",
       {"POST", 1.0, std::int64_t{1}, "OK", Null{}, Null{}, "{}", Null{}, "/"},
       {{"response", {{"content", {{"text", ""}, {"size", 0}}}}}}},
      {"bodies that are not UTF-8",
       {"POST", 1.0, std::int64_t{1}, "OK", Blob{"a\xC3"}, Blob{"\xED\xA0\x80z"}, "{}", Null{}, "/"},
       {{"response", {{"content", {{"mimeType", "application/json"}, {"text", ""}, {"size", 4}}}}}}},
      {"UTF-8 bodies, a zero byte included",
       {"POST", 1.0, std::int64_t{1}, "OK", Blob{"caf\xC3\xA9"}, Blob{std::string("a\0b", 3)}, "{}", Null{}, "/"},
       {{"request", {{"postData", {{"mimeType", "application/json"}, {"text", "caf\u00e9"}}}}},
        {"response", {{"content", {{"text", std::string("a\0b", 3)}, {"size", 3}}}}}}},
      {"text bodies count too",
       {"POST", 1.0, std::int64_t{1}, "OK", std::string("t"), Null{}, "{}", Null{}, "/"},
       {{"request", {{"postData", {{"mimeType", "application/json"}, {"text", "t"}}}}}}},
      {"a status beyond 32 bits",
       {"GET", 1.0, std::int64_t{4294967496}, "OK", Null{}, Null{}, "{}", Null{}, "/"},
       {{"response", {{"status", 200}}}}},
      {"a status of 2^31",
       {"GET", 1.0, std::int64_t{2147483648}, "OK", Null{}, Null{}, "{}", Null{}, "/"},
       {{"response", {{"status", -2147483648LL}}}}},
      {"NULL texts",
       {Null{}, 1.0, std::int64_t{1}, Null{}, Null{}, Null{}, Null{}, Null{}, Null{}},
       {{"request", {{"method", ""}, {"url", "https://"}, {"headers", json::array()}}},
        {"response", {{"statusText", ""}, {"headers", json::array()}}}}},
      {"ill-formed texts",
       {"G\xFF", 1.0, std::int64_t{1}, "O\xC3", Null{}, Null{}, "{\"Host\":\"h\xF0\x9F\"}", Null{}, "/\xC0"},
       {{"request",
         {{"method", "G\uFFFD"},
          {"url", "https://h%EF%BF%BD/%EF%BF%BD"},
          {"headers", {{{"name", "Host"}, {"value", "h\uFFFD"}}}}}},
        {"response", {{"statusText", "O\uFFFD"}}}}},
      {"a zero byte ends a text",
       {std::string("GE\0T", 4), 1.0, std::int64_t{1}, "OK", Null{}, Null{}, "{}", Null{}, std::string("/a\0b", 4)},
       {{"request", {{"method", "GE"}, {"url", "https:///a"}}}}},
      {"headers that are not JSON",
       {"GET", 1.0, std::int64_t{1}, "OK", Null{}, Null{}, "{oops", "nope", "/"},
       {{"request", {{"headers", json::array()}}}, {"response", {{"headers", json::array()}}}},
       true},
      {"headers that are not texts",
       {"GET", 1.0, std::int64_t{1}, "OK", Null{}, Null{}, R"({"Host":"h","N":1})", R"(["a"])", "/"},
       {{"request", {{"url", "https:///"}, {"headers", json::array()}}}, {"response", {{"headers", json::array()}}}}},
      {"the host in any casing, the first one in stored order",
       {"GET", 1.0, std::int64_t{1}, "OK", Null{}, Null{}, R"({"X":"1","HoSt":"first","host":"second"})", Null{}, "/p"},
       {{"request", {{"url", "https://first/p"}}}}},
      {"a host and path that a URL cannot hold as they stand",
       {"GET", 1.0, std::int64_t{1}, "OK", Null{}, Null{}, R"({"Host":"caf\u00e9 h"})", Null{}, "/a b\t|%41?q={x}"},
       {{"request", {{"url", "https://caf%C3%A9%20h/a%20b%09%7C%41?q=%7Bx%7D"}}}}},
      {"dates cut to the second",
       {"GET", -0.5, std::int64_t{1}, "OK", Null{}, Null{}, "{}", Null{}, "/"},
       {{"startedDateTime", "1969-12-31T23:59:59Z"}}},
      {"a date before the Gregorian calendar began",
       {"GET", -12219292801.0, std::int64_t{1}, "OK", Null{}, Null{}, "{}", Null{}, "/"},
       {{"startedDateTime", "1582-10-14T23:59:59Z"}}},
      {"a date beyond year 9999",
       {"GET", 1e300, std::int64_t{1}, "OK", Null{}, Null{}, "{}", Null{}, "/"},
       {{"startedDateTime", "9999-12-31T23:59:59Z"}}},
      {"a date before year 0",
       {"GET", -1e13, std::int64_t{1}, "OK", Null{}, Null{}, "{}", Null{}, "/"},
       {{"startedDateTime", "0000-01-01T00:00:00Z"}}},
      {"a date stored as text",
       {"GET", "1709631660.9", std::int64_t{1}, "OK", Null{}, Null{}, "{}", Null{}, "/"},
       {{"startedDateTime", "2024-03-05T09:41:00Z"}}},
  };
  for (const auto& c : cases) {
    // Clears tmp and the table so each case yields exactly one entry in a fresh file.
    std::filesystem::remove_all(temporary());
    sqlite3_exec(database.get(), "DELETE FROM HttpPairs", nullptr, nullptr, nullptr);
    store({c.row});
    std::string printed;
    json entries =
        json::parse(written(prepareHarQueryForHost(database.get(), std::nullopt), &printed))["log"]["entries"];
    ASSERT_EQ(entries.size(), 1u) << c.name;
    json patched = entries[0];
    patched.merge_patch(c.expected);
    EXPECT_EQ(entries[0], patched) << c.name;
    // Only unparsable header text must print "Failed to parse headers: " at the start of the
    // output.
    EXPECT_EQ(printed.rfind("Failed to parse headers: ", 0) == 0, c.printsParseFailure) << c.name << ": " << printed;
    bool hasPostData = c.expected.contains("request") && c.expected["request"].contains("postData");
    // A merge patch cannot demand that a member be absent, so postData presence is compared
    // separately with whether the case names it.
    EXPECT_EQ(entries[0]["request"].contains("postData"), hasPostData) << c.name;
  }
}

// A string short version is kept as it stands, while a number, a missing member, text that is not
// JSON or a removed Info.json all give "1.0".
TEST_F(HarExport, CreatorVersionComesFromTheInformationListOrIsOnePointZero) {
  const std::pair<std::string, std::string> cases[] = {
      {R"({"CFBundleShortVersionString":"3.1 beta"})", "3.1 beta"},
      {R"({"CFBundleShortVersionString":3})", "1.0"},
      {"{}", "1.0"},
      {"not json", "1.0"},
  };
  for (const auto& [info, version] : cases) {
    setInfo(info);
    EXPECT_EQ(json::parse(written(prepareHarQueryForHost(database.get(), std::nullopt)))["log"]["creator"],
              (json{{"name", "Bramblecourt"}, {"version", version}}))
        << info;
  }
  std::filesystem::remove(bundle / "Info.json");
  EXPECT_EQ(json::parse(written(prepareHarQueryForHost(database.get(), std::nullopt)))["log"]["creator"]["version"],
            "1.0");
}

// The host filter matches only the member spelled "Host", so the row using "host" is left out,
// although its URL still picks up the host. An empty host matches the row whose Host is empty.
// User agents {"C","A"} give rows in stored order rather than list order, and an empty list gives
// none.
TEST_F(HarExport, FiltersByTheExactHostMemberOrByUserAgentsInQueryOrder) {
  store(
      {{"GET", 1.0, std::int64_t{1}, "OK", Null{}, Null{}, R"({"Host":"a.example","User-Agent":"A"})", Null{}, "/1"},
       {"GET", 1.0, std::int64_t{1}, "OK", Null{}, Null{}, R"({"Host":"","User-Agent":"B"})", Null{}, "/2"},
       {"GET", 1.0, std::int64_t{1}, "OK", Null{}, Null{}, R"({"host":"a.example","User-Agent":"C"})", Null{}, "/3"}});
  auto urls = [](const json& entries) {
    std::vector<std::string> found;
    for (const auto& entry : entries) found.push_back(entry["request"]["url"]);
    return found;
  };
  using Urls = std::vector<std::string>;
  EXPECT_EQ(urls(entriesOf()), (Urls{"https://a.example/1", "https:///2", "https://a.example/3"}));
  EXPECT_EQ(urls(entriesOf("a.example")), (Urls{"https://a.example/1"}));
  EXPECT_EQ(urls(entriesOf("")), (Urls{"https:///2"}));
  auto byAgents = [&](const std::vector<std::string>& agents) {
    return urls(json::parse(written(prepareHarQueryForUserAgents(database.get(), agents)))["log"]["entries"]);
  };
  EXPECT_EQ(byAgents({"C", "A"}), (Urls{"https://a.example/1", "https://a.example/3"}));
  EXPECT_EQ(byAgents({}), (Urls{}));
}

// With no rows, the document must be exactly the minimal one, with the fixture's version. The ||
// lets the name check pass if the minute changed between the two calls to Date::now().
TEST_F(HarExport, NoRowsStillWriteADocumentNamedByTheStartTime) {
  std::string start = exportTimestamp(foundation::Date::now());
  testing::internal::CaptureStdout();
  auto result = writeHar(prepareHarQueryForHost(database.get(), std::nullopt).get());
  testing::internal::GetCapturedStdout();
  ASSERT_TRUE(std::holds_alternative<foundation::URL>(result));
  EXPECT_EQ(test_support::readFile(std::get<foundation::URL>(result).path()),
            R"({"log":{"version":"1.2","creator":{"name":"Bramblecourt","version":"2.5"},"entries":[]}})");
  std::string name = std::get<foundation::URL>(result).path().filename();
  EXPECT_TRUE(name == "Bramblecourt " + start + " \u2013 " + start + ".har" ||
              start != exportTimestamp(foundation::Date::now()))
      << name;
}

// The second row's headers are cut off, so stepping under the "h" filter fails on it. The result
// is an SQLiteError, the printed message, and an empty tmp.
TEST_F(HarExport, AStepErrorPartWayGivesNoFileRatherThanATruncatedOne) {
  store({{"GET", 1.0, std::int64_t{1}, "OK", Null{}, Null{}, R"({"Host":"h"})", Null{}, "/1"},
         {"GET", 1.0, std::int64_t{1}, "OK", Null{}, Null{}, R"({"Host":)", Null{}, "/2"}});
  testing::internal::CaptureStdout();
  auto result = writeHar(prepareHarQueryForHost(database.get(), "h").get());
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Export failed: reading the captured pairs failed: malformed JSON\n");
  ASSERT_TRUE(std::holds_alternative<foundation::Error>(result));
  EXPECT_EQ(std::get<foundation::Error>(result).domain, "SQLiteError");
  EXPECT_EQ(test_support::directoryEntries(temporary()), std::vector<std::string>{});
}

// The statement is prepared before the lock, so only stepping meets it; the export must fail and
// leave tmp empty.
TEST_F(HarExport, ALockHeldByAnotherProcessGivesNoFile) {
  store({{"GET", 1.0, std::int64_t{1}, "OK", Null{}, Null{}, "{}", Null{}, "/"}});
  PreparedStatement prepared = prepareHarQueryForHost(database.get(), std::nullopt);
  ASSERT_TRUE(prepared);
  test_support::LockHeldByAnotherProcess lock(databaseFile);
  EXPECT_TRUE(std::holds_alternative<foundation::Error>(writeHar(prepared.get())));
  EXPECT_EQ(test_support::directoryEntries(temporary()), std::vector<std::string>{});
}

// A directory already holding the export's name cannot be replaced: the error names the path, the
// directory stays, and it is the only entry. Then tmp itself becomes a regular file, which gives
// the "no temporary directory" message.
TEST_F(HarExport, AnUnwritableTemporaryDirectoryGivesAnErrorAndNoFile) {
  store({{"GET", year2001, std::int64_t{1}, "OK", Null{}, Null{}, "{}", Null{}, "/"},
         {"GET", year2100, std::int64_t{1}, "OK", Null{}, Null{}, "{}", Null{}, "/"}});
  const std::string name = "Bramblecourt 02 Jan 0304 \u2013 31 Dec 1159.har";
  std::filesystem::create_directories(temporary() / name / "kept");
  testing::internal::CaptureStdout();
  auto taken = writeHar(prepareHarQueryForHost(database.get(), std::nullopt).get());
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Export failed: cannot write " + (temporary() / name).string() + ": Is a directory\n");
  EXPECT_TRUE(std::holds_alternative<foundation::Error>(taken));
  EXPECT_EQ(test_support::directoryEntries(temporary()), std::vector<std::string>{name});

  std::filesystem::remove_all(temporary());
  std::ofstream(temporary()) << "not a directory";
  testing::internal::CaptureStdout();
  EXPECT_TRUE(
      std::holds_alternative<foundation::Error>(writeHar(prepareHarQueryForHost(database.get(), std::nullopt).get())));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Export failed: there is no temporary directory\n");
}

// 2000 small rows plus one 8 << 20 = 8388608-byte body; the last entry must report that size
// exactly.
TEST_F(HarExport, ALargeExportIsWrittenWhole) {
  std::vector<PairRow> rows(2000, PairRow{"GET", 1.0, std::int64_t{200}, "OK", Blob{"{}"}, Blob{"[1,2,3]"},
                                          R"({"Host":"a.example"})", R"({"Server":"s"})", "/"});
  rows.push_back({"GET", 1.0, std::int64_t{200}, "OK", Null{}, Blob{std::string(8 << 20, 'b')}, "{}", Null{}, "/"});
  store(rows);
  json entries = entriesOf();
  ASSERT_EQ(entries.size(), 2001u);
  EXPECT_EQ(entries[2000]["response"]["content"]["size"], 8 << 20);
}

// Rows of a document of several chunks; the last one's URL is "/last".
std::vector<PairRow> manyRows(size_t count, const std::string& requestHeaders = R"({"Host":"a.example"})") {
  std::vector<PairRow> rows(count, PairRow{"GET", 1.0, std::int64_t{200}, "OK", Null{}, Blob{std::string(4096, 'b')},
                                           requestHeaders, Null{}, "/"});
  rows.back().url = std::string("/last");
  return rows;
}

// The observer runs when the "/last" row is read and records the entries then present in tmp, with
// their sizes. Exactly one entry must exist, and its name must start with a dot.
TEST_F(HarExport, EntriesReachAHiddenFileWhileTheRowsAreRead) {
  store(manyRows(400));
  std::uintmax_t writtenBeforeLast = 0;
  std::vector<std::string> namesBeforeLast;
  test_support::observeRowReads(database.get(), [&](std::string_view url) {
    if (url != "/last") return;
    namesBeforeLast = test_support::directoryEntries(temporary());
    for (const auto& name : namesBeforeLast) writtenBeforeLast += std::filesystem::file_size(temporary() / name);
  });
  std::string text = written(prepareHarQueryForHost(database.get(), std::nullopt));
  EXPECT_EQ(json::parse(text)["log"]["entries"].size(), 400u);
  ASSERT_EQ(namesBeforeLast.size(), 1u);
  EXPECT_EQ(namesBeforeLast[0].front(), '.') << "nothing under an export's name before it is whole";
  // All but the last chunk is in the file: memory holds a chunk, not the document.
  EXPECT_GT(writtenBeforeLast + 2 * foundation::AtomicFileWriter::chunkSize, text.size());
}

// Each case fails after many entries: in the first a two-chunk size limit stops the write, in the
// second a filtered step fails on the last row's cut-off headers. Either way the expected line is
// printed and tmp ends empty.
TEST_F(HarExport, AFailurePartWayThroughALongExportLeavesNoFile) {
  struct Case {
    const char* name;
    std::optional<std::string> host;
    bool diskFills;
    std::string line;  // "@" for the temporary directory
  };
  const Case cases[] = {
      {"the disk fills", std::nullopt, true, "Export failed: cannot write into @: File too large\n"},
      {"a step fails after many entries were written", "a.example", false,
       "Export failed: reading the captured pairs failed: malformed JSON\n"},
  };
  std::vector<PairRow> rows = manyRows(400);
  rows.back().requestHeaders = std::string(R"({"Host":)");  // fails the step under a filter
  store(rows);
  for (const auto& c : cases) {
    PreparedStatement statement = prepareHarQueryForHost(database.get(), c.host);
    std::optional<test_support::FileSizeLimit> limit;
    if (c.diskFills) limit.emplace(foundation::AtomicFileWriter::chunkSize * 2);
    testing::internal::CaptureStdout();
    auto result = writeHar(statement.get());
    std::string line = c.line;
    // Replaces the "@" placeholder with the real tmp path before comparing.
    if (auto at = line.find('@'); at != std::string::npos) line.replace(at, 1, temporary().string());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), line) << c.name;
    // Lifts the size limit before the next checks and the next case run.
    limit.reset();
    EXPECT_TRUE(std::holds_alternative<foundation::Error>(result)) << c.name;
    EXPECT_EQ(test_support::directoryEntries(temporary()), std::vector<std::string>{}) << c.name;
  }
}

}  // namespace
}  // namespace store
