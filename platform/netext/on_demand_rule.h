#pragma once

namespace netext {

enum class OnDemandRuleAction { connect };

// An on-demand rule that brings the tunnel up whenever it matches; with its
// default settings it matches every network.
class OnDemandRuleConnect {
 public:
  OnDemandRuleAction action() const { return OnDemandRuleAction::connect; }
  bool operator==(const OnDemandRuleConnect&) const = default;
};

}  // namespace netext
