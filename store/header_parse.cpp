#include "store/header_parse.h"

#include <cstdint>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>
#include <unordered_map>

#include "platform/foundation/utf8_text.h"
#include "platform/foundation/word_scan.h"

namespace store {
namespace {

using Json = nlohmann::json;

// Gathers members into a header list: each name once, a repeated one keeping
// its place and taking the later value.
class HeaderListBuilder {
 public:
  explicit HeaderListBuilder(HeaderList& headers) : headers_(headers) {}

  void add(std::string name, std::string value) {
    // A long object must not make the duplicate check quadratic.
    constexpr size_t linearLimit = 32;
    if (headers_.size() < linearLimit) {
      for (auto& [existingName, existing] : headers_) {
        if (existingName == name) {
          existing = std::move(value);
          return;
        }
      }
    } else {
      if (index_.empty()) {
        for (size_t i = 0; i < headers_.size(); ++i) index_.emplace(headers_[i].first, i);
      }
      auto [it, inserted] = index_.emplace(name, headers_.size());
      if (!inserted) {
        headers_[it->second].second = std::move(value);
        return;
      }
    }
    headers_.emplace_back(std::move(name), std::move(value));
  }

 private:
  HeaderList& headers_;
  std::unordered_map<std::string, size_t> index_;
};

// What a two-byte escape stands for; none for any other escape, which only the
// general parser reads (and, for "\u", checks).
std::optional<char> shortEscape(char letter) {
  switch (letter) {
    case '"': return '"';
    case '\\': return '\\';
    case '/': return '/';
    case 'b': return '\b';
    case 'f': return '\f';
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    default: return std::nullopt;
  }
}

// Reads a flat object of texts; see readFlatHeaderMembers.
class FlatObjectReader {
 public:
  FlatObjectReader(std::string_view text, std::string& unescaped) : text_(text), unescaped_(unescaped) {
    // Unescaped texts are never longer than their stored form, so the views
    // into this buffer stay valid while it fills.
    unescaped_.clear();
    unescaped_.reserve(text.size());
  }

  bool read(std::vector<HeaderView>& members) {
    members.clear();
    if (!consume('{')) return false;
    if (!consume('}')) {
      do {
        auto name = string();
        if (!name || !consume(':')) return false;
        auto value = string();
        if (!value) return false;
        members.emplace_back(*name, *value);
      } while (consume(','));
      if (!consume('}')) return false;
    }
    skipSpace();
    return at_ == text_.size();
  }

 private:
  void skipSpace() {
    while (at_ < text_.size() &&
           (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r')) {
      ++at_;
    }
  }
  bool consume(char c) {
    skipSpace();
    if (at_ == text_.size() || text_[at_] != c) return false;
    ++at_;
    return true;
  }
  // A string without control characters, of well-formed UTF-8, whose escapes
  // are all two-byte ones: a view into the text when it has none, else into
  // the unescaped buffer. Plain ASCII goes eight bytes at a time.
  std::optional<std::string_view> string() {
    if (!consume('"')) return std::nullopt;
    const size_t start = at_;
    size_t runStart = start;                          // the stored bytes not yet unescaped
    size_t unescapedStart = std::string_view::npos;  // where this text begins in the buffer, once it has an escape
    bool ascii = true;
    for (;;) {
      if (text_.size() - at_ >= 8) {
        std::uint64_t marks = mayEndOrSpoil(foundation::word_scan::load(text_.data() + at_));
        if (!marks) {
          at_ += 8;
          continue;
        }
        at_ += foundation::word_scan::firstMarked(marks);
      }
      if (at_ == text_.size()) return std::nullopt;
      auto byte = static_cast<unsigned char>(text_[at_]);
      if (byte == '"') break;
      if (byte < 0x20) return std::nullopt;
      if (byte == '\\') {
        auto unescaped = at_ + 1 < text_.size() ? shortEscape(text_[at_ + 1]) : std::nullopt;
        if (!unescaped) return std::nullopt;
        if (unescapedStart == std::string_view::npos) unescapedStart = unescaped_.size();
        unescaped_.append(text_, runStart, at_ - runStart);
        unescaped_ += *unescaped;
        at_ += 2;
        runStart = at_;
        continue;
      }
      ascii = ascii && byte < 0x80;
      ++at_;
    }
    // Escapes stand for ASCII, so the stored form is UTF-8 exactly when the text is.
    std::string_view stored = text_.substr(start, at_ - start);
    if (!ascii && !foundation::isWellFormedUtf8(stored)) return std::nullopt;
    ++at_;
    if (unescapedStart == std::string_view::npos) return stored;
    unescaped_.append(text_, runStart, at_ - 1 - runStart);
    return std::string_view(unescaped_).substr(unescapedStart);
  }
  // Marks the bytes that end a text or need a closer look: '"', '\\', control
  // characters and bytes above ASCII.
  static std::uint64_t mayEndOrSpoil(std::uint64_t word) {
    using namespace foundation::word_scan;
    return bytesAboveAscii(word) | bytesBelow0x20(word) | bytesEqual(word, '"') | bytesEqual(word, '\\');
  }

  std::string_view text_;
  std::string& unescaped_;
  size_t at_ = 0;
};

// Collects the members of a top-level object of texts while the parser checks
// the whole text, so that a syntax error anywhere is still reported.
class HeaderCollector {
 public:
  explicit HeaderCollector(HeaderListBuilder& builder) : builder_(builder) {}

