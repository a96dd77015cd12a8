#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/foundation/atomic_file.h"
#include "platform/foundation/date.h"
#include "platform/foundation/error.h"
#include "platform/foundation/url.h"

namespace store {

// "dd MMM hhmm" in "en_US_POSIX" and the device's current time zone: a
// 12-hour clock without a marker, so 14:05 and 2:05 both read "0205".
std::string exportTimestamp(foundation::Date date);

// "Bramblecourt " + earliest + " – " (an en dash) + latest + extension.
std::string exportFileName(foundation::Date earliest, foundation::Date latest, const std::string& extension);

// The earliest and latest capture dates of one export, both starting at the
// moment the writer starts; a date that is not a number moves neither.
class ExportDateRange {
 public:
  explicit ExportDateRange(foundation::Date start = foundation::Date::now()) : earliest_(start), latest_(start) {}

  void include(foundation::Date date) {
    if (date > latest_) latest_ = date;
    if (date < earliest_) earliest_ = date;
  }
  std::string fileName(const std::string& extension) const { return exportFileName(earliest_, latest_, extension); }

  foundation::Date earliest() const { return earliest_; }
  foundation::Date latest() const { return latest_; }

 private:
  foundation::Date earliest_;
  foundation::Date latest_;
};

// Where each kind of export goes: the Documents directory for CSV, the
// temporary directory for HAR; none when the platform gives no such directory.
std::optional<foundation::URL> csvExportDirectory();
std::optional<foundation::URL> harExportDirectory();

// Export files are written row by row and named after the last row: the text
// goes into a hidden temporary file in the export's directory, which
// `finishExportFile` moves to its name, so no reader ever sees part of a file
// under that name. Unless finished, the temporary file goes with its writer.
std::variant<foundation::AtomicFileWriter, foundation::Error> beginExportFile(const foundation::URL& directory);

// Hands `utf8Text` to the file once it holds a chunk worth writing, and
// empties it; gives the write error (its line printed), or none.
std::optional<foundation::Error> writeExportText(foundation::AtomicFileWriter& file, std::string& utf8Text);

// Writes the rest of the text and moves the finished file to `file`,
// replacing an existing one; gives the write error (its line printed), or
// none on success.
std::optional<foundation::Error> finishExportFile(foundation::AtomicFileWriter& text, std::string_view rest,
                                                  const foundation::URL& file);

// An export that ends without a file says why on one line, "Export failed: "
// and `reason`, as the store's other failures do; gives `error` on, which
// stays inside the module. Every failure below that leaves no file prints it.
foundation::Error exportFailed(const std::string& reason, foundation::Error error);

// The write error of `file`, its line naming the directory and the system's reason.
foundation::Error writingFailed(const foundation::AtomicFileWriter& file);

// The error of an export file that could not be written; the file's name when known.
foundation::Error exportWriteError(const std::string& fileName = {});

// The error of a failed export query, also given when there is no Documents directory.
foundation::Error fetchHttpPairsError();

// What an export writer gives: the written file, or why there is none.
using ExportResult = std::variant<foundation::URL, foundation::Error>;

}  // namespace store
