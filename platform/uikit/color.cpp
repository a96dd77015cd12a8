/*
 * Resolves named colours from the bundle's Colors.json, opening and parsing the file again on
 * every lookup. Any name that cannot be read, for whatever reason, gives the caller's fallback,
 * and each such name is reported on standard error only at its first miss.
 */
#include "platform/uikit/color.h"

#include <cstdio>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>

#include "platform/foundation/bundle.h"

namespace uikit {
namespace {

void reportMissingOnce(const std::string& name) {
  static std::mutex mutex;
  static auto& reported = *new std::set<std::string>;  // never destroyed: reached from other queues
  std::lock_guard lock(mutex);
  // insert reports false for a name already in the set, so later misses of it print nothing.
  if (reported.insert(name).second) {
    std::fprintf(stderr, "Colour \"%s\" is missing from the asset catalog; using its fallback\n", name.c_str());
  }
}

// Components in the catalog are 8-bit values; alpha is between 0 and 1.
std::optional<Color> catalogColor(const std::string& name) {
  auto url = foundation::Bundle::mainBundle().URLForResource("Colors", "json");
  if (!url) return std::nullopt;
  std::ifstream in(url->path());
  // With exceptions off a malformed file parses to a discarded value, which is not an object, so a
  // broken catalog acts like a missing one.
  auto catalog = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
  if (!catalog.is_object()) return std::nullopt;
  auto entry = catalog.find(name);
  if (entry == catalog.end() || !entry->is_object()) return std::nullopt;
  auto component = [&](const char* key) -> std::optional<double> {
    auto it = entry->find(key);
    if (it == entry->end() || !it->is_number()) return std::nullopt;
    return it->get<double>();
  };
  auto red = component("red"), green = component("green"), blue = component("blue");
  if (!red || !green || !blue) return std::nullopt;
  // For example {"red": 255, "green": 128, "blue": 0} gives (1.0, about 0.502, 0.0) with alpha 1;
  // alpha is used as given, not divided.
  return Color{*red / 255.0, *green / 255.0, *blue / 255.0, component("alpha").value_or(1.0)};
}

}  // namespace

Color Color::named(const std::string& name, Color fallback) {
  if (auto color = catalogColor(name)) return *color;
  reportMissingOnce(name);
  return fallback;
}

}  // namespace uikit
