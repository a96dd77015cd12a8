#pragma once

#include <nlohmann/json.hpp>

namespace uikit {

// Appends `entry` as one line to the file named by BRAMBLECOURT_UI_LOG, if set.
void appendToUiLog(const nlohmann::json& entry);

}  // namespace uikit
