/*
 * Gives a view-manager method its JavaScript name from its explicit name or its parsed selector.
 */
#include "platform/host/view_manager_method.h"

#include "platform/host/method_declaration.h"

namespace host {

std::string ViewManagerMethod::javaScriptName() const {
  auto parsed = parseMethodDeclaration(declaration);
  // An unparsable declaration passes an empty selector.
  return host::javaScriptName(jsName, parsed ? parsed->selector : std::string());
}

}  // namespace host
