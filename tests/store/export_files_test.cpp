/*
 * Tests the export naming and file-writing helpers. exportTimestamp renders a Date as day, English
 * month abbreviation and a twelve-hour "hhmm" with no AM/PM marker, in the zone given by TZ.
 * exportFileName and ExportDateRange join two such stamps with an en dash between a fixed prefix
 * and an extension. ExportDateRange starts at a start time and widens to include row dates.
 * writeInPieces drives beginExportFile, writeExportText and finishExportFile the way an exporter
 * would. Those tests check that a finished write leaves only the named file and that a failed one
 * reports code 512 and leaves the directory as it was.
 */
#include "store/export_files.h"

#include <gtest/gtest.h>
#include <unicode/locid.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>

#include "tests/store/http_pairs_fixture.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temporary_device.h"

namespace store {
namespace {

using foundation::Date;

// The device's time zone for one test; ctest runs every test in its own process.
struct DeviceTimeZone {
  // Overwrites any TZ already set and removes it on destruction, so a nested instance changes the
  // zone while the outer one is still alive.
  explicit DeviceTimeZone(const char* zone) { ::setenv("TZ", zone, 1); }
  ~DeviceTimeZone() { ::unsetenv("TZ"); }
};

constexpr double march7At1405Utc = 1709820300;

TEST(ExportTimestamp, TwelveHourClockWithoutMarkerInTheDeviceTimeZone) {
  struct Case {
    const char* zone;
    double seconds;
    const char* expected;
  };
  // Traced examples: 14:05 UTC prints 0205, 00:30 prints 1230 and noon prints 1200; 59.9 seconds
  // later still prints 0205 because seconds are dropped. Kolkata at +5:30 gives 19:35, printed
  // 0735. Kiritimati at +14 moves the same instant to the 8th.
  const Case cases[] = {
      {"UTC", march7At1405Utc, "07 Mar 0205"},
      {"UTC", 1709777100, "07 Mar 0205"},  // 02:05
      {"UTC", 1709771400, "07 Mar 1230"},  // 00:30
      {"UTC", 1709812800, "07 Mar 1200"},  // noon
      {"UTC", march7At1405Utc + 59.9, "07 Mar 0205"},
      {"America/New_York", march7At1405Utc, "07 Mar 0905"},
      {"Asia/Tokyo", march7At1405Utc, "07 Mar 1105"},
      {"Asia/Kolkata", march7At1405Utc, "07 Mar 0735"},
      {"Pacific/Kiritimati", march7At1405Utc, "08 Mar 0405"},  // the next day
      {"UTC", 0, "01 Jan 1200"},
  };
  for (const auto& c : cases) {
    DeviceTimeZone zone(c.zone);
    EXPECT_EQ(exportTimestamp(Date{c.seconds}), c.expected) << c.zone << " " << c.seconds;
  }
}

// With the default ICU locale set to German, the months must still come out in English; the
// previous default is restored afterwards.
TEST(ExportTimestamp, MonthIsTheEnglishAbbreviationWhateverTheDeviceLanguage) {
  DeviceTimeZone zone("UTC");
  UErrorCode status = U_ZERO_ERROR;
  icu::Locale previous = icu::Locale::getDefault();
  icu::Locale::setDefault(icu::Locale("de_DE"), status);
  const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  for (int month = 0; month < 12; ++month) {
    // The 15th of each month of 2023, at 10:00 UTC.
    static const double fifteenth[] = {1673776800, 1676455200, 1678874400, 1681552800, 1684144800, 1686823200,
                                       1689415200, 1692093600, 1694772000, 1697364000, 1700042400, 1702634400};
    EXPECT_EQ(exportTimestamp(Date{fifteenth[month]}), std::string("15 ") + months[month] + " 1000");
  }
  icu::Locale::setDefault(previous, status);
}

// The second zone replaces TZ between calls, and the stamp must follow it (0205 in UTC, then 1105
// in Tokyo), so the zone cannot be cached between calls.
TEST(ExportTimestamp, FollowsAChangeOfTheDeviceTimeZone) {
  DeviceTimeZone first("UTC");
  EXPECT_EQ(exportTimestamp(Date{march7At1405Utc}), "07 Mar 0205");
  DeviceTimeZone second("Asia/Tokyo");
  EXPECT_EQ(exportTimestamp(Date{march7At1405Utc}), "07 Mar 1105");
}

// Huge, infinite and NaN dates must still yield a text of the pattern's eleven characters.
TEST(ExportTimestamp, DatesOutsideTheCalendarStillGiveAText) {
  DeviceTimeZone zone("UTC");
  for (double seconds : {1e300, -1e300, std::numeric_limits<double>::infinity(), std::nan("")}) {
    EXPECT_EQ(exportTimestamp(Date{seconds}).size(), std::string("dd MMM hhmm").size()) << seconds;
  }
}

// The earlier date goes first, and equal dates still give both halves.
TEST(ExportFileName, JoinsBothTimestampsWithAnEnDash) {
  DeviceTimeZone zone("UTC");
  EXPECT_EQ(exportFileName(Date{1709631660}, Date{march7At1405Utc}, ".csv"),
            "Bramblecourt 05 Mar 0941 \u2013 07 Mar 0205.csv");
  EXPECT_EQ(exportFileName(Date{march7At1405Utc}, Date{march7At1405Utc}, ".har"),
            "Bramblecourt 07 Mar 0205 \u2013 07 Mar 0205.har");
}

// With no include calls both ends stay at the start time. Including -60, -3600 and -120 seconds
// moves earliest to -3600 while latest stays at the start. A later date moves latest, and a NaN
// date changes neither end.
TEST(ExportDateRange, StartsAtTheStartTimeAndWidensToTheRows) {
  const Date start{march7At1405Utc};
  ExportDateRange none(start);
  EXPECT_EQ(none.earliest(), start);
  EXPECT_EQ(none.latest(), start);

  ExportDateRange past(start);
  for (double seconds :
       {start.timeIntervalSince1970 - 60, start.timeIntervalSince1970 - 3600, start.timeIntervalSince1970 - 120}) {
    past.include(Date{seconds});
  }
  EXPECT_EQ(past.earliest(), Date{start.timeIntervalSince1970 - 3600});
  EXPECT_EQ(past.latest(), start);

  ExportDateRange future(start);
  future.include(Date{start.timeIntervalSince1970 + 60});
  future.include(Date{std::nan("")});
  EXPECT_EQ(future.earliest(), start);
  EXPECT_EQ(future.latest(), Date{start.timeIntervalSince1970 + 60});
}

// A default-constructed range has no rows, so both stamps in its file name are the same earliest()
// value.
TEST(ExportFileName, WithNoRowsBothHalvesAreTheStartTime) {
  DeviceTimeZone zone("UTC");
  ExportDateRange range;
  std::string stamp = exportTimestamp(range.earliest());
  EXPECT_EQ(range.fileName(".csv"), "Bramblecourt " + stamp + " \u2013 " + stamp + ".csv");
}

// Both directories are resolved inside the device: CSV under Documents, HAR under tmp.
TEST(ExportLocations, CsvInDocumentsAndHarInTheTemporaryDirectory) {
  test_support::TemporaryDevice device;
  EXPECT_EQ(csvExportDirectory()->path(), device.path() / "Documents");
  EXPECT_EQ(harExportDirectory()->path(), device.path() / "tmp");
}

// Writes `text` as one export file named `file`: the text in pieces of `piece` bytes.
std::optional<foundation::Error> writeInPieces(const foundation::URL& file, const std::string& text, size_t piece) {
  // Begins a writer in the target's parent directory; a failure to begin is returned before
  // anything is written.
  auto begun = beginExportFile(foundation::URL::fileURLWithPath(file.path().parent_path()));
  if (auto* failure = std::get_if<foundation::Error>(&begun)) return *failure;
  auto& writer = std::get<foundation::AtomicFileWriter>(begun);
  std::string pending;
  // Each pass appends up to `piece` bytes to the same pending buffer, which goes to every
  // writeExportText call and finally to finishExportFile with the target name. For example, 2500
  // bytes in pieces of 1000 arrive as 1000, 1000 and 500.
  for (size_t at = 0; at < text.size(); at += piece) {
    pending += text.substr(at, piece);
    if (auto failure = writeExportText(writer, pending)) return failure;
  }
  return finishExportFile(writer, pending, file);
}

// Writes three texts in turn under one name. The shorter text after the longer one shows the file
// is replaced whole, the large one spans more than three chunks, and the last holds a non-ASCII
// character. After each write the directory must hold only the file, with no leftover temporary.
TEST(ExportFileWriting, ReplacesAWholeFileAndLeavesNothingElseBehind) {
  test_support::TemporaryDevice device;
  auto file = csvExportDirectory()->appendingPathComponent("Bramblecourt a \u2013 b.csv");
  std::string large;
  // Appends "0,", "1,", "2,"... until the text reaches three writer chunks.
  for (int i = 0; large.size() < 3 * foundation::AtomicFileWriter::chunkSize; ++i) large += std::to_string(i) + ",";
  for (const std::string& text : {std::string("first, longer text\n"), large, std::string("caf\u00e9\n")}) {
    EXPECT_FALSE(writeInPieces(file, text, 1000));
    EXPECT_EQ(test_support::readFile(file.path()), text);
    EXPECT_EQ(test_support::directoryEntries(file.path().parent_path()),
              std::vector<std::string>{file.path().filename()});
  }
}

TEST(ExportFileWriting, AFailedWriteGivesAnErrorAndKeepsWhatWasThere) {
  test_support::TemporaryDevice device;
  // A directory in the file's place cannot be replaced, even by root.
  auto file = csvExportDirectory()->appendingPathComponent("taken.csv");
  std::filesystem::create_directories(file.path() / "inside");
  auto failure = writeInPieces(file, "text", 1000);
  ASSERT_TRUE(failure);
  // 512 is the code the tests expect whenever the final file cannot be produced.
  EXPECT_EQ(failure->code, 512);
  EXPECT_TRUE(std::filesystem::is_directory(file.path() / "inside"));
  EXPECT_EQ(test_support::directoryEntries(file.path().parent_path()), std::vector<std::string>{"taken.csv"});

  // The disk fills part-way through a long text.
  auto other = csvExportDirectory()->appendingPathComponent("other.csv");
  // Limits file size to one chunk, so a three-chunk text fails part-way; other.csv must never
  // appear, and taken.csv stays the only entry.
  test_support::FileSizeLimit limit(foundation::AtomicFileWriter::chunkSize);
  failure = writeInPieces(other, std::string(3 * foundation::AtomicFileWriter::chunkSize, 'x'), 1000);
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->code, 512);
  EXPECT_EQ(test_support::directoryEntries(file.path().parent_path()), std::vector<std::string>{"taken.csv"});
}

}  // namespace
}  // namespace store
