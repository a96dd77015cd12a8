/*
 * Checks loadQuery against query files written into a temporary bundle, which QueryBundle makes
 * current by pointing the bundle-directory environment variable at it. Several files are joined in
 * order, while a query that fails to compile or a missing file yields null with a report on
 * stderr.
 */
#include "platform/languages/query_loader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/languages/language_definitions.h"
#include "tests/support/temporary_device.h"

namespace languages {
namespace {

// A bundle of its own with the given query files, set for the test's duration.
class QueryBundle {
 public:
  // The constructor saves the variable's previous value and the destructor writes it back, so
  // later tests see the bundle they started with.
  explicit QueryBundle(const std::filesystem::path& root) : root_(root / "Bundle") {
    const char* previous = std::getenv("BRAMBLECOURT_BUNDLE_DIR");
    previous_ = previous ? previous : "";
    setenv("BRAMBLECOURT_BUNDLE_DIR", root_.c_str(), 1);
  }
  ~QueryBundle() { setenv("BRAMBLECOURT_BUNDLE_DIR", previous_.c_str(), 1); }
  void write(const std::string& relative, const std::string& text) {
    auto path = root_ / "queries" / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
  }

 private:
  std::filesystem::path root_;
  std::string previous_;
};

TEST(QueryLoader, FilesAreJoinedInOrder) {
  const TSLanguage* grammar = json()->grammar;  // its own queries come from the build's bundle
  test_support::TemporaryDevice device;
  QueryBundle bundle(device.path());
  bundle.write("json/a.scm", "(string) @string\n");
  bundle.write("json/b.scm", "(number) @number\n");
  auto query = loadQuery(grammar, "json", {"a.scm", "b.scm"});
  ASSERT_NE(query, nullptr);
  // Two patterns from two files show the texts are joined; capture 0 being "string" and 1 "number"
  // shows a.scm came first, as listed.
  EXPECT_EQ(ts_query_pattern_count(query->raw()), 2u);
  EXPECT_EQ(query->captureName(0), "string");
  EXPECT_EQ(query->captureName(1), "number");
}

TEST(QueryLoader, AQueryThatDoesNotCompileIsReportedWithItsOffset) {
  const TSLanguage* grammar = json()->grammar;  // its own queries come from the build's bundle
  test_support::TemporaryDevice device;
  QueryBundle bundle(device.path());
  bundle.write("json/highlights.scm", "(string) @string\n(no_such_node) @x\n");
  testing::internal::CaptureStderr();
  auto query = loadQuery(grammar, "json", {"highlights.scm"});
  std::string report = testing::internal::GetCapturedStderr();
  EXPECT_EQ(query, nullptr);
  // The first line is 17 bytes and the "(" after it is byte 17, so offset 18, counted in the
  // joined text, is where the unknown node name starts.
  EXPECT_NE(report.find("at offset 18"), std::string::npos) << report;
}

TEST(QueryLoader, AMissingFileIsReported) {
  const TSLanguage* grammar = json()->grammar;  // its own queries come from the build's bundle
  test_support::TemporaryDevice device;
  QueryBundle bundle(device.path());
  testing::internal::CaptureStderr();
  auto query = loadQuery(grammar, "json", {"highlights.scm"});
  std::string report = testing::internal::GetCapturedStderr();
  EXPECT_EQ(query, nullptr);
  // Nothing was written to the bundle, so the report must name the missing file.
  EXPECT_NE(report.find("highlights.scm is missing"), std::string::npos) << report;
}

}  // namespace
}  // namespace languages
