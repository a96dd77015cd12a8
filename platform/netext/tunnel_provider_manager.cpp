/*
 * Stores tunnel managers as JSON objects in the saved-profiles list and rebuilds them from it,
 * doing each load and save on the serial layer queue. SavedProfileForm maps between a manager's
 * private fields and its JSON form. Loading reads each stored object into a fresh manager and ties
 * its connection to the profile's tunnel. Saving reads the whole list, replaces or appends this
 * manager's entry and writes the list back; only then does a new manager gain its identifier.
 */
#include "platform/netext/tunnel_provider_manager.h"

#include <algorithm>

#include "platform/foundation/simulated_device.h"
#include "platform/foundation/uuid.h"
#include "platform/netext/simulated_tunnels.h"
#include "platform/netext/vpn_preferences.h"

namespace netext {

using nlohmann::json;

// What a profile looks like in the preferences file. Members that are missing
// or of another type read as the defaults of a new manager.
struct SavedProfileForm {
  static json from(const TunnelProviderManager& manager) {
    // Every key is written, with null for absent optionals, so a saved profile always has the same
    // shape.
    json profile = {
        {"identifier", manager.identifier_},
        {"enabled", manager.enabled_},
        {"onDemandEnabled", manager.onDemandEnabled_},
        {"onDemandRules", json::array()},
        {"localizedDescription", nullptr},
        {"protocolConfiguration", nullptr},
    };
    for (const auto& rule : manager.onDemandRules_) {
      // Only connect rules exist, so each rule is stored as one object holding its action.
      if (rule.action() == OnDemandRuleAction::connect) profile["onDemandRules"].push_back({{"action", "connect"}});
    }
    if (manager.localizedDescription_) profile["localizedDescription"] = *manager.localizedDescription_;
    if (const auto& protocol = manager.protocolConfiguration_) {
      json form = {{"providerBundleIdentifier", nullptr},
                   {"serverAddress", nullptr},
                   {"disconnectOnSleep", protocol->disconnectOnSleep},
                   {"providerConfiguration", nullptr}};
      if (protocol->providerBundleIdentifier) form["providerBundleIdentifier"] = *protocol->providerBundleIdentifier;
      if (protocol->serverAddress) form["serverAddress"] = *protocol->serverAddress;
      if (protocol->providerConfiguration) form["providerConfiguration"] = *protocol->providerConfiguration;
      profile["protocolConfiguration"] = std::move(form);
    }
    return profile;
  }

  static std::shared_ptr<TunnelProviderManager> read(const json& profile) {
    auto manager = TunnelProviderManager::make();
    // A non-object yields a blank manager with an empty identifier, which loading then skips.
    if (!profile.is_object()) return manager;
    manager->identifier_ = text(profile, "identifier").value_or("");
    manager->enabled_ = flag(profile, "enabled");
    manager->onDemandEnabled_ = flag(profile, "onDemandEnabled");
    if (auto rules = profile.find("onDemandRules"); rules != profile.end() && rules->is_array()) {
      for (const auto& rule : *rules) {
        // Rules with any other action, or that are not objects, are dropped rather than failing
        // the load.
        if (rule.is_object() && text(rule, "action") == "connect") manager->onDemandRules_.emplace_back();
      }
    }
    manager->localizedDescription_ = text(profile, "localizedDescription");
    if (auto form = profile.find("protocolConfiguration"); form != profile.end() && form->is_object()) {
      TunnelProviderProtocol protocol;
      protocol.providerBundleIdentifier = text(*form, "providerBundleIdentifier");
      protocol.serverAddress = text(*form, "serverAddress");
      protocol.disconnectOnSleep = flag(*form, "disconnectOnSleep");
      // A null or non-object configuration stays absent, so a saved null reads back as none.
      if (auto configuration = form->find("providerConfiguration");
          configuration != form->end() && configuration->is_object()) {
        protocol.providerConfiguration = configuration->get<json::object_t>();
      }
      manager->protocolConfiguration_ = std::move(protocol);
    }
    return manager;
  }

 private:
  // Gives none for a missing key or any non-string value, including null.
  static std::optional<std::string> text(const json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
  }
  // Anything but a stored true, such as a missing key or the string "true", reads as false.
  static bool flag(const json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_boolean() && it->get<bool>();
  }
};

std::shared_ptr<TunnelProviderManager> TunnelProviderManager::make() {
  // MakeKey is private, so outside code comes through here and every manager is owned by a
  // shared_ptr, which shared_from_this in saveToPreferences needs.
  return std::make_shared<TunnelProviderManager>(MakeKey());
}

void TunnelProviderManager::loadAllFromPreferences(LoadCompletion completion) {
  networkExtensionQueue().async([completion = std::move(completion)] {
    // The simulated failure is checked before the file is touched.
    if (foundation::SimulatedDevice::setting<bool>("vpnLoadFails", false)) {
      return completion(std::nullopt, readWriteFailed("The VPN configurations could not be loaded."));
    }
    auto saved = readSavedProfiles();
    if (auto* error = std::get_if<foundation::Error>(&saved)) return completion(std::nullopt, *error);
    Managers managers;
    for (const auto& profile : std::get<json::array_t>(saved)) {
      auto manager = SavedProfileForm::read(profile);
      if (manager->identifier_.empty()) continue;  // not a profile the system could have saved
      // Registers the manager's connection with the shared tunnel, so it receives that profile's
      // status notifications.
      manager->connection_->attachToProfile(manager->identifier_);
      managers.push_back(std::move(manager));
    }
    completion(std::move(managers), std::nullopt);
  });
}

void TunnelProviderManager::saveToPreferences(SaveCompletion completion) {
  // The layer holds the manager until the save is done, as the system does.
  networkExtensionQueue().async([self = shared_from_this(), completion = std::move(completion)] {
    if (foundation::SimulatedDevice::setting<bool>("vpnSaveFails", false)) {
      return completion(readWriteFailed("The VPN configuration could not be saved."));
    }
    auto saved = readSavedProfiles();
    if (auto* error = std::get_if<foundation::Error>(&saved)) return completion(*error);
    auto& profiles = std::get<json::array_t>(saved);
    // A new manager gets a fresh identifier; the empty identifier that from() writes is replaced
    // by it below.
    std::string identifier = self->identifier_.empty() ? foundation::newUUIDString() : self->identifier_;
    auto form = SavedProfileForm::from(*self);
    form["identifier"] = identifier;
    // An existing entry is overwritten in place, so the list keeps the order of first saves.
    auto same = std::find_if(profiles.begin(), profiles.end(), [&](const json& profile) {
      return profile.is_object() && profile.value("identifier", json()) == identifier;
    });
    if (same != profiles.end()) {
      *same = std::move(form);
    } else {
      profiles.push_back(std::move(form));
    }
    if (auto error = writeSavedProfiles(profiles)) return completion(*error);
    // The identifier is adopted only after a successful write: when the write fails the manager
    // stays unsaved and a retry draws a new identifier.
    if (self->identifier_.empty()) {
      self->identifier_ = identifier;
      self->connection_->attachToProfile(identifier);
    }
    completion(std::nullopt);
  });
}

}  // namespace netext
