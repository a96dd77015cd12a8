#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// One argument of a method declaration such as
// "toggleVPN:(BOOL)enabled resolver:(RCTPromiseResolveBlock)resolve rejecter:(RCTPromiseRejectBlock)reject".
struct DeclaredArgument {
  std::string type;  // as written, e.g. "BOOL" or "NSString *"
  std::string name;
};

struct MethodDeclaration {
  std::string selector;                     // "toggleVPN:resolver:rejecter:"
  std::vector<DeclaredArgument> arguments;  // the promise blocks included
};

// None when the text is not a well-formed declaration.
std::optional<MethodDeclaration> parseMethodDeclaration(std::string_view text);

// The JavaScript name: `jsName` when given, else the selector up to its first colon.
std::string javaScriptName(std::string_view jsName, std::string_view selector);

}  // namespace host
