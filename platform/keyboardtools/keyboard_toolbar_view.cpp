/*
 * Holds the toolbar's groups and turns a tap or a picker choice, addressed by group and item
 * indices, into a tool's action. It also writes the groups into the view's inspection snapshot.
 * Taps and picks find their item through `itemAt`, which checks both indices against the current
 * groups. `inspect` lists picker entries through `pickerEntries`, so the snapshot shows the same
 * order that a pick index refers to.
 */
#include "platform/keyboardtools/keyboard_toolbar_view.h"

#include "platform/uikit/snapshot_json.h"

namespace keyboardtools {

namespace {

// An absent tool becomes JSON null; otherwise the representation variant chooses {"text"} or
// {"symbolName", "pointSize"}.
nlohmann::json toJson(const std::shared_ptr<KeyboardTool>& tool) {
  if (!tool) return nullptr;
  return std::visit(
      [](const auto& representation) -> nlohmann::json {
        using Representation = std::decay_t<decltype(representation)>;
        if constexpr (std::is_same_v<Representation, TextRepresentation>) {
          return {{"text", representation.text}};
        } else {
          return {{"symbolName", representation.symbolName}, {"pointSize", representation.pointSize}};
        }
      },
      tool->displayRepresentation());
}

}  // namespace

void KeyboardToolbarView::setGroups(std::vector<KeyboardToolGroup> groups) {
  groups_ = std::move(groups);
  // Marking layout as needed lets the buttons be rebuilt from the new groups.
  setNeedsLayout();
}

const KeyboardToolGroupItem* KeyboardToolbarView::itemAt(std::size_t group, std::size_t item) const {
  if (group >= groups_.size() || item >= groups_[group].items.size()) return nullptr;
  return &groups_[group].items[item];
}

KeyboardToolbarView::Result KeyboardToolbarView::tapItem(std::size_t group, std::size_t item) {
  const KeyboardToolGroupItem* found = itemAt(group, item);
  // An item with no representative tool counts as missing, and this is checked before the enabled
  // check, so a disabled item with no tool reports noSuchItem.
  if (!found || !found->representativeTool) return Result::noSuchItem;
  if (!found->isEnabled) return Result::disabled;
  // Held here: the tool may replace the groups, and the item with them.
  std::shared_ptr<KeyboardTool> tool = found->representativeTool;
  tool->performAction();
  return Result::performed;
}

KeyboardToolbarView::Result KeyboardToolbarView::pickItem(std::size_t group, std::size_t item, std::size_t index) {
  const KeyboardToolGroupItem* found = itemAt(group, item);
  if (!found) return Result::noSuchItem;
  // The entries are a local vector of shared pointers, so the chosen tool lives on even if its
  // action replaces the groups. Example: the representative tool shown plus two tools gives
  // indices 0 to 2, and index 3 returns noSuchItem.
  auto entries = found->pickerEntries();
  if (index >= entries.size()) return Result::noSuchItem;
  // The index is checked before the enabled flag, so a bad index on a disabled item reports
  // noSuchItem.
  if (!found->isEnabled) return Result::disabled;
  entries[index]->performAction();
  return Result::performed;
}

nlohmann::json KeyboardToolbarView::inspect() const {
  // Starts from the base view's snapshot and adds the "groups" key to it.
  nlohmann::json snapshot = View::inspect();
  auto groups = nlohmann::json::array();
  for (const auto& group : groups_) {
    auto items = nlohmann::json::array();
    for (const auto& item : group.items) {
      auto pickerTools = nlohmann::json::array();
      for (const auto& tool : item.pickerEntries()) pickerTools.push_back(toJson(tool));
      items.push_back({{"style", item.style == KeyboardToolGroupItemStyle::primary ? "primary" : "secondary"},
                       {"representativeTool", toJson(item.representativeTool)},
                       {"contentEdgeInsets", uikit::toJson(item.contentEdgeInsets)},
                       {"isEnabled", item.isEnabled},
                       {"showsRepresentativeToolInPicker", item.showsRepresentativeToolInPicker},
                       {"pickerTools", pickerTools}});
    }
    groups.push_back({{"spacing", group.spacing}, {"items", items}});
  }
  snapshot["groups"] = groups;
  return snapshot;
}

}  // namespace keyboardtools
