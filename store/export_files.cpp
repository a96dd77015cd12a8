/*
 * Names, places and writes export files, and builds the errors an export reports. An export calls
 * beginExportFile for a writer in its directory and feeds text through writeExportText as rows
 * arrive. It ends with finishExportFile once the name is known. Each failure goes through
 * exportFailed, which prints the reason before handing the error on.
 */
#include "store/export_files.h"

#include <cerrno>
#include <cstring>

#include "platform/foundation/atomic_file.h"
#include "platform/foundation/date_formatter.h"
#include "platform/foundation/file_manager.h"
#include "store/diagnostics.h"

namespace store {

// A new formatter is made on each call, and the fixed POSIX locale keeps month abbreviations in
// English whatever the user's language.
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

std::variant<foundation::AtomicFileWriter, foundation::Error> beginExportFile(const foundation::URL& directory) {
  auto file = foundation::AtomicFileWriter::create(directory.path(), "Bramblecourt export");
  if (!file) return exportFailed("cannot write into " + directory.path().string() + ": " + std::strerror(errno),
                                 exportWriteError());
  return std::move(*file);
}

std::optional<foundation::Error> writeExportText(foundation::AtomicFileWriter& file, std::string& utf8Text) {
  // Text shorter than one chunk stays in the buffer and keeps growing, so the caller must pass
  // whatever is left to finishExportFile, which writes it at any size.
  if (utf8Text.size() < foundation::AtomicFileWriter::chunkSize) return std::nullopt;
  bool written = file.write(utf8Text);
  // The buffer is emptied whether or not the write succeeded, so it never holds text already
  // handed to the file.
  utf8Text.clear();
  if (!written) return writingFailed(file);
  return std::nullopt;
}

std::optional<foundation::Error> finishExportFile(foundation::AtomicFileWriter& text, std::string_view rest,
                                                  const foundation::URL& file) {
  if (!text.write(rest)) return writingFailed(text);
  // A failed commit names the target file in its error, while a failed write only knows the
  // directory.
  if (text.commit(file.path())) return std::nullopt;
  return exportFailed("cannot write " + file.path().string() + ": " + std::strerror(text.errorNumber()),
                      exportWriteError(file.path().filename().string()));
}

foundation::Error writingFailed(const foundation::AtomicFileWriter& file) {
  return exportFailed("cannot write into " + file.directory().string() + ": " + std::strerror(file.errorNumber()),
                      exportWriteError());
}

foundation::Error exportFailed(const std::string& reason, foundation::Error error) {
  printLine("Export failed: " + reason);
  return error;
}

foundation::Error exportWriteError(const std::string& fileName) {
  // Without a known name the message names no file; the domain and code 512 are the same either
  // way.
  if (fileName.empty()) return foundation::Error{"NSCocoaErrorDomain", 512, "The file couldn\u2019t be saved."};
  return foundation::Error{"NSCocoaErrorDomain", 512, "The file \u201C" + fileName + "\u201D couldn\u2019t be saved."};
}

foundation::Error fetchHttpPairsError() { return foundation::Error{"SQLiteError", 2, "Failed to fetch http pairs."}; }

}  // namespace store
