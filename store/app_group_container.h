#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace store {

// The path of a file directly in the app-group container: the container's
// file-system path, "/" and the name; no scheme, no percent-escapes. None when
// the platform gives no container.
std::optional<std::filesystem::path> appGroupFilePath(const std::string& fileName);

}  // namespace store
