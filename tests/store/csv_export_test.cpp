/*
 * Tests CSV export of captured HTTP pairs from a SQLite store. It covers the exact file text and a
 * name built from the date range, quoting, header cells that join request and response values with
 * a bar, tolerance of bad columns, host and user-agent filters, and failures that must leave no
 * file. The fixture sets TZ to UTC so names do not depend on the machine's zone, builds a
 * temporary device with a pairs database on it, and inserts rows through the shared helpers.
 * Long-export tests check that rows are written in chunks to a hidden file that appears under its
 * name only when whole.
 */
#include "store/csv_export.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>

#include "platform/foundation/atomic_file.h"
#include "tests/store/http_pairs_fixture.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temporary_device.h"

namespace store {
namespace {

using test_support::Blob;
using test_support::Null;
using test_support::PairRow;

constexpr double march5At0941Utc = 1709631660;
constexpr double year2001 = 978404640;   // 02 Jan 2001 03:04 UTC
constexpr double year2100 = 4133980740;  // 31 Dec 2100 23:59 UTC

// Five leading columns, then the header names in csvHeaderNames order; Date appears twice, once as
// a leading column and once as a header column.
const std::string headerRow =
    "Method,URL,Status,StatusMessage,Date,Cache-Control,Connection,Date,Pragma,Transfer-Encoding,Accept,"
    "Authorization,Content-Type,Cookie,Host,User-Agent,Referer,Accept-Encoding,Accept-Language,Content-Length,"
    "Set-Cookie,Server,Location,WWW-Authenticate,Retry-After,Content-Encoding,Content-Language,Content-Location,"
    "Expires,Last-Modified,ETag,Strict-Transport-Security,X-Frame-Options,X-Content-Type-Options,"
    "Content-Security-Policy\n";

// One data line: the five leading cells as written, then the header cells by name.
std::string csvLine(const std::string& leading, const std::map<std::string_view, std::string>& cells) {
  // leading must end with the comma before the first header cell; names missing from the map leave
  // empty cells, so a row with no headers is leading plus bare commas.
  std::string line = leading;
  for (size_t i = 0; i < csvHeaderNames.size(); ++i) {
    if (i > 0) line += ',';
    if (auto it = cells.find(csvHeaderNames[i]); it != cells.end()) line += it->second;
  }
  return line + "\n";
}

struct CsvExport : ::testing::Test {
  // Set before any test body runs, so every date in names and cells is formatted in UTC.
  CsvExport() { ::setenv("TZ", "UTC", 1); }
  ~CsvExport() override { ::unsetenv("TZ"); }

  void store(const std::vector<PairRow>& rows) { test_support::insertPairs(database.get(), rows); }
  std::filesystem::path documents() const { return device.path() / "Documents"; }

  // Writes the export of all pairs and gives the file's text.
  std::string exportAll() {
    auto result = exportCsvForHost(database.get(), std::nullopt);
    auto* file = std::get_if<foundation::URL>(&result);
    if (!file) {
      ADD_FAILURE() << std::get<foundation::Error>(result).description();
      return {};
    }
    // The export must land directly in Documents.
    EXPECT_EQ(file->path().parent_path(), documents());
    return test_support::readFile(file->path());
  }

  test_support::TemporaryDevice device;
  std::filesystem::path databaseFile = device.path() / "pairs.sqlite";
  DatabaseConnection database = test_support::openPairsDatabase(databaseFile);
};

TEST_F(CsvExport, WritesTheExactFileUnderTheNameOfItsDateRange) {
  store({
      {"GET", march5At0941Utc, std::int64_t{200}, "OK", Null{}, Null{},
       R"({"Host":"a.example","User-Agent":"Agent/1","Date":"Tue","Cookie":"x=\"1\""})",
       R"({"Content-Type":"application/json","Date":"Wed","Set-Cookie":"a=1\nb=2","Server":"s, r\r"})", "/p?q=1,2"},
      {"POST", year2100, std::int64_t{404}, Null{}, Blob{"body"}, Null{},
       R"({"content-type":"text/plain","Host":"b.example"})", Null{}, "/say \"hi\"\nthere"},
  });
  // Stdout is captured to show that a successful export prints nothing.
  testing::internal::CaptureStdout();
  auto result = exportCsvForHost(database.get(), std::nullopt);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  ASSERT_TRUE(std::holds_alternative<foundation::URL>(result));
  auto file = std::get<foundation::URL>(result).path();
  // The name is made from the earliest and latest date values with an en dash between them.
  EXPECT_EQ(file, documents() / "Bramblecourt 05 Mar 0941 \u2013 31 Dec 1159.csv");
  // EXPECTED_DIR is a compile-time path to stored files; the byte comparison covers quoting, bars,
  // line-feed replacement and header name case at once.
  EXPECT_EQ(test_support::readFile(file), test_support::readFile(EXPECTED_DIR "/small.csv"));
}

