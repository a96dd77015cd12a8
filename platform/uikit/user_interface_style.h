/*
 * Defines the three interface styles: unspecified, light and dark.
 */
#pragma once

namespace uikit {

enum class UserInterfaceStyle { unspecified, light, dark };

}  // namespace uikit
