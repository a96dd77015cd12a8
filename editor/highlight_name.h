#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace editor {

// The highlight names the themes know. Their text values are the contract
// with the highlight queries' capture names.
enum class HighlightName : std::uint8_t {
  none,
  textProperty,
  textTitle,
  textStrong,
  textEmphasis,
  textWarning,
  textDanger,
  textUri,
  textReference,
  textLiteral,
  textMath,
  textEnvironment,
  textEnvironmentName,
  delimiter,
  escape,
  include,
  conditional,
  _repeat,
  boolean,
  float_,
  constantBuiltin,
  variableBuiltin,
  functionBuiltin,
  field,
  functionMethod,
  variableParameter,
  stringSpecial,
  metaImportElm,
  storageTypeElm,
  unionElm,
  comment,
  function,
  method,
  keyword,
  number,
  operator_,
  property,
  punctuation,
  string,
  attribute,
  tag,
  constant,
  variable,
  constructor,
  type,
  parameter,
};

inline constexpr std::size_t kHighlightNameCount = 46;

std::string_view textValue(HighlightName name);
// Exact, case-sensitive match of the whole text.
std::optional<HighlightName> highlightNameFromText(std::string_view text);
// The longest leading run of the capture name's dot-separated components
// (empty components dropped) that is a highlight name; none if there is none.
std::optional<HighlightName> highlightNameForCapture(std::string_view captureName);

}  // namespace editor
