#pragma once

#include <JavaScriptCore/JavaScript.h>

#include <string>

namespace host {

// A JavaScript value as a diagnostic line shows it: JSON text where JSON has
// a spelling, else as JavaScript writes the part (`NaN`, `-Infinity`, `10n`,
// `Symbol(s)`, `[Function]`, `[Circular]` for an object met again inside
// itself, `Array(n)` for an array too long to convert). Cut short with "…"
// after a few hundred characters, so describing any value is quick.
std::string describeJsValue(JSContextRef context, JSValueRef value);

}  // namespace host
