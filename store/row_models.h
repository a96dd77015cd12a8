#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace store {

// One column's value by its storage class; none for REAL, NULL, an
// undeliverable text or a BLOB without data.
using ColumnValue = std::variant<std::monostate, std::int64_t, std::string, std::vector<std::uint8_t>>;

// Sets a field from a value of its kind; a value of another kind leaves the
// default. Integers narrow to a 32-bit field by their low bits.
template <auto Field, typename Model>
void assignColumn(Model& row, const ColumnValue& value) {
  using Kind = std::remove_reference_t<decltype(row.*Field)>;
  if constexpr (std::is_integral_v<Kind>) {
    if (auto* integer = std::get_if<std::int64_t>(&value)) row.*Field = static_cast<Kind>(*integer);
  } else if (auto* same = std::get_if<Kind>(&value)) {
    row.*Field = *same;
  }
}

// A property of a row model, filled from the column of the same name.
template <typename Model>
struct RowProperty {
  const char* name;
  void (*assign)(Model&, const ColumnValue&);
};

struct TableExistsRow {
  std::int64_t Exists = 0;

  // The lists are never destroyed: method queues may still map rows while the process exits.
  static const std::vector<RowProperty<TableExistsRow>>& properties() {
    static const auto& list = *new const std::vector<RowProperty<TableExistsRow>>{
        {"Exists", assignColumn<&TableExistsRow::Exists, TableExistsRow>}};
    return list;
  }
};

struct BlockedUrl {
  std::int64_t Id = 0;
  std::string Url;

  static const std::vector<RowProperty<BlockedUrl>>& properties() {
    static const auto& list = *new const std::vector<RowProperty<BlockedUrl>>{
        {"Id", assignColumn<&BlockedUrl::Id, BlockedUrl>}, {"Url", assignColumn<&BlockedUrl::Url, BlockedUrl>}};
    return list;
  }
};

struct HttpOverride {
  std::int64_t Id = 0;
  std::string Method;
  std::string Url;
  std::vector<std::uint8_t> Data;
  std::int32_t OverrideType = 0;

  static const std::vector<RowProperty<HttpOverride>>& properties() {
    static const auto& list = *new const std::vector<RowProperty<HttpOverride>>{
        {"Id", assignColumn<&HttpOverride::Id, HttpOverride>},
        {"Method", assignColumn<&HttpOverride::Method, HttpOverride>},
        {"Url", assignColumn<&HttpOverride::Url, HttpOverride>},
        {"Data", assignColumn<&HttpOverride::Data, HttpOverride>},
        {"OverrideType", assignColumn<&HttpOverride::OverrideType, HttpOverride>}};
    return list;
  }
};

}  // namespace store
