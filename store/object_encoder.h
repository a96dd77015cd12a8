#pragma once

#include <concepts>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/json_writer.h"

namespace store {

using foundation::JsonWriter;

// A record that writes itself as one JSON object.
template <typename Record>
concept JsonEncodable = requires(const Record& record, JsonWriter& writer) {
  { encode(record, writer) } -> std::same_as<JsonWriter::Failure>;
};

// Writes one object member by member, in call order; the first failure stops
// every later member and is what `close` gives.
class ObjectEncoder {
 public:
  explicit ObjectEncoder(JsonWriter& writer) : writer_(writer), failure_(writer.beginObject()) {}

  ObjectEncoder& member(std::string_view name, std::string_view text) {
    return write(name, [&] { return writer_.string(text); });
  }
  ObjectEncoder& member(std::string_view name, std::int64_t value) {
    return write(name, [&] { return writer_.integer(value); });
  }
  ObjectEncoder& member(std::string_view name, const std::map<std::string, std::string>& texts) {
    return write(name, [&] {
      ObjectEncoder object(writer_);
      for (const auto& [key, value] : texts) object.member(key, value);
      return object.close();
    });
  }
  template <JsonEncodable Record>
  ObjectEncoder& member(std::string_view name, const Record& record) {
    return write(name, [&] { return encode(record, writer_); });
  }
  template <JsonEncodable Record>
  ObjectEncoder& member(std::string_view name, const std::vector<Record>& records) {
    return arrayMember(name, [&]() -> JsonWriter::Failure {
      for (const auto& record : records) {
        if (auto failure = encode(record, writer_)) return failure;
      }
      return std::nullopt;
    });
  }
  // An absent record leaves the member out altogether: no name, no null.
  template <JsonEncodable Record>
  ObjectEncoder& member(std::string_view name, const std::optional<Record>& record) {
    if (!record) return *this;
    return member(name, *record);
  }
  // A member whose value `writeValue` hands to the writer itself.
  template <typename WriteValue>
  ObjectEncoder& memberWrittenBy(std::string_view name, WriteValue writeValue) {
    return write(name, writeValue);
  }
  // An array whose elements `writeElements` hands to the writer as they come.
  template <typename WriteElements>
  ObjectEncoder& arrayMember(std::string_view name, WriteElements writeElements) {
    return write(name, [&]() -> JsonWriter::Failure {
      if (auto failure = writer_.beginArray()) return failure;
      if (auto failure = writeElements()) return failure;
      return writer_.endArray();
    });
  }

  JsonWriter::Failure close() {
    if (!failure_) failure_ = writer_.endObject();
    return failure_;
  }

 private:
  template <typename WriteValue>
  ObjectEncoder& write(std::string_view name, WriteValue writeValue) {
    if (!failure_) failure_ = writer_.key(name);
    if (!failure_) failure_ = writeValue();
    return *this;
  }

  JsonWriter& writer_;
  JsonWriter::Failure failure_;
};

}  // namespace store
