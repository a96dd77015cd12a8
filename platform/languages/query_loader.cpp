/*
 * Loads tree-sitter query sources from the app bundle and compiles them into one shared query.
 * Each listed file is read whole and appended in order, so one missing file or a compile error
 * anywhere gives null rather than a partial query.
 */
#include "platform/languages/query_loader.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/foundation/simulated_device.h"

namespace languages {

std::shared_ptr<const codeeditor::TreeSitterQuery> loadQuery(const TSLanguage* grammar, const std::string& folder,
                                                             std::initializer_list<const char*> files) {
  if (!grammar) return nullptr;
  std::string source;
  // Files are joined with a newline so that the last line of one never runs into the first line of
  // the next.
  for (const char* file : files) {
    auto path = foundation::SimulatedDevice::bundleDirectory() / "queries" / folder / file;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "Query file %s is missing; the query is not used\n", path.c_str());
      return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    source += text.str();
    source += '\n';
  }
  auto result = codeeditor::TreeSitterQuery::compile(grammar, source);
  if (!result.query) {
    std::fprintf(stderr, "Query %s/%s does not compile (error %d at offset %u); the query is not used\n",
                 folder.c_str(), files.size() == 1 ? *files.begin() : "*", static_cast<int>(result.error),
                 result.errorOffset);
  }
  return result.query;
}

}  // namespace languages
