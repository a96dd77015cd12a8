#pragma once

#include <string>

namespace codeeditor {

// Which invisible characters the text view draws, and with which symbols.
struct InvisibleCharacterConfiguration {
  bool showTabs = false;
  bool showSpaces = false;
  bool showLineBreaks = false;
  bool showSoftLineBreaks = false;
  std::string tabSymbol = "\u25B8";
  std::string spaceSymbol = "\u00B7";
  std::string lineBreakSymbol = "\u00AC";
  std::string softLineBreakSymbol = "\u00AC";
};

}  // namespace codeeditor
