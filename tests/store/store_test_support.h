#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "build_settings.h"
#include "platform/foundation/user_defaults.h"
#include "store/app_group_container.h"

namespace test_support {

// Where openDatabase keeps the store on the current device.
inline std::filesystem::path databaseFile() { return *store::appGroupFilePath("db.sqlite"); }

inline std::optional<foundation::UserDefaults> sharedSuite() {
  return foundation::UserDefaults::initWithSuiteName(build_settings::appGroupIdentifier);
}

inline std::filesystem::path sharedSuiteFile() {
  return std::filesystem::path(std::getenv("BRAMBLECOURT_DEVICE_DIR")) / "Preferences" /
         (std::string(build_settings::appGroupIdentifier) + ".json");
}

// The schema version as stored in the suite's file; none when absent.
inline std::optional<long long> storedSchemaVersion() {
  std::ifstream in(sharedSuiteFile());
  if (!in) return std::nullopt;
  auto values = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
  if (!values.is_object() || !values.contains("schema_version")) return std::nullopt;
  return values["schema_version"].get<long long>();
}

// What `work` printed on standard output.
inline std::string printedBy(const std::function<void()>& work) {
  testing::internal::CaptureStdout();
  work();
  return testing::internal::GetCapturedStdout();
}

}  // namespace test_support
