/*
 * Checks that the HAR encoder writes a HARFile through the JsonWriter interface as one exact JSON
 * text, and that a head plus entries pulled from an HAREntrySource gives the same text. Outputs
 * are compared byte for byte with expected strings, then reparsed with nlohmann::json to count
 * members. FailingWriter wraps a FoundationJsonWriter and makes one chosen call fail. This lets
 * the tests check three things: that encode returns that very failure, that it makes no writer
 * call after it, and that streaming stops pulling entries.
 */
#include "store/har_model.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/foundation/foundation_json_writer.h"

namespace store {
namespace {

using foundation::FoundationJsonWriter;

// Fills the request and response in aggregate order with fixed values, so the only thing that
// differs between two sample entries is whether postData is present.
HAREntry sampleEntry(std::optional<HARPostData> postData) {
  HAREntry entry;
  entry.startedDateTime = "2024-03-07T14:05:00Z";
  entry.request = {"POST", "https://a.example/x", {{"Host", "a.example"}}, "1.1", {}, {}, -1, -1, std::move(postData)};
  // The content size of 11 is the length of the body text {"ok":true}.
  entry.response = {201, "Created", {}, {"application/json", "{\"ok\":true}", 11}, "1.1", {}, "", -1, -1};
  return entry;
}

// A falsy Failure means success, so EXPECT_FALSE records any error while the text written so far
// is still returned.
std::string encoded(const HARFile& file) {
  std::string out;
  FoundationJsonWriter writer(out);
  EXPECT_FALSE(encode(file, writer));
  return out;
}

TEST(HARModel, EncodesEveryFieldInDeclarationOrderAndLeavesOutAnAbsentPostData) {
  HARFile file{HARLog{"1.2",
                      HARCreator{"Bramblecourt", "1.0"},
                      {sampleEntry(HARPostData{"application/json", "{}"}), sampleEntry(std::nullopt)}}};
  // The request text is left without its closing brace, so the same prefix can be followed either
  // by ,"postData":{...}} or by a bare }. Slashes appear as \/ because the writer escapes them.
  const std::string request =
      R"({"method":"POST","url":"https:\/\/a.example\/x","headers":[{"name":"Host","value":"a.example"}],)"
      R"("httpVersion":"1.1","cookies":[],"queryString":[],"headersSize":-1,"bodySize":-1)";
  const std::string rest = R"("response":{"status":201,"statusText":"Created","headers":[],)"
                           R"("content":{"mimeType":"application\/json","text":"{\"ok\":true}","size":11},)"
                           R"("httpVersion":"1.1","cookies":[],"redirectURL":"","headersSize":-1,"bodySize":-1},)"
                           R"("time":0,"cache":{},"timings":{"send":0,"wait":0,"receive":0}})";
  // The first entry puts postData last inside its request, and the second closes its request right
  // after bodySize. Both share the same response, time, cache and timings text.
  EXPECT_EQ(encoded(file), R"({"log":{"version":"1.2","creator":{"name":"Bramblecourt","version":"1.0"},"entries":[)"
                           R"({"startedDateTime":"2024-03-07T14:05:00Z","request":)" +
                               request + R"(,"postData":{"mimeType":"application\/json","text":"{}"}},)" + rest + "," +
                               R"({"startedDateTime":"2024-03-07T14:05:00Z","request":)" + request + "}," + rest +
                               "]}}");

  auto parsed = nlohmann::ordered_json::parse(encoded(file));
  const auto& entries = parsed["log"]["entries"];
  // Nine members means the eight shared request members plus postData; the entry without a body
  // has exactly those eight.
  EXPECT_EQ(entries[0]["request"].size(), 9u);
  EXPECT_EQ(entries[0]["request"]["postData"].size(), 2u);
  EXPECT_EQ(entries[1]["request"].size(), 8u);
  EXPECT_FALSE(entries[1]["request"].contains("postData"));
}

TEST(HARModel, AnEmptyLogStillHasItsThreeMembers) {
  EXPECT_EQ(encoded(HARFile{HARLog{"1.2", HARCreator{"", ""}, {}}}),
            R"({"log":{"version":"1.2","creator":{"name":"","version":""},"entries":[]}})");
}

TEST(HARModel, CacheMembersAreWrittenAsTexts) {
  HAREntry entry = sampleEntry(std::nullopt);
  entry.cache = {{"b", "2"}, {"a", "x/y"}};
  std::string out;
  FoundationJsonWriter writer(out);
  ASSERT_FALSE(encode(entry, writer));
  // The result is parsed unordered, so this only checks that both values come out as JSON strings,
  // whatever order the cache was given in.
  auto parsed = nlohmann::json::parse(out);
  EXPECT_EQ(parsed["cache"], (nlohmann::json{{"a", "x/y"}, {"b", "2"}}));
}

// Passes calls on until the n-th, which fails; counts what comes after it.
class FailingWriter final : public JsonWriter {
 public:
  // failAt is the 1-based number of the writer call that fails; a value larger than the number of
  // calls never fails.
  FailingWriter(std::string& out, int failAt) : inner_(out), failAt_(failAt) {}
  int callsAfterFailure = 0;

