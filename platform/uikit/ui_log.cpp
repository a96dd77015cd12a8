/*
 * Appends JSON entries as single lines to the file named by BRAMBLECOURT_UI_LOG, doing nothing
 * when the variable is unset or empty.
 */
#include "platform/uikit/ui_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <mutex>
#include <string_view>
#include <utility>

#include "platform/foundation/private_files.h"

namespace uikit {

void appendToUiLog(const nlohmann::json& entry) {
  const char* path = std::getenv("BRAMBLECOURT_UI_LOG");
  if (!path || !*path) return;
  // The mutex serializes appends within the process so lines from concurrent calls don't
  // interleave; `reported` keeps the open failure from printing more than once.
  static std::mutex mutex;
  static bool reported = false;
  std::lock_guard lock(mutex);
  // The log records exported file URLs: private like every file the app makes.
  auto file = foundation::openPrivateFile(path, O_WRONLY | O_APPEND);
  if (!file) {
    if (!std::exchange(reported, true)) {
      std::cerr << "BRAMBLECOURT_UI_LOG: " << path << " cannot be opened (" << std::strerror(errno)
                << "); presentations and focus changes go unlogged" << std::endl;
    }
    return;
  }
  // Indent -1 keeps the entry on one line, and invalid UTF-8 in strings is replaced instead of
  // throwing.
  std::string line = entry.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + '\n';
  // A short write continues from where it stopped and EINTR retries; any other error or a
  // zero-byte write drops the rest of the line.
  for (std::string_view rest = line; !rest.empty();) {
    ssize_t written = ::write(file.get(), rest.data(), rest.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) break;
    rest.remove_prefix(static_cast<size_t>(written));
  }
}

}  // namespace uikit
