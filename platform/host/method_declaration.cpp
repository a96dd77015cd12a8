/*
 * Parses an exported method's declaration text, such as "name:(type)arg label:(type)arg", into a
 * selector and typed arguments, and picks a method's JavaScript name. parseMethodDeclaration walks
 * the text one piece at a time. It trims whitespace with trim and checks labels and argument names
 * with isIdentifier. It gives none as soon as one part is malformed. javaScriptName needs only the
 * selector that the parse builds.
 */
#include "platform/host/method_declaration.h"

#include <cctype>

namespace host {
namespace {

std::string_view trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

bool isIdentifier(std::string_view text) {
  if (text.empty() || std::isdigit(static_cast<unsigned char>(text.front()))) return false;
  for (char c : text) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  }
  return true;
}

}  // namespace

std::optional<MethodDeclaration> parseMethodDeclaration(std::string_view text) {
  MethodDeclaration declaration;
  text = trim(text);
  while (!text.empty()) {
    // piece ":" "(" type ")" name
    auto colon = text.find(':');
    if (colon == std::string_view::npos) {
      // A selector without arguments is one bare name.
      if (!declaration.selector.empty() || !isIdentifier(text)) return std::nullopt;
      declaration.selector = std::string(text);
      return declaration;
    }
    auto piece = trim(text.substr(0, colon));
    // A label may be empty only after the first piece: "a:(int)x :(int)y" gives the selector
    // "a::", while a leading ":(int)x" fails.
    if (!isIdentifier(piece) && !(piece.empty() && !declaration.selector.empty())) return std::nullopt;
    text = trim(text.substr(colon + 1));
    if (text.empty() || text.front() != '(') return std::nullopt;
    auto close = text.find(')');
    if (close == std::string_view::npos) return std::nullopt;
    // The type is everything between the parentheses, trimmed, so "(NSString *)" keeps "NSString
    // *".
    auto type = trim(text.substr(1, close - 1));
    text = trim(text.substr(close + 1));
    size_t nameEnd = 0;
    while (nameEnd < text.size() && !std::isspace(static_cast<unsigned char>(text[nameEnd]))) ++nameEnd;
    auto name = text.substr(0, nameEnd);
    if (type.empty() || !isIdentifier(name)) return std::nullopt;
    declaration.selector += std::string(piece) + ":";
    declaration.arguments.push_back({std::string(type), std::string(name)});
    text = trim(text.substr(nameEnd));
  }
  if (declaration.selector.empty()) return std::nullopt;
  return declaration;
}

std::string javaScriptName(std::string_view jsName, std::string_view selector) {
  if (!jsName.empty()) return std::string(jsName);
  // With no colon, find gives npos and substr takes the whole selector, so "reload" stays
  // "reload"; "toggleVPN:resolver:rejecter:" gives "toggleVPN".
  return std::string(selector.substr(0, selector.find(':')));
}

}  // namespace host