  Failure beginObject() override {
    return pass([&] { return inner_.beginObject(); });
  }
  Failure key(std::string_view name) override {
    return pass([&] { return inner_.key(name); });
  }
  Failure endObject() override {
    return pass([&] { return inner_.endObject(); });
  }
  Failure beginArray() override {
    return pass([&] { return inner_.beginArray(); });
  }
  Failure endArray() override {
    return pass([&] { return inner_.endArray(); });
  }
  Failure string(std::string_view text) override {
    return pass([&] { return inner_.string(text); });
  }
  Failure integer(std::int64_t value) override {
    return pass([&] { return inner_.integer(value); });
  }

 private:
  // Every call is counted. The failAt-th call returns an Error whose code is the call number and
  // is not forwarded, so it adds nothing to out. Later calls are counted in callsAfterFailure and
  // still forwarded.
  template <typename Call>
  Failure pass(Call call) {
    ++calls_;
    if (calls_ > failAt_) ++callsAfterFailure;
    if (calls_ == failAt_) return foundation::Error{"TestWriter", calls_, std::nullopt};
    return call();
  }
  FoundationJsonWriter inner_;
  int failAt_;
  int calls_ = 0;
};

TEST(HARModel, AWriterFailureStopsTheRecordAndReachesTheDocument) {
  HARFile file{HARLog{"1.2",
                      HARCreator{"Bramblecourt", "1.0"},
                      {sampleEntry(HARPostData{"application/json", "{}"}), sampleEntry(std::nullopt)}}};
  std::string whole = encoded(file);
  // Every call of the writer, in turn, is the one that fails.
  for (int failAt = 1;; ++failAt) {
    std::string out;
    FailingWriter writer(out, failAt);
    auto failure = encode(file, writer);
    if (!failure) {
      EXPECT_EQ(out, whole);
      EXPECT_GT(failAt, 100);
      break;
    }
    EXPECT_EQ(failure->domain, "TestWriter");
    EXPECT_EQ(failure->code, failAt);
    EXPECT_EQ(writer.callsAfterFailure, 0) << failAt;
    // rfind with position 0 returns 0 only when out is a prefix of whole.
    EXPECT_EQ(whole.rfind(out, 0), 0u) << "the output so far is a prefix of the whole";
  }
}

TEST(HARModel, ALogStreamedEntryByEntryIsTheWholeDocument) {
  HAREntry withBody = sampleEntry(HARPostData{"application/json", "{}"}), bare = sampleEntry(std::nullopt);
  struct Case {
    const char* name;
    std::vector<HAREntry> held;      // in the log itself
    std::vector<HAREntry> streamed;  // given one at a time
  };
  const Case cases[] = {
      {"all streamed", {}, {withBody, bare, withBody}},
      {"held, then streamed", {withBody}, {bare, withBody}},
      {"none streamed", {withBody, bare, withBody}, {}},
      {"no entries at all", {}, {}},
  };
  for (const auto& c : cases) {
    // The expected document holds the held entries followed by the streamed ones, which is the
    // order encode must write them in.
    HARFile whole{HARLog{"1.2", HARCreator{"Bramblecourt", "1.0"}, c.held}};
    whole.log.entries.insert(whole.log.entries.end(), c.streamed.begin(), c.streamed.end());
    HARFile head{HARLog{"1.2", HARCreator{"Bramblecourt", "1.0"}, c.held}};
    size_t given = 0;
    // Returns the streamed entries in order, then nullopt to mark the end.
    HAREntrySource source = [&]() -> std::optional<HAREntry> {
      if (given == c.streamed.size()) return std::nullopt;
      return c.streamed[given++];
    };
    std::string out;
    FoundationJsonWriter writer(out);
    EXPECT_FALSE(encode(head, source, writer)) << c.name;
    EXPECT_EQ(out, encoded(whole)) << c.name;
  }
}

TEST(HARModel, AWriterFailureStopsAskingForEntries) {
  HARFile head{HARLog{"1.2", HARCreator{"Bramblecourt", "1.0"}, {}}};
  int asked = 0;
  // This source never ends, so only the writer failure at call 500 can stop encode. Fewer than 20
  // requests shows that encode stops asking once the writer fails.
  HAREntrySource endless = [&]() -> std::optional<HAREntry> {
    ++asked;
    return sampleEntry(std::nullopt);
  };
  std::string out;
  FailingWriter writer(out, 500);
  auto failure = encode(head, endless, writer);
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->code, 500);
  EXPECT_EQ(writer.callsAfterFailure, 0);
  EXPECT_LT(asked, 20);
}

}  // namespace
}  // namespace store
