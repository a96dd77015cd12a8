#pragma once

#include <sqlite3.h>

namespace bench {

// Fills `HttpPairs` with `pairs` captured pairs shaped like real traffic: a 1 KiB
// request and a 4 KiB response body, ten headers a side. Half the bodies are API
// JSON (a quote every few bytes, URLs, numbers, nested lists, escapes and some
// non-ASCII text), a quarter plain text in several scripts, a quarter JSON padded
// with one long run of a letter. Half the header objects are stored as the
// platform's encoder writes them, "/" as "\/"; every response's holds a quoted
// ETag, so most header texts carry escapes.
void fillCapturedPairs(sqlite3* database, int pairs);

}  // namespace bench
