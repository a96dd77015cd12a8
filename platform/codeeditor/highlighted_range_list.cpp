/*
 * Holds highlighted ranges as parallel arrays of ranges and ids, plus a run-length list of looks
 * keyed by each run's first index. Ids stay packed as 16 bytes while every one is an upper-case
 * UUID, and become text for good at the first that is not. retain compacts the entries in place
 * through moveEntry, and truncate installs the look list that retain built.
 */
#include "platform/codeeditor/highlighted_range_list.h"

#include <algorithm>
#include <optional>

namespace codeeditor {

namespace {

constexpr std::size_t kUuidLength = 36;
constexpr char kHexDigits[] = "0123456789ABCDEF";

bool isHyphenAt(std::size_t position) { return position == 8 || position == 13 || position == 18 || position == 23; }

// The 16 bytes of an id in the platform's UUID form (upper-case digits), so
// that writing them back gives the same text; none for any other id.
std::optional<std::array<std::uint8_t, 16>> packedUuid(std::string_view id) {
  if (id.size() != kUuidLength) return std::nullopt;
  std::array<std::uint8_t, 16> bytes{};
  std::size_t nibble = 0;
  for (std::size_t position = 0; position < kUuidLength; ++position) {
    char c = id[position];
    if (isHyphenAt(position)) {
      if (c != '-') return std::nullopt;
      continue;
    }
    int value = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (value < 0) return std::nullopt;
    // Even nibbles fill a byte's high half and odd ones its low half, so "A3" packs to 0xA3.
    bytes[nibble / 2] = static_cast<std::uint8_t>(bytes[nibble / 2] | (nibble % 2 ? value : value << 4));
    ++nibble;
  }
  return bytes;
}

std::string uuidText(const std::array<std::uint8_t, 16>& bytes) {
  std::string text;
  text.reserve(kUuidLength);
  for (std::size_t byte = 0; byte < bytes.size(); ++byte) {
    // Hyphens go in when the text reaches lengths 8, 13, 18 and 23, rebuilding the 36-character
    // form from 32 digits.
    if (isHyphenAt(text.size())) text += '-';
    text += kHexDigits[bytes[byte] >> 4];
    text += kHexDigits[bytes[byte] & 0xF];
  }
  return text;
}

}  // namespace

HighlightedRangeList::HighlightedRangeList(std::initializer_list<HighlightedRange> ranges) {
  reserve(ranges.size());
  for (const auto& range : ranges) push_back(range);
}

HighlightedRangeList::HighlightedRangeList(const std::vector<HighlightedRange>& ranges) {
  reserve(ranges.size());
  for (const auto& range : ranges) push_back(range);
}

void HighlightedRangeList::reserve(std::size_t count) {
  ranges_.reserve(count);
  if (idsAreText_) {
    texts_.reserve(count);
  } else {
    uuids_.reserve(count);
  }
}

void HighlightedRangeList::push_back(std::string_view id, Utf16Range range, const Look& look) {
  // addLook must run before ranges_ grows, because it records ranges_.size() as the new entry's
  // index.
  addId(id);
  addLook(look);
  ranges_.push_back(range);
}

void HighlightedRangeList::addId(std::string_view id) {
  if (!idsAreText_) {
    if (auto packed = packedUuid(id)) {
      uuids_.push_back(*packed);
      return;
    }
    unpackIds();
  }
  texts_.emplace_back(id);
}

void HighlightedRangeList::unpackIds() {
  // Makes room for every converted id plus the one about to be added, and at least what reserve
  // asked for the ranges.
  texts_.reserve(std::max(ranges_.capacity(), uuids_.size() + 1));
  for (const auto& uuid : uuids_) texts_.push_back(uuidText(uuid));
  uuids_ = {};
  idsAreText_ = true;
}

void HighlightedRangeList::addLook(const Look& look) {
  // A new run starts only when the look differs from the last one, so many neighbouring results in
  // one colour keep a single Look.
  if (looks_.empty() || !(looks_.back().look == look)) looks_.push_back({ranges_.size(), look});
}

void HighlightedRangeList::moveEntry(std::size_t from, std::size_t to, Utf16Range range,
                                     std::vector<LookRun>& looks) {
  // look(from) still reads the unchanged looks_, since retain installs the rebuilt list only in
  // truncate.
  const Look& shared = look(from);
  if (looks.empty() || !(looks.back().look == shared)) looks.push_back({to, shared});
  ranges_[to] = range;
  // to never exceeds from, so writing entry to never overwrites an entry retain has yet to read.
  if (from == to) return;
  if (idsAreText_) {
    texts_[to] = std::move(texts_[from]);
  } else {
    uuids_[to] = uuids_[from];
  }
}

void HighlightedRangeList::truncate(std::size_t count, std::vector<LookRun> looks) {
  ranges_.resize(count);
  if (idsAreText_) {
    texts_.resize(count);
  } else {
    uuids_.resize(count);
  }
  looks_ = std::move(looks);
}

std::string HighlightedRangeList::id(std::size_t index) const {
  return idsAreText_ ? texts_[index] : uuidText(uuids_[index]);
}

const HighlightedRangeList::Look& HighlightedRangeList::look(std::size_t index) const {
  // The last run that starts at or before the index.
  auto run = std::upper_bound(looks_.begin(), looks_.end(), index,
                              [](std::size_t at, const LookRun& candidate) { return at < candidate.first; });
  return std::prev(run)->look;
}

HighlightedRange HighlightedRangeList::operator[](std::size_t index) const {
  const Look& shared = look(index);
  return {id(index), ranges_[index], shared.color, shared.cornerRadius};
}

bool HighlightedRangeList::operator==(const HighlightedRangeList& other) const {
  // Entries are compared as rebuilt ranges, so a list with packed ids equals one holding the same
  // ids as text.
  if (size() != other.size()) return false;
  for (std::size_t index = 0; index < size(); ++index) {
    if (!((*this)[index] == other[index])) return false;
  }
  return true;
}

}  // namespace codeeditor
