#pragma once

#include <sys/types.h>

#include <filesystem>

#include "platform/foundation/file_descriptor.h"

namespace foundation {

// What the app makes on the simulated device is its own alone, as in the
// phone's sandbox: directories 0700 and files 0600 whatever the umask, set
// on what is made before anything goes into it. What already exists keeps its mode.
inline constexpr mode_t privateDirectoryMode = 0700;
inline constexpr mode_t privateFileMode = 0600;

// Makes `path` and every missing directory above it, each private. True when
// `path` is a directory afterwards; false when something else stands on the
// way or a directory cannot be made (those made before stay).
bool createPrivateDirectories(const std::filesystem::path& path);

// Opens `path` with `flags` (O_CREAT and O_CLOEXEC added), a file it creates
// being private; an existing file is opened as it is (O_EXCL in `flags`
// refuses it). None when it cannot be opened, with errno saying why.
FileDescriptor openPrivateFile(const std::filesystem::path& path, int flags);

}  // namespace foundation