TEST_F(CsvExport, QuotesDoubleQuotesAndTurnsLineFeedsIntoSpaces) {
  // Every value is wrapped in quotes with inner quotes doubled and line feeds turned into spaces;
  // carriage returns, commas and non-ASCII text stay as they are, so "\n\"" gives a space then a
  // doubled quote.
  const std::pair<std::string, std::string> cases[] = {
      {"plain", R"("plain")"},
      {"", R"("")"},
      {R"(say "hi")", R"("say ""hi""")"},
      {"two\nlines", R"("two lines")"},
      {"\n\"", R"(" """)"},
      {"cr\r, comma", "\"cr\r, comma\""},
      {"caf\u00e9 \U0001F600", "\"caf\u00e9 \U0001F600\""},
  };
  for (const auto& [value, cell] : cases) EXPECT_EQ(quotedCsvValue(value), cell) << value;
  // A quote and a line feed at every place of two words.
  for (size_t before = 0; before < 18; ++before) {
    // Example: before 2, between 1 gives aa"b, a line feed, c, which must come out as "aa""b c".
    for (size_t between : {size_t{0}, size_t{1}, size_t{8}}) {
      const std::string value = std::string(before, 'a') + "\"" + std::string(between, 'b') + "\n" + "c";
      const std::string cell = "\"" + std::string(before, 'a') + "\"\"" + std::string(between, 'b') + " c\"";
      EXPECT_EQ(quotedCsvValue(value), cell) << before << " " << between;
    }
  }
}

