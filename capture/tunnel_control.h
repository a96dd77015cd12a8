#pragma once

#include <memory>

#include "platform/host/promise.h"
#include "platform/netext/tunnel_provider_manager.h"

namespace capture {

// Writes the app's tunnel profile onto `manager` in memory; saves nothing.
void configureTunnelManager(netext::TunnelProviderManager& manager);

// Brings the tunnel of `manager` in line with its enabled flag: stops a
// connected tunnel of a disabled profile, starts a disconnected tunnel of an
// enabled one (after opening and closing the shared database, so that the
// extension finds the current schema), and otherwise does nothing. Settles the
// call once the tunnel is connected or disconnected, or at once when there is
// nothing to wait for or the start cannot be made.
void startOrStopTunnel(std::shared_ptr<netext::TunnelProviderManager> manager, host::PromiseResolveBlock resolve,
                       host::PromiseRejectBlock reject);

}  // namespace capture
