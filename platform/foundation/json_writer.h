#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/foundation/error.h"

namespace foundation {

// A JSON writer that takes a document token by token, as encodable records
// hand it their fields. Every call gives the writer's failure, or none; after
// a failure the caller writes nothing more.
class JsonWriter {
 public:
  using Failure = std::optional<Error>;

  virtual ~JsonWriter() = default;
  virtual Failure beginObject() = 0;
  virtual Failure key(std::string_view name) = 0;  // the name of the next member
  virtual Failure endObject() = 0;
  virtual Failure beginArray() = 0;
  virtual Failure endArray() = 0;
  virtual Failure string(std::string_view utf8) = 0;
  virtual Failure integer(std::int64_t value) = 0;
};

}  // namespace foundation
