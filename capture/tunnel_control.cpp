#include "capture/tunnel_control.h"

#include <iostream>
#include <variant>

#include "build_settings.h"
#include "capture/pending_tunnel_call.h"
#include "store/database.h"

namespace capture {

using netext::VPNStatus;

namespace {
constexpr const char* profileName = "Bramblecourt";
}  // namespace

void configureTunnelManager(netext::TunnelProviderManager& manager) {
  manager.setLocalizedDescription(profileName);
  netext::TunnelProviderProtocol protocol;
  protocol.providerBundleIdentifier = build_settings::tunnelProviderBundleIdentifier;
  protocol.serverAddress = profileName;
  protocol.disconnectOnSleep = false;
  protocol.providerConfiguration = nlohmann::json::object_t{};
  manager.setOnDemandEnabled(true);
  manager.setOnDemandRules({netext::OnDemandRuleConnect()});
  manager.setProtocolConfiguration(std::move(protocol));
  manager.setEnabled(true);
}

void startOrStopTunnel(std::shared_ptr<netext::TunnelProviderManager> manager, host::PromiseResolveBlock resolve,
                       host::PromiseRejectBlock reject) {
  auto call = std::make_shared<PendingTunnelCall>(manager, std::move(resolve), std::move(reject));
  // Observe first, so that no change after the request below is missed.
  call->observeStatus();
  auto& connection = *manager->connection();
  VPNStatus status = connection.status();

  if (!manager->isEnabled() && status == VPNStatus::connected) {
    connection.stopVPNTunnel();
    return;
  }
  if (manager->isEnabled() && status == VPNStatus::disconnected) {
    // Only the schema matters here: the connection closes as soon as it is open.
    bool opened = !std::holds_alternative<foundation::Error>(store::openDatabase());
    if (!opened) {
      call->reject(std::nullopt);
      return;
    }
    std::optional<foundation::Error> error;
    if (!connection.startVPNTunnelAndReturnError(error)) {
      std::cout << "EnableVPN failed: " << (error ? error->description() : std::string()) << std::endl;
      call->reject(std::move(error));
      return;
    }
    // Marked after the request: until then a disconnected tunnel is where it started.
    call->startWasRequested();
    return;
  }
  call->resolve();
}

}  // namespace capture
