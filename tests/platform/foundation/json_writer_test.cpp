#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>

#include "platform/foundation/foundation_json_writer.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temporary_device.h"

namespace foundation {
namespace {

TEST(FoundationJsonWriter, WritesCompactWithEscapedSlashesAndRawUnicode) {
  std::string out;
  FoundationJsonWriter writer(out);
  // Each call returns an empty Failure on success, hence EXPECT_FALSE throughout.
  EXPECT_FALSE(writer.beginObject());
  EXPECT_FALSE(writer.key("url"));
  EXPECT_FALSE(writer.string("https://a.example/p?q=1"));
  EXPECT_FALSE(writer.key("text"));
  // Covers each short escape, other bytes below 0x20, DEL, and characters beyond ASCII, including
  // U+2028; the last three are expected unescaped.
  EXPECT_FALSE(writer.string("\"q\" \\ \b\f\n\r\t \x01\x1f\x7f caf\u00e9 \u2028 \U0001F600"));
  EXPECT_FALSE(writer.key("zero"));
  // The view is sized explicitly so the embedded NUL is part of the text and must come out
  // escaped.
  EXPECT_FALSE(writer.string(std::string_view("a\0b", 3)));
  EXPECT_FALSE(writer.key("numbers"));
  EXPECT_FALSE(writer.beginArray());
  // The int64 extremes check that the limits are written in full with their signs.
  for (std::int64_t n : {std::int64_t{0}, std::int64_t{-1}, std::numeric_limits<std::int64_t>::max(),
                         std::numeric_limits<std::int64_t>::min()}) {
    EXPECT_FALSE(writer.integer(n));
  }
  EXPECT_FALSE(writer.endArray());
  EXPECT_FALSE(writer.key("empty"));
  EXPECT_FALSE(writer.beginObject());
  EXPECT_FALSE(writer.endObject());
  EXPECT_FALSE(writer.key("list"));
  EXPECT_FALSE(writer.beginArray());
  EXPECT_FALSE(writer.beginObject());
  EXPECT_FALSE(writer.endObject());
  EXPECT_FALSE(writer.beginArray());
  EXPECT_FALSE(writer.endArray());
  EXPECT_FALSE(writer.endArray());
  EXPECT_FALSE(writer.endObject());
  // The expected text is split so that DEL and the multibyte characters go through ordinary
  // literals and become real bytes, while the raw pieces keep the JSON escapes as written.
  EXPECT_EQ(out, R"({"url":"https:\/\/a.example\/p?q=1","text":"\"q\" \\ \b\f\n\r\t \u0001\u001f)"
                 "\x7f caf\u00e9 \u2028 \U0001F600\","
                 R"("zero":"a\u0000b","numbers":[0,-1,9223372036854775807,-9223372036854775808],)"
                 R"("empty":{},"list":[{},[]]})");
}

TEST(FoundationJsonWriter, FailsOnTextThatIsNotUtf8AndOnCallsOutOfPlace) {
  struct Case {
    const char* name;
    std::function<JsonWriter::Failure(JsonWriter&)> calls;
  };
  const Case cases[] = {
      {"ill-formed text", [](JsonWriter& w) { return w.string("\xC3\x28"); }},
      {"a lone surrogate", [](JsonWriter& w) { return w.string("\xED\xA0\x80"); }},
      {"ill-formed name",
       [](JsonWriter& w) {
         w.beginObject();
         return w.key("\xFF");
       }},
      {"a value without a name",
       [](JsonWriter& w) {
         w.beginObject();
         return w.integer(1);
       }},
      {"a name in an array",
       [](JsonWriter& w) {
         w.beginArray();
         return w.key("a");
       }},
      {"a close without an open", [](JsonWriter& w) { return w.endObject(); }},
      {"a mismatched close",
       [](JsonWriter& w) {
         w.beginArray();
         return w.endObject();
       }},
      {"a second top-level value",
       [](JsonWriter& w) {
         w.integer(1);
         return w.integer(2);
       }},
  };
  for (const auto& c : cases) {
    std::string out;
    FoundationJsonWriter writer(out);
    // Each case gets a fresh writer, and only the last call's failure is examined; the earlier
    // calls set up the state that makes it out of place.
    auto failure = c.calls(writer);
    ASSERT_TRUE(failure) << c.name;
    // Every kind of failure carries the same error domain.
    EXPECT_EQ(failure->domain, "NSCocoaErrorDomain") << c.name;
  }
}

TEST(FoundationJsonWriter, EscapesAByteWhereverItStandsInAText) {
  // Each special byte is placed after 0 to 17 'a's and before runs of 'b's of several lengths, so
  // it lands at every offset of a word and near the end of the text.
  const std::pair<std::string, std::string> escaped[] = {
      {"\"", "\\\""},      {"\\", "\\\\"},           {"/", "\\/"},     {"\n", "\\n"}, {"\x01", "\\u0001"},
      {"\x1f", "\\u001f"}, {"\xC3\xA9", "\xC3\xA9"}, {"\x7f", "\x7f"},
  };
  for (const auto& [raw, written] : escaped) {
    for (size_t before = 0; before < 18; ++before) {
      for (size_t after : {size_t{0}, size_t{1}, size_t{7}, size_t{9}}) {
        std::string out;
        FoundationJsonWriter writer(out);
        ASSERT_FALSE(writer.string(std::string(before, 'a') + raw + std::string(after, 'b')));
        EXPECT_EQ(out, "\"" + std::string(before, 'a') + written + std::string(after, 'b') + "\"")
            << before << " " << after;
      }
    }
  }
}

// Byte by byte, the escaping the writer must match however it scans.
std::string escapedByteByByte(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '/': out += "\\/"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char code[7];
          // Since c is below 0x20, four hex digits suffice, and seven bytes hold the backslash,
          // the u, the digits and the NUL.
          std::snprintf(code, sizeof code, "\\u%04x", c);
          out += code;
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

TEST(FoundationJsonWriter, EscapesAsAByteByByteEscaperDoesAtEveryPlaceOfAWord) {
  std::vector<std::string> texts;
  // Every ASCII byte alone, and next to a byte that is escaped too, at every place of two words.
  for (int c = 0; c < 0x80; ++c) {
    for (size_t before = 0; before < 17; ++before) {
      for (size_t after : {size_t{0}, size_t{3}, size_t{8}}) {
        texts.push_back(std::string(before, 'a') + static_cast<char>(c) + std::string(after, 'b'));
        // The quote that follows puts a second escaped byte right next to the first.
        texts.push_back(std::string(before, 'a') + static_cast<char>(c) + "\"" + std::string(after, 'b'));
      }
    }
  }
  // Characters of two to four bytes across a word's end.
  for (std::string character : {"\u00e9", "\u20ac", "\U0001F600"}) {
    // Leading slashes shift each multibyte character across every offset, with escaped bytes on
    // both sides of it.
    for (size_t before = 0; before < 9; ++before) texts.push_back(std::string(before, '/') + character + "\"\n");
  }
  // Dense runs of escapes: a quote every few bytes, as in JSON bodies.
  std::uint32_t seed = 1;
  const std::string alphabet = "\"\\/:,{}[]09az \n\t\x01\x1f\x7f";
  for (size_t length = 0; length < 200; ++length) {
    std::string text;
    for (size_t i = 0; i < length; ++i) {
      // A fixed-seed linear congruential generator makes the 200 texts the same on every run; bits
      // from 16 upward pick each character.
      seed = seed * 1103515245 + 12345;
      text += alphabet[(seed >> 16) % alphabet.size()];
    }
    texts.push_back(text);
  }
  for (const auto& text : texts) {
    std::string out;
    FoundationJsonWriter writer(out);
    ASSERT_FALSE(writer.string(text));
    // The failure message prints the text with escapes so that control bytes stay visible.
    ASSERT_EQ(out, escapedByteByByte(text)) << testing::PrintToString(text);
  }
  // A lone byte above ASCII is no character, wherever it stands.
  for (int c = 0x80; c < 0x100; ++c) {
    for (size_t before = 0; before < 17; ++before) {
      std::string out;
      FoundationJsonWriter writer(out);
      // The quotes before it make the writer escape first, so the bad byte must still be caught
      // right after an escape at each offset.
      EXPECT_TRUE(writer.string(std::string(before, '"') + static_cast<char>(c))) << c << " " << before;
    }
  }
}

// A document of many chunks: texts with every kind of byte the writer escapes.
void writeLongDocument(JsonWriter& writer, int entries) {
  // Results of the calls are ignored here; callers compare the whole output instead.
  writer.beginArray();
  for (int i = 0; i < entries; ++i) {
    writer.beginObject();
    writer.key("url");
    writer.string("https://a.example/" + std::to_string(i) + " \"caf\u00e9\"\n\x01 \U0001F600");
    writer.key("n");
    writer.integer(-i);
    writer.endObject();
  }
  writer.endArray();
}

TEST(FoundationJsonWriter, StreamsIntoAFileTheBytesItWritesInMemory) {
  test_support::TemporaryDevice device;
  std::string inMemory;
  FoundationJsonWriter memoryWriter(inMemory);
  writeLongDocument(memoryWriter, 20000);
  // The document must span more than three chunks so that the file path writes several full chunks
  // before the final flush.
  ASSERT_GT(inMemory.size(), 3 * AtomicFileWriter::chunkSize);

  auto file = AtomicFileWriter::create(device.path(), "doc");
  ASSERT_TRUE(file);
  FoundationJsonWriter fileWriter(*file);
  writeLongDocument(fileWriter, 20000);
  // flush writes what is still buffered, and commit must then put at the given path exactly the
  // bytes the string got.
  EXPECT_FALSE(fileWriter.flush());
  ASSERT_TRUE(file->commit(device.path() / "doc.json"));
  std::ifstream in(device.path() / "doc.json", std::ios::binary);
  EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()) == inMemory);
}

TEST(FoundationJsonWriter, AFileThatFillsPartWayFailsThatCallAndEveryLaterOne) {
  test_support::TemporaryDevice device;
  auto file = AtomicFileWriter::create(device.path(), "doc");
  ASSERT_TRUE(file);
  FoundationJsonWriter writer(*file);
  // The size cap lies below one chunk, so the file can take only part of the first chunk.
  test_support::FileSizeLimit limit(AtomicFileWriter::chunkSize / 2);
  EXPECT_FALSE(writer.beginArray());
  JsonWriter::Failure failure;
  int calls = 0;
  // Strings are written until one fails; the call cap keeps the loop finite if none ever does.
  while (!failure && calls < 1000000) {
    failure = writer.string(std::string(1000, 'x'));
    ++calls;
  }
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->code, 512);
  // After the failure every later call fails too, including flush. Commit also fails and leaves
  // the device directory empty.
  EXPECT_TRUE(writer.string("x"));
  EXPECT_TRUE(writer.endArray());
  EXPECT_TRUE(writer.flush());
  EXPECT_FALSE(file->commit(device.path() / "doc.json"));
  EXPECT_TRUE(std::filesystem::is_empty(device.path()));
}

}  // namespace
}  // namespace foundation
