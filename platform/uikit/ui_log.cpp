#include "platform/uikit/ui_log.h"

#include <cstdlib>
#include <fstream>
#include <mutex>

namespace uikit {

void appendToUiLog(const nlohmann::json& entry) {
  const char* path = std::getenv("BRAMBLECOURT_UI_LOG");
  if (!path || !*path) return;
  static std::mutex mutex;
  std::lock_guard lock(mutex);
  std::ofstream(path, std::ios::app) << entry.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
}

}  // namespace uikit
