/*
 * Checks TextStorage against a plain std::string model: conversion between byte and UTF-16
 * offsets, row/column points, the reader exposed through input(), and replace(). Helpers recompute
 * every expected value by brute force from the model. A seeded run of 600 random replacements then
 * compares storage and model after every step.
 */
#include "platform/codeeditor/text_storage.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace codeeditor {
namespace {

// The UTF-16 offset of every character boundary of a UTF-8 text, by brute force.
std::uint32_t utf16Of(const std::string& text, std::uint32_t byte) { return summarize(text.substr(0, byte)).utf16; }

// Row is the count of line breaks before `byte`, and column is the bytes since the last one. For
// example, "ab\ncd" at 4 gives rfind 2, so row 1 and column 4-2-1 = 1.
TSPoint pointOf(const std::string& text, std::uint32_t byte) {
  auto before = text.substr(0, byte);
  auto lastBreak = before.rfind('\n');
  auto row = static_cast<std::uint32_t>(std::count(before.begin(), before.end(), '\n'));
  auto column = static_cast<std::uint32_t>(lastBreak == std::string::npos ? byte : byte - lastBreak - 1);
  return {row, column};
}

// Asks for the bytes at the count already gathered, with an empty point. It stops on the first
// zero-length read, so the chunks must join to the whole text and the reader must report zero at
// the end.
std::string readThroughInput(const TextStorage& storage) {
  TSInput input = storage.input();
  std::string out;
  for (;;) {
    std::uint32_t length = 0;
    const char* bytes = input.read(input.payload, static_cast<std::uint32_t>(out.size()), {}, &length);
    if (length == 0) return out;
    out.append(bytes, length);
  }
}

void expectSame(const TextStorage& storage, const std::string& model) {
  ASSERT_EQ(storage.string(), model);
  ASSERT_EQ(storage.byteLength(), model.size());
  ASSERT_EQ(storage.length().value, summarize(model).utf16);
  ASSERT_EQ(readThroughInput(storage), model);
}

TEST(TextStorage, ConvertsBetweenUnits) {
  // a, é (2 bytes), 😀 (4 bytes, a surrogate pair), line break, b
  const std::string text = "a\xC3\xA9\xF0\x9F\x98\x80\nb";
  TextStorage storage(text);
  struct Case {
    std::uint32_t utf16;
    std::uint32_t byte;
  };
  // An offset inside the surrogate pair belongs to the pair's character.
  for (const Case& c :
       {Case{0, 0}, Case{1, 1}, Case{2, 3}, Case{3, 3}, Case{4, 7}, Case{5, 8}, Case{6, 9}, Case{99, 9}}) {
    EXPECT_EQ(storage.byteOffset({c.utf16}).value, c.byte) << c.utf16;
  }
  EXPECT_EQ(storage.utf16Offset({3}).value, 2u);
  EXPECT_EQ(storage.utf16Offset({7}).value, 4u);
  EXPECT_EQ(storage.utf16Offset({99}).value, 6u);
  EXPECT_EQ(storage.point({8}).row, 1u);
  EXPECT_EQ(storage.point({8}).column, 0u);
  // The column of the line break is 7 because it counts bytes, not UTF-16 units (which would give
  // 4).
  EXPECT_EQ(storage.point({7}).column, 7u);
  EXPECT_EQ(storage.summary().newlines, 1u);
}

TEST(TextStorage, RandomEditsMatchAPlainString) {
  std::mt19937 random(7);
  const std::vector<std::string> pieces = {
      "a", "\n", "\xC3\xA9", "\xF0\x9F\x98\x80", "{\"k\": 1}\n", std::string(3000, 'x')};
  std::string model = "start\n";
  TextStorage storage(model);
  auto boundary = [&](std::uint32_t byte) {
    while (byte > 0 && byte < model.size() && (static_cast<unsigned char>(model[byte]) & 0xC0) == 0x80) --byte;
    return byte;
  };
  for (int step = 0; step < 600; ++step) {
    auto from = boundary(static_cast<std::uint32_t>(random() % (model.size() + 1)));
    auto to = boundary(std::min<std::uint32_t>(static_cast<std::uint32_t>(model.size()), from + random() % 40));
    to = std::max(to, from);
    // Every third step only deletes. The other steps insert one piece, from one byte up to the
    // 3000-byte run.
    std::string inserted = step % 3 == 0 ? "" : pieces[random() % pieces.size()];
    model.replace(from, to - from, inserted);
    storage.replace({from}, {to}, inserted);
    // The full comparison runs every 50 steps. The single-probe checks below run on every step.
    if (step % 50 == 0) {
      expectSame(storage, model);
    }
    auto probe = boundary(static_cast<std::uint32_t>(random() % (model.size() + 1)));
    ASSERT_EQ(storage.utf16Offset({probe}).value, utf16Of(model, probe));
    ASSERT_EQ(storage.byteOffset({utf16Of(model, probe)}).value, probe);
    TSPoint point = storage.point({probe});
    TSPoint expected = pointOf(model, probe);
    ASSERT_EQ(point.row, expected.row);
    ASSERT_EQ(point.column, expected.column);
    std::string buffer;
    auto end = std::min<std::uint32_t>(static_cast<std::uint32_t>(model.size()), probe + 5000);
    ASSERT_EQ(storage.bytes(probe, end, buffer), model.substr(probe, end - probe));
  }
  expectSame(storage, model);
  // After clearing, the text is empty, yet replacing bytes 5 to 9 is expected to yield "again":
  // offsets past the end insert at the end.
  storage.replace({0}, {storage.byteLength()}, "");
  expectSame(storage, "");
  storage.replace({5}, {9}, "again");
  expectSame(storage, "again");
}

}  // namespace
}  // namespace codeeditor
