#include "store/header_parse.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>
#include <unordered_map>

namespace store {
namespace {

using Json = nlohmann::json;

// Collects the members of a top-level object of texts while the parser checks
// the whole text, so that a syntax error anywhere is still reported.
class HeaderCollector {
 public:
  HeaderList headers;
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
  void add(std::string value) {
    // A long object must not make the duplicate check quadratic.
    constexpr size_t linearLimit = 32;
    if (headers.size() < linearLimit) {
      for (auto& [name, existing] : headers) {
        if (name == pendingName_) {
          existing = std::move(value);
          return;
        }
      }
    } else {
      if (index_.empty()) {
        for (size_t i = 0; i < headers.size(); ++i) index_.emplace(headers[i].first, i);
      }
      auto [it, inserted] = index_.emplace(pendingName_, headers.size());
      if (!inserted) {
        headers[it->second].second = std::move(value);
        return;
      }
    }
    headers.emplace_back(std::move(pendingName_), std::move(value));
  }

  int depth_ = 0;
  std::string pendingName_;
  std::unordered_map<std::string, size_t> index_;
};

}  // namespace

HeaderList parseHeaderDictionary(std::string_view text) {
  HeaderCollector collector;
  Json::sax_parse(text, &collector);
  if (collector.failure) {
    std::printf("Failed to parse headers: %s\n", collector.failure->c_str());
    return {};
  }
  if (!collector.objectOfTexts) return {};
  return std::move(collector.headers);
}

}  // namespace store
