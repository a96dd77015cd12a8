#include "store/export_files.h"

#include "platform/foundation/atomic_file.h"
#include "platform/foundation/date_formatter.h"
#include "platform/foundation/file_manager.h"

namespace store {

std::string exportTimestamp(foundation::Date date) {
  foundation::DateFormatter formatter;
  formatter.setDateFormat("dd MMM hhmm");
  formatter.setLocaleIdentifier("en_US_POSIX");
  return formatter.stringFromDate(date);
}

std::string exportFileName(foundation::Date earliest, foundation::Date latest, const std::string& extension) {
  return "Bramblecourt " + exportTimestamp(earliest) + " \u2013 " + exportTimestamp(latest) + extension;
}

std::optional<foundation::URL> csvExportDirectory() {
  return foundation::FileManager::defaultManager().documentDirectory();
}

std::optional<foundation::URL> harExportDirectory() {
  return foundation::FileManager::defaultManager().temporaryDirectory();
}

std::optional<foundation::Error> writeExportFile(const foundation::URL& file, std::string_view utf8Text) {
  if (foundation::writeFileAtomically(file.path(), utf8Text)) return std::nullopt;
  return foundation::Error{"NSCocoaErrorDomain", 512,
                           "The file \u201C" + file.path().filename().string() + "\u201D couldn\u2019t be saved."};
}

foundation::Error fetchHttpPairsError() { return foundation::Error{"SQLiteError", 2, "Failed to fetch http pairs."}; }

}  // namespace store
