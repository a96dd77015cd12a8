#include "store/header_parse.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>
#include <unordered_map>

#include "store/utf8_text.h"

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

// Stored headers are nearly always a flat object of plain texts (no escapes,
// no control characters). Such a text is read here directly, for speed; the
// parser would give the same list. Anything else, well-formed or not, gives
// none here and is left to the parser.
class PlainObjectReader {
 public:
  explicit PlainObjectReader(std::string_view text) : text_(text) {}

  std::optional<HeaderList> read() {
    HeaderList headers;
    HeaderListBuilder builder(headers);
    if (!consume('{')) return std::nullopt;
    if (!consume('}')) {
      do {
        auto name = plainString();
        if (!name || !consume(':')) return std::nullopt;
        auto value = plainString();
        if (!value) return std::nullopt;
        builder.add(std::string(*name), std::string(*value));
      } while (consume(','));
      if (!consume('}')) return std::nullopt;
    }
    skipSpace();
    if (at_ != text_.size()) return std::nullopt;
    return headers;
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
  // A string whose bytes stand for themselves: no escape, no control
  // character, well-formed UTF-8.
  std::optional<std::string_view> plainString() {
    if (!consume('"')) return std::nullopt;
    size_t end = text_.find('"', at_);
    if (end == std::string_view::npos) return std::nullopt;
    std::string_view content = text_.substr(at_, end - at_);
    bool ascii = true;
    for (char c : content) {
      auto byte = static_cast<unsigned char>(c);
      if (byte < 0x20 || byte == '\\') return std::nullopt;
      ascii = ascii && byte < 0x80;
    }
    if (!ascii && !isWellFormedUtf8(content)) return std::nullopt;
    at_ = end + 1;
    return content;
  }

  std::string_view text_;
  size_t at_ = 0;
};

// Collects the members of a top-level object of texts while the parser checks
// the whole text, so that a syntax error anywhere is still reported.
class HeaderCollector {
 public:
  explicit HeaderCollector(HeaderList& headers) : builder_(headers) {}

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
  HeaderListBuilder builder_;
};

}  // namespace

HeaderList parseHeaderDictionary(std::string_view text) {
  if (auto plain = PlainObjectReader(text).read()) return std::move(*plain);
  HeaderList headers;
  HeaderCollector collector(headers);
  Json::sax_parse(text, &collector);
  if (collector.failure) {
    std::printf("Failed to parse headers: %s\n", collector.failure->c_str());
    return {};
  }
  if (!collector.objectOfTexts) return {};
  return headers;
}

}  // namespace store
