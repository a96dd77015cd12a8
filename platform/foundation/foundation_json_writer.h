#pragma once

#include <string>
#include <vector>

#include "platform/foundation/atomic_file.h"
#include "platform/foundation/json_writer.h"

namespace foundation {

// Writes JSON as the platform's encoder does with its default settings:
// compact (no spaces or line breaks, none at the end), members in the order
// given, "/" written as "\/", integers in decimal, UTF-8 without a byte-order
// mark. A text that is not well-formed UTF-8, or a call out of place, fails.
class FoundationJsonWriter final : public JsonWriter {
 public:
  // Appends the document to `output`.
  explicit FoundationJsonWriter(std::string& output) : out_(output) {}
  // Streams the document into `file` a chunk at a time, so that only a chunk
  // is ever held; `flush` hands over the rest. A write that fails is the
  // failure of the call that made it, and of every call after it.
  explicit FoundationJsonWriter(AtomicFileWriter& file) : out_(pending_), file_(&file) {
    pending_.reserve(AtomicFileWriter::chunkSize * 2);
  }

  Failure beginObject() override;
  Failure key(std::string_view name) override;
  Failure endObject() override;
  Failure beginArray() override;
  Failure endArray() override;
  Failure string(std::string_view utf8) override;
  Failure integer(std::int64_t value) override;

  // Writes what is still held into the file; nothing to do in memory.
  Failure flush();

 private:
  enum class Container { object, array };
  struct Level {
    Container container;
    bool empty = true;
  };

  Failure beforeValue();
  Failure close(Container container, char bracket);
  Failure appendString(std::string_view utf8);
  Failure afterValue();

  std::string pending_;  // the chunk not yet in the file, when streaming
  std::string& out_;
  AtomicFileWriter* file_ = nullptr;
  Failure writeFailure_;
  std::vector<Level> levels_;
  bool awaitingValue_ = false;  // a member name was written, its value not yet
  bool complete_ = false;       // the top-level value is written
};

}  // namespace foundation
