#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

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

// Writes the whole text to `file` in one step: a temporary file beside it,
// then a rename, so no reader ever sees part of it under its name. Replaces
// an existing file. Gives the write error, or none on success.
std::optional<foundation::Error> writeExportFile(const foundation::URL& file, std::string_view utf8Text);

// The error of a failed export query, also given when there is no Documents directory.
foundation::Error fetchHttpPairsError();

// What an export writer gives: the written file, or why there is none.
using ExportResult = std::variant<foundation::URL, foundation::Error>;

}  // namespace store
