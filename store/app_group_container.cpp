/*
 * Builds file paths inside the app-group container the platform reports for this build's group
 * identifier.
 */
#include "store/app_group_container.h"

#include "build_settings.h"
#include "platform/foundation/file_manager.h"

namespace store {

std::optional<std::filesystem::path> appGroupFilePath(const std::string& fileName) {
  auto container = foundation::FileManager::defaultManager().containerURLForSecurityApplicationGroupIdentifier(
      build_settings::appGroupIdentifier);
  if (!container) return std::nullopt;
  // Joined with a plain "/" rather than path's operator/, so a name with a leading "/" still lands
  // under the container.
  return std::filesystem::path(container->path().string() + "/" + fileName);
}

}  // namespace store
