#pragma once

#include <filesystem>
#include <string_view>

namespace foundation {

// Writes `bytes` to a temporary file beside `path`, flushes it and renames it
// over `path`, so readers see either the old file or the whole new one.
// Returns false (leaving any old file untouched) when any step fails.
bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes);

}  // namespace foundation
