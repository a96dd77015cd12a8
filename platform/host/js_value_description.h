#pragma once

#include <JavaScriptCore/JavaScript.h>

#include <string>

namespace host {

// A JavaScript value as a diagnostic line shows it: JSON text where JSON has
// a spelling, else as JavaScript writes the part (`NaN`, `-Infinity`, `10n`,
// `Symbol(s)`, `[Function]`, `[Circular]` for an object met again inside
// itself, `Array(n)` for an array too long to convert, `[threw Error: e]` for
// a part whose reading threw). Cut short with "…" after a few hundred
// characters (see `shownText`), so describing any value is quick.
std::string describeJsValue(JSContextRef context, JSValueRef value);

// What a line shows for a value a read threw: `[threw Error: e]`, cut as above.
std::string describeThrown(JSContextRef context, JSValueRef thrown);

}  // namespace host
