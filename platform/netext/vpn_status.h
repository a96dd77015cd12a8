#pragma once

namespace netext {

// A tunnel connection's status, with the platform's values.
enum class VPNStatus : int {
  invalid = 0,
  disconnected = 1,
  connecting = 2,
  connected = 3,
  reasserting = 4,
  disconnecting = 5,
};

// Posted with the connection whose status changed as the object.
inline constexpr const char* VPNStatusDidChangeNotification = "NEVPNStatusDidChangeNotification";

inline constexpr const char* VPNErrorDomain = "NEVPNErrorDomain";
enum class VPNErrorCode : long {
  configurationInvalid = 1,
  configurationReadWriteFailed = 5,
};

}  // namespace netext
