#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace foundation {

// Writes `bytes` to a private temporary file beside `path`, flushes it and
// renames it over `path`, so readers see either the old file or the whole new one.
// Returns false (leaving any old file untouched) when any step fails.
bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// A file written in pieces whose name is known only at the end: the pieces go
// to a hidden temporary file in the target directory, and `commit` renames it
// to its name, so that no reader ever sees part of it under that name. Until
// a commit succeeds the temporary file is removed when the writer goes.
class AtomicFileWriter {
 public:
  // Bytes worth handing to `write` at a time: fewer calls, bounded memory.
  static constexpr size_t chunkSize = 256 * 1024;

  // Opens a new temporary file in `directory`, its name made from `stem`;
  // none when the directory cannot take it.
  static std::optional<AtomicFileWriter> create(const std::filesystem::path& directory, std::string_view stem);

  AtomicFileWriter(AtomicFileWriter&& other) noexcept;
  AtomicFileWriter& operator=(AtomicFileWriter&&) = delete;
  ~AtomicFileWriter();

  // Appends all of `bytes`; false when the file cannot take them, after which
  // every call fails and nothing can be committed.
  bool write(std::string_view bytes);
  // Flushes the file to storage and renames it to `path`, replacing a file
  // there (the new one private, whatever the old one's mode); false when any
  // step fails, the temporary file then removed.
  bool commit(const std::filesystem::path& path);
  // The errno of the step that failed, 0 while none has.
  int errorNumber() const { return error_; }
  const std::filesystem::path& directory() const { return directory_; }

 private:
  AtomicFileWriter(int descriptor, std::filesystem::path directory, std::string temporaryPath)
      : descriptor_(descriptor), directory_(std::move(directory)), temporaryPath_(std::move(temporaryPath)) {}
  void fail();  // keeps errno as the reason, then discards
  void discard();

  int descriptor_ = -1;
  std::filesystem::path directory_;
  std::string temporaryPath_;  // empty once committed or removed
  bool failed_ = false;
  int error_ = 0;
};

}  // namespace foundation