TEST_F(CsvExport, AHeaderOnBothSidesIsOneQuotedFieldJoinedByABar) {
  struct Case {
    std::optional<std::string> request, response;
    std::string cell;
  };
  // Both sides give request|response inside one pair of quotes, each part escaped as a single
  // value; one side gives its own quoted value; neither gives an empty cell with no quotes, while
  // two empty strings still give "|".
  const Case cases[] = {
      {"a", "b", R"("a|b")"},
      {"a", "b, c\r", "\"a|b, c\r\""},
      {R"(say "x")", "two\nlines", R"("say ""x""|two lines")"},
      {"", "", R"("|")"},
      {"a", std::nullopt, R"("a")"},
      {std::nullopt, "b\"", R"("b""")"},
      {std::nullopt, std::nullopt, ""},
  };
  for (const auto& c : cases) {
    // An absent side is passed as a null pointer.
    EXPECT_EQ(csvHeaderCell(c.request ? &*c.request : nullptr, c.response ? &*c.response : nullptr), c.cell) << c.cell;
  }
}

TEST_F(CsvExport, HeaderCellsJoinBothSidesWithABarAndMatchNamesExactly) {
  // Names match exactly: the request's lower-case content-type fills nothing, so Content-Type
  // holds only the response's "ct", and Server has both sides joined.
  store({{"GET", 1.0, std::int64_t{200}, "OK", Null{}, Null{},
          R"({"Accept":"a","Server":"req","content-type":"lower","Cookie":"c"})",
          R"({"Server":"resp","Set-Cookie":"s","Content-Type":"ct"})", "/"}});
  // A date column holding 1.0 is written as "1.0".
  EXPECT_EQ(exportAll(), headerRow + csvLine(R"("GET","/","200","OK","1.0",)", {{"Accept", R"("a")"},
                                                                                {"Server", R"("req|resp")"},
                                                                                {"Cookie", R"("c")"},
                                                                                {"Set-Cookie", R"("s")"},
                                                                                {"Content-Type", R"("ct")"}}));
}

TEST_F(CsvExport, BadColumnsGiveEmptyOrReplacedCellsAndNeverStopTheExport) {
  struct Case {
    const char* name;
    PairRow row;
    std::string leading;
    std::map<std::string_view, std::string> cells;
    bool printsParseFailure = false;
  };
  const std::string host = R"({"Host":"h"})";
  // Each case is one row alone in the table. A NULL is an empty cell without quotes, and
  // unparsable header JSON prints a message while the other side still fills. A header object
  // holding a number, or a list, gives no header cells at all. Each ill-formed UTF-8 sequence
  // becomes U+FFFD, a zero byte ends the text, a status past 32 bits is written whole, and a
  // non-number date is written as its text.
  const Case cases[] = {
      {"NULL status message",
       {"GET", 2.5, std::int64_t{200}, Null{}, Null{}, Null{}, host, Null{}, "/"},
       R"("GET","/","200",,"2.5",)",
       {{"Host", R"("h")"}}},
      {"NULL leading columns",
       {Null{}, Null{}, Null{}, Null{}, Null{}, Null{}, host, Null{}, Null{}},
       ",,,,,",
       {{"Host", R"("h")"}}},
      {"headers that are not JSON",
       {"GET", 1.0, std::int64_t{1}, "OK", Null{}, Null{}, "{oops", R"({"ETag":"e"})", "/"},
       R"("GET","/","1","OK","1.0",)",
       {{"ETag", R"("e")"}},
       true},
      {"headers with a number",
       {"GET", 1.0, std::int64_t{1}, "OK", Null{}, Null{}, R"({"Host":"h","N":1})", Null{}, "/"},
       R"("GET","/","1","OK","1.0",)",
       {}},
      {"headers that are a list",
       {"GET", 1.0, std::int64_t{1}, "OK", Null{}, Null{}, R"(["Host","h"])", Null{}, "/"},
       R"("GET","/","1","OK","1.0",)",
       {}},
      {"ill-formed UTF-8",
       {"G\xFF"
        "T",
        1.0, std::int64_t{1}, "O\xC3", Null{}, Null{}, "{\"Host\":\"\xE2\x82\"}", Null{}, "/\xED\xA0\x80"},
       "\"G\uFFFDT\",\"/\uFFFD\uFFFD\uFFFD\",\"1\",\"O\uFFFD\",\"1.0\",",
       {{"Host", "\"\uFFFD\""}}},
      {"a zero byte ends a text",
       {std::string("GE\0T", 4), 1.0, std::int64_t{1}, "OK", Null{}, Null{}, std::string("{\"Host\":\"h\"}\0junk", 17),
        Null{}, "/"},
       R"("GE","/","1","OK","1.0",)",
       {{"Host", R"("h")"}}},
      {"a status beyond 32 bits",
       {"GET", 1.0, std::int64_t{4294967496}, "OK", Null{}, Null{}, host, Null{}, "/"},
       R"("GET","/","4294967496","OK","1.0",)",
       {{"Host", R"("h")"}}},
      {"a date that is not a number",
       {"GET", "soon", std::int64_t{1}, "OK", Null{}, Null{}, host, Null{}, "/"},
       R"("GET","/","1","OK","soon",)",
       {{"Host", R"("h")"}}},
      {"a NULL response header column",
       {"GET", 1.0, std::int64_t{1}, "OK", Null{}, Null{}, host, Null{}, "/"},
       R"("GET","/","1","OK","1.0",)",
       {{"Host", R"("h")"}}},
  };
  for (const auto& c : cases) {
    // Documents and the table are emptied each time, so exactly one file is expected and only this
    // row is in it.
    std::filesystem::remove_all(documents());
    sqlite3_exec(database.get(), "DELETE FROM HttpPairs", nullptr, nullptr, nullptr);
    store({c.row});
    testing::internal::CaptureStdout();
    std::string text = exportAll();
    std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(test_support::directoryEntries(documents()).size(), 1u) << c.name;
    EXPECT_EQ(text, headerRow + csvLine(c.leading, c.cells)) << c.name;
    // rfind from position 0 tests for the prefix.
    EXPECT_EQ(printed.rfind("Failed to parse headers: ", 0) == 0, c.printsParseFailure) << c.name << ": " << printed;
  }
}

TEST_F(CsvExport, OnlyAWholeNumberTextInTheDateColumnMovesTheName) {
  // Texts that are not wholly a number leave the range at the start time,
  // which a row in 2100 makes the latest; 2001 must then be the earliest.
  store({{"GET", " 978404640", std::int64_t{1}, "OK", Null{}, Null{}, "{}", Null{}, "/"},
         {"GET", "978404640x", std::int64_t{1}, "OK", Null{}, Null{}, "{}", Null{}, "/"},
         {"GET", "", std::int64_t{1}, "OK", Null{}, Null{}, "{}", Null{}, "/"},
         {"GET", "nan", std::int64_t{1}, "OK", Null{}, Null{}, "{}", Null{}, "/"},
         {"GET", year2100, std::int64_t{1}, "OK", Null{}, Null{}, "{}", Null{}, "/"}});
  // The first name's start cannot be known ahead, so only its prefix and end are checked.
  auto first = exportCsvForHost(database.get(), std::nullopt);
  ASSERT_TRUE(std::holds_alternative<foundation::URL>(first));
  auto name = std::get<foundation::URL>(first).path().filename().string();
  EXPECT_EQ(name.substr(0, 13), "Bramblecourt ");
  EXPECT_TRUE(name.ends_with(" \u2013 31 Dec 1159.csv")) << name;

  // An exact whole-number text now counts and becomes the earliest value.
  store({{"GET", "978404640", std::int64_t{1}, "OK", Null{}, Null{}, "{}", Null{}, "/"}});
  auto second = exportCsvForHost(database.get(), std::nullopt);
  ASSERT_TRUE(std::holds_alternative<foundation::URL>(second));
  EXPECT_EQ(std::get<foundation::URL>(second).path().filename(), "Bramblecourt 02 Jan 0304 \u2013 31 Dec 1159.csv");
}

TEST_F(CsvExport, FiltersByTheExactHostMemberOrByUserAgents) {
  store({{"GET", 1.0, std::int64_t{1}, "OK", Null{}, Null{}, R"({"Host":"a.example","User-Agent":"A"})", Null{}, "/1"},
         {"GET", 1.0, std::int64_t{1}, "OK", Null{}, Null{}, R"({"Host":"","User-Agent":"B"})", Null{}, "/2"},
         {"GET", 1.0, std::int64_t{1}, "OK", Null{}, Null{}, R"({"host":"a.example","User-Agent":"C"})", Null{}, "/3"},
         {"GET", 1.0, std::int64_t{1}, "OK", Null{}, Null{}, R"({"Host":"A.example"})", Null{}, "/4"}});
  // Takes the two characters after each line beginning "GET"," — 8 characters counting the line
  // feed — which are the URLs "/1" to "/4".
  auto urls = [](const ExportResult& result) {
    std::string text = test_support::readFile(std::get<foundation::URL>(result).path());
    std::vector<std::string> found;
    for (size_t at = text.find("\n\"GET\",\""); at != std::string::npos; at = text.find("\n\"GET\",\"", at + 1)) {
      found.push_back(text.substr(at + 8, 2));
    }
    return found;
  };
  using Urls = std::vector<std::string>;
  EXPECT_EQ(urls(exportCsvForHost(database.get(), std::nullopt)), (Urls{"/1", "/2", "/3", "/4"}));
  // The host must equal the Host member exactly: "A.example" and a lower-case host key do not
  // match, and an empty host matches only an empty Host value.
  EXPECT_EQ(urls(exportCsvForHost(database.get(), "a.example")), (Urls{"/1"}));
  EXPECT_EQ(urls(exportCsvForHost(database.get(), "")), (Urls{"/2"}));
  // Repeated or reordered agents change nothing, rows keep their stored order, and an empty list
  // selects no rows.
  EXPECT_EQ(urls(exportCsvForUserAgents(database.get(), {"C", "A", "A"})), (Urls{"/1", "/3"}));
  EXPECT_EQ(urls(exportCsvForUserAgents(database.get(), {})), (Urls{}));
}

TEST_F(CsvExport, NoRowsGiveTheHeaderRowAlone) { EXPECT_EQ(exportAll(), headerRow); }

// The first row is read before the step fails, yet no file, hidden or named, is left.
TEST_F(CsvExport, AStepErrorPartWayGivesNoFileRatherThanATruncatedOne) {
  // Under a filter SQLite fails the step at a row whose headers are not JSON.
  store({{"GET", 1.0, std::int64_t{1}, "OK", Null{}, Null{}, R"({"User-Agent":"A"})", Null{}, "/1"},
         {"GET", 1.0, std::int64_t{1}, "OK", Null{}, Null{}, R"({"User-Agent":)", Null{}, "/2"},
         {"GET", 1.0, std::int64_t{1}, "OK", Null{}, Null{}, R"({"User-Agent":"A"})", Null{}, "/3"}});
  testing::internal::CaptureStdout();
  auto result = exportCsvForUserAgents(database.get(), {"A"});
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Export failed: reading the captured pairs failed: malformed JSON\n");
  ASSERT_TRUE(std::holds_alternative<foundation::Error>(result));
  EXPECT_EQ(std::get<foundation::Error>(result).domain, "SQLiteError");
  EXPECT_EQ(std::get<foundation::Error>(result).code, 2);
  EXPECT_EQ(test_support::directoryEntries(documents()), std::vector<std::string>{});
}

TEST_F(CsvExport, ALockHeldByAnotherProcessGivesNoFile) {
  store({{"GET", 1.0, std::int64_t{1}, "OK", Null{}, Null{}, "{}", Null{}, "/"}});
  // Prepared before the lock, so the failure comes when writeCsv steps the statement.
  PreparedStatement prepared = prepareCsvQueryForHost(database.get(), std::nullopt);
  ASSERT_TRUE(prepared);
  test_support::LockHeldByAnotherProcess lock(databaseFile);
  EXPECT_TRUE(std::holds_alternative<foundation::Error>(writeCsv(prepared.get())));
  // Finalised before a new connection opens while the lock is still held, so this time preparing
  // the query fails and SQLite's message is printed.
  prepared.finalize();

  sqlite3* handle = nullptr;
  ASSERT_EQ(sqlite3_open(databaseFile.c_str(), &handle), SQLITE_OK);
  DatabaseConnection fresh(handle);
  testing::internal::CaptureStdout();
  EXPECT_TRUE(std::holds_alternative<foundation::Error>(exportCsvForHost(fresh.get(), std::nullopt)));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Query failed: database is locked\n");
  EXPECT_EQ(test_support::directoryEntries(documents()), std::vector<std::string>{});
}

TEST_F(CsvExport, NoDocumentsDirectoryOrAnUnwritableFileGivesAnErrorAndNoFile) {
  store({{"GET", year2001, std::int64_t{1}, "OK", Null{}, Null{}, "{}", Null{}, "/"},
         {"GET", year2100, std::int64_t{1}, "OK", Null{}, Null{}, "{}", Null{}, "/"}});
  // Built from the two stored dates.
  const std::string name = "Bramblecourt 02 Jan 0304 \u2013 31 Dec 1159.csv";

  // Root may write anywhere, so the file's place is taken by a directory.
  std::filesystem::create_directories(documents() / name / "kept");
  // A directory takes the file's place; writing fails, the directory and its content remain, and
  // it is the only entry, so no hidden file is left.
  testing::internal::CaptureStdout();
  auto taken = exportCsvForHost(database.get(), std::nullopt);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Export failed: cannot write " + (documents() / name).string() + ": Is a directory\n");
  ASSERT_TRUE(std::holds_alternative<foundation::Error>(taken));
  EXPECT_EQ(test_support::directoryEntries(documents()), std::vector<std::string>{name});
  EXPECT_TRUE(std::filesystem::exists(documents() / name / "kept"));

  std::filesystem::remove_all(documents());
  // Documents is now a regular file, so there is no Documents directory; the returned error
  // carries the general message.
  std::ofstream(documents()) << "not a directory";
  testing::internal::CaptureStdout();
  auto none = exportCsvForHost(database.get(), std::nullopt);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Export failed: there is no Documents directory\n");
  ASSERT_TRUE(std::holds_alternative<foundation::Error>(none));
  EXPECT_EQ(std::get<foundation::Error>(none).localizedDescription, "Failed to fetch http pairs.");
}

TEST_F(CsvExport, AQueryThatCannotBePreparedPrintsSQLitesMessage) {
  // With the table gone, preparing fails and SQLite's message is printed.
  sqlite3_exec(database.get(), "DROP TABLE HttpPairs", nullptr, nullptr, nullptr);
  testing::internal::CaptureStdout();
  auto result = exportCsvForUserAgents(database.get(), {"A"});
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Query failed: no such table: HttpPairs\n");
  ASSERT_TRUE(std::holds_alternative<foundation::Error>(result));
  EXPECT_EQ(std::get<foundation::Error>(result).localizedDescription, "Failed to fetch http pairs.");
}

TEST_F(CsvExport, MoreUserAgentsThanSQLiteTakesParametersIsAFailedQuery) {
  // A limit of -1 reads the current limit without changing it; one agent more fails although all
  // are "A", so each agent is bound as its own parameter.
  int most = sqlite3_limit(database.get(), SQLITE_LIMIT_VARIABLE_NUMBER, -1);
  std::vector<std::string> agents(static_cast<size_t>(most) + 1, "A");
  testing::internal::CaptureStdout();
  auto result = exportCsvForUserAgents(database.get(), agents);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Query failed: too many SQL variables\n");
  EXPECT_TRUE(std::holds_alternative<foundation::Error>(result));
  EXPECT_EQ(test_support::directoryEntries(documents()), std::vector<std::string>{});
}

TEST_F(CsvExport, ALargeExportIsWrittenWhole) {
  // 3000 small rows plus one with a 4 MiB cookie; 3002 line feeds means the header and all 3001
  // rows.
  std::vector<PairRow> rows(3000, PairRow{"GET", 1.0, std::int64_t{200}, "OK", Null{}, Null{},
                                          R"({"Host":"a.example","Accept":"*/*"})", R"({"Server":"s"})", "/"});
  rows.push_back({"GET", 1.0, std::int64_t{200}, "OK", Null{}, Null{},
                  R"({"Cookie":")" + std::string(4 << 20, 'c') + R"("})", Null{}, "/"});
  store(rows);
  std::string text = exportAll();
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3002);
  EXPECT_GT(text.size(), size_t{4} << 20);
}

// Rows of a file of several chunks; the last one's URL is "/last".
std::vector<PairRow> manyRows(size_t count) {
  // Every row has user agent A, so filtered and unfiltered exports read them all.
  std::vector<PairRow> rows(count,
                            PairRow{"GET", 1.0, std::int64_t{200}, "OK", Null{}, Null{},
                                    R"({"User-Agent":"A","Cookie":")" + std::string(500, 'c') + R"("})", Null{}, "/"});
  // The last row's URL marks the row observeRowReads waits for.
  rows.back().url = std::string("/last");
  return rows;
}

TEST_F(CsvExport, RowsReachAHiddenFileWhileTheyAreRead) {
  store(manyRows(3000));
  std::uintmax_t writtenBeforeLast = 0;
  std::vector<std::string> namesBeforeLast;
  // Runs as each row is read; at "/last" it records Documents' entries and their sizes, before
  // that row is written.
  test_support::observeRowReads(database.get(), [&](std::string_view url) {
    if (url != "/last") return;
    namesBeforeLast = test_support::directoryEntries(documents());
    for (const auto& name : namesBeforeLast) writtenBeforeLast += std::filesystem::file_size(documents() / name);
  });
  std::string text = exportAll();
  // The header plus 3000 rows.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3001);
  ASSERT_EQ(namesBeforeLast.size(), 1u);
  // The one entry at that moment is hidden, its name starting with a dot.
  EXPECT_EQ(namesBeforeLast[0].front(), '.') << "nothing under an export's name before it is whole";
  // All but the last chunk is in the file: memory holds a chunk, not the text.
  EXPECT_GT(writtenBeforeLast + 2 * foundation::AtomicFileWriter::chunkSize, text.size());
}

TEST_F(CsvExport, AFailurePartWayThroughALongExportLeavesNoFile) {
  struct Case {
    const char* name;
    std::vector<std::string> userAgents;  // none: all pairs
    bool diskFills;
    std::string line;  // "@" for the Documents directory
  };
  const Case cases[] = {
      {"the disk fills", {}, true, "Export failed: cannot write into @: File too large\n"},
      {"a step fails after many rows were written", {"A"}, false,
       "Export failed: reading the captured pairs failed: malformed JSON\n"},
  };
  std::vector<PairRow> rows = manyRows(3000);
  // Under the A filter SQLite fails the step at this last row, after many rows were written.
  rows.back().requestHeaders = std::string(R"({"User-Agent":)");  // fails the step under a filter
  store(rows);
  for (const auto& c : cases) {
    std::optional<test_support::FileSizeLimit> limit;
    // Files are limited to two chunks, so a write past that fails with File too large.
    if (c.diskFills) limit.emplace(foundation::AtomicFileWriter::chunkSize * 2);
    testing::internal::CaptureStdout();
    auto result = c.userAgents.empty() ? exportCsvForHost(database.get(), std::nullopt)
                                       : exportCsvForUserAgents(database.get(), c.userAgents);
    std::string line = c.line;
    // "@" becomes the Documents path, which depends on the temporary device.
    if (auto at = line.find('@'); at != std::string::npos) line.replace(at, 1, documents().string());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), line) << c.name;
    // The limit is lifted before the checks, so they run without it.
    limit.reset();
    EXPECT_TRUE(std::holds_alternative<foundation::Error>(result)) << c.name;
    // Neither a hidden nor a named file remains.
    EXPECT_EQ(test_support::directoryEntries(documents()), std::vector<std::string>{}) << c.name;
  }
}

}  // namespace
}  // namespace store
