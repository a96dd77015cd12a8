#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/error.h"
#include "platform/netext/on_demand_rule.h"
#include "platform/netext/tunnel_provider_protocol.h"
#include "platform/netext/vpn_connection.h"

namespace netext {

// A tunnel profile of the app in the system's VPN preferences. Loaded
// managers are copies: changes reach the preferences only when saved.
// Completions run on the layer's queue. device.json: `vpnLoadFails`,
// `vpnSaveFails`.
class TunnelProviderManager : public std::enable_shared_from_this<TunnelProviderManager> {
 public:
  using Managers = std::vector<std::shared_ptr<TunnelProviderManager>>;
  // The saved managers in the order they were first saved, or none with the error.
  using LoadCompletion = std::function<void(std::optional<Managers>, std::optional<foundation::Error>)>;
  using SaveCompletion = std::function<void(std::optional<foundation::Error>)>;

  // A new, unsaved manager.
  static std::shared_ptr<TunnelProviderManager> make();
  static void loadAllFromPreferences(LoadCompletion completion);
  // Saves this manager's settings, adding it to the preferences when new.
  void saveToPreferences(SaveCompletion completion);

  bool isEnabled() const { return enabled_; }
  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isOnDemandEnabled() const { return onDemandEnabled_; }
  void setOnDemandEnabled(bool enabled) { onDemandEnabled_ = enabled; }
  const std::vector<OnDemandRuleConnect>& onDemandRules() const { return onDemandRules_; }
  void setOnDemandRules(std::vector<OnDemandRuleConnect> rules) { onDemandRules_ = std::move(rules); }
  const std::optional<std::string>& localizedDescription() const { return localizedDescription_; }
  void setLocalizedDescription(std::optional<std::string> text) { localizedDescription_ = std::move(text); }
  const std::optional<TunnelProviderProtocol>& protocolConfiguration() const { return protocolConfiguration_; }
  void setProtocolConfiguration(std::optional<TunnelProviderProtocol> protocol) {
    protocolConfiguration_ = std::move(protocol);
  }
  const std::shared_ptr<VPNConnection>& connection() const { return connection_; }

 private:
  // Managers are shared objects: a save holds its manager until it completes.
  struct MakeKey {
    explicit MakeKey() = default;
  };

 public:
  explicit TunnelProviderManager(MakeKey) {}

 private:
  friend struct SavedProfileForm;  // the saved form of a profile

  std::string identifier_;  // empty until first saved
  bool enabled_ = false;
  bool onDemandEnabled_ = false;
  std::vector<OnDemandRuleConnect> onDemandRules_;
  std::optional<std::string> localizedDescription_;
  std::optional<TunnelProviderProtocol> protocolConfiguration_;
  std::shared_ptr<VPNConnection> connection_ = std::make_shared<VPNConnection>();
};

}  // namespace netext
