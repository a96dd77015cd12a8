#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

namespace store {

using Bytes = std::vector<std::uint8_t>;

// A named, writable property of a row model; the name is also the column name.
template <typename Model, typename Kind>
struct Property {
  const char* name;
  Kind Model::*member;
};

// The answer of the table-existence query: its "exists" alias fills `Exists`.
struct TableExistsRow {
  std::int64_t Exists = 0;

  static constexpr auto properties() {
    return std::tuple{Property<TableExistsRow, std::int64_t>{"Exists", &TableExistsRow::Exists}};
  }
};

// A row of BlockedUrls.
struct BlockedUrl {
  std::int64_t Id = 0;
  std::string Url;

  static constexpr auto properties() {
    return std::tuple{Property<BlockedUrl, std::int64_t>{"Id", &BlockedUrl::Id},
                      Property<BlockedUrl, std::string>{"Url", &BlockedUrl::Url}};
  }
};

// A row of HttpOverrides. `OverrideType` is 0 for a request override, 1 for a response one.
struct HttpOverride {
  std::int64_t Id = 0;
  std::string Method;
  std::string Url;
  Bytes Data;
  std::int32_t OverrideType = 0;

  static constexpr auto properties() {
    return std::tuple{Property<HttpOverride, std::int64_t>{"Id", &HttpOverride::Id},
                      Property<HttpOverride, std::string>{"Method", &HttpOverride::Method},
                      Property<HttpOverride, std::string>{"Url", &HttpOverride::Url},
                      Property<HttpOverride, Bytes>{"Data", &HttpOverride::Data},
                      Property<HttpOverride, std::int32_t>{"OverrideType", &HttpOverride::OverrideType}};
  }
};

}  // namespace store