  bool objectOfTexts = true;
  std::optional<std::string> failure;

  bool null() { return scalar(); }
  bool boolean(bool) { return scalar(); }
  bool number_integer(Json::number_integer_t) { return scalar(); }
  bool number_unsigned(Json::number_unsigned_t) { return scalar(); }
  bool number_float(Json::number_float_t, const Json::string_t&) { return scalar(); }
  bool binary(Json::binary_t&) { return scalar(); }
  bool string(Json::string_t& value) {
    if (depth_ == 0) return topLevelScalar();
    if (depth_ == 1 && objectOfTexts) add(std::move(value));
    return true;
  }
  bool start_object(std::size_t) {
    if (depth_ >= 1) objectOfTexts = false;
    ++depth_;
    return true;
  }
  bool key(Json::string_t& name) {
    if (depth_ == 1) pendingName_ = std::move(name);
    return true;
  }
  bool end_object() { return --depth_, true; }
  bool start_array(std::size_t) {
    objectOfTexts = false;
    ++depth_;
    return true;
  }
  bool end_array() { return --depth_, true; }
  // The parser's message quotes the text it stopped in, which may be a
  // header's credentials; the printed line keeps only where and why.
  bool parse_error(std::size_t, const std::string& lastToken, const nlohmann::detail::exception& error) {
    std::string description = error.what();
    const std::string quoted = "; last read: '" + lastToken + "'";
    if (auto at = description.find(quoted); at != std::string::npos) description.erase(at, quoted.size());
    failure = std::move(description);
    return false;
  }

 private:
  bool scalar() {
    if (depth_ == 0) return topLevelScalar();
    if (depth_ == 1) objectOfTexts = false;
    return true;
  }
  // The platform's parser reads only objects and arrays at the top level.
  bool topLevelScalar() {
    failure = "The JSON text does not start with an array or an object.";
    return false;
  }
  void add(std::string value) { builder_.add(std::move(pendingName_), std::move(value)); }

  int depth_ = 0;
  std::string pendingName_;
  HeaderListBuilder& builder_;
};

}  // namespace

bool readFlatHeaderMembers(std::string_view text, std::vector<HeaderView>& members, std::string& unescaped) {
  return FlatObjectReader(text, unescaped).read(members);
}

HeaderList parseHeaderDictionary(std::string_view text) {
  HeaderList headers;
  HeaderListBuilder builder(headers);
  std::vector<HeaderView> members;
  std::string unescaped;
  if (readFlatHeaderMembers(text, members, unescaped)) {
    headers.reserve(members.size());
    for (const auto& [name, value] : members) builder.add(std::string(name), std::string(value));
    return headers;
  }
  HeaderCollector collector(builder);
  Json::sax_parse(text, &collector);
  if (collector.failure) {
    std::printf("Failed to parse headers: %s\n", collector.failure->c_str());
    return {};
  }
  if (!collector.objectOfTexts) return {};
  return headers;
}

}  // namespace store
