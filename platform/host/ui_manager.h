#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/child_list.h"
#include "platform/foundation/dispatch_queue.h"
#include "platform/host/prop_value.h"
#include "platform/host/shadow_tree.h"
#include "platform/host/view_manager.h"
#include "platform/uikit/view.h"

namespace host {

// The host's UI manager: the registry of views by tag, their root tags and
// components, and the tree of layout nodes beside them. Views are made, set
// and looked up on the main thread; layout nodes are made, set, laid out and
// released on the layout thread, whose queue is also the view-manager queue.
class UIManager : public std::enable_shared_from_this<UIManager> {
 public:
  using Props = std::vector<std::pair<std::string, RawProp>>;  // in the order given
  enum class CreateResult { created, unknownComponent, tagInUse };

  UIManager();
  // Releases the layout nodes on the layout thread and waits for that.
  ~UIManager();
  UIManager(const UIManager&) = delete;
  UIManager& operator=(const UIManager&) = delete;

  // The queue of view-manager methods: the layout thread's.
  const std::shared_ptr<foundation::DispatchQueue>& methodQueue() const { return layoutQueue_; }

  // `manager` must outlive this UI manager's use of it (the bridge keeps both).
  void registerViewManager(const std::string& componentName, ViewManager& manager);
  ViewManager* viewManager(const std::string& componentName) const;
  // {viewProps, layoutProps, events, commands} of the component's own table; null when unknown.
  Value viewManagerConfig(const std::string& componentName) const;

  void registerRootView(std::int64_t rootTag, std::shared_ptr<uikit::View> rootView);
  bool isRootTag(std::int64_t tag) const { return roots_.contains(tag); }

  std::shared_ptr<uikit::View> viewForTag(std::int64_t tag) const;
  // The component name of a placed tag; none for a root or an unknown tag.
  std::optional<std::string> componentForTag(std::int64_t tag) const;
  // Answers later, on the main queue: the root view above the view of `tag`
  // (itself for a root), or null.
  void rootViewForTag(std::int64_t tag, std::function<void(std::shared_ptr<uikit::View>)> completion);
  // The view with that native ID in the tree of the root `rootTag`, or null.
  std::shared_ptr<uikit::View> viewForNativeID(const std::string& nativeID, std::int64_t rootTag) const;

  // Makes the view now and its layout node on the layout thread, then sets `props`.
  CreateResult createView(std::int64_t tag, const std::string& componentName, std::int64_t rootTag, const Props& props);
  // Sets props in order: view props now, layout props on the layout thread; a
  // prop that is both reaches both. A prop neither table has is ignored; a
  // value of the wrong kind prints one line and is not set. After layout
  // props, a root that was laid out is laid out again at its last width.
  void updateView(std::int64_t tag, const Props& props);
  // The views of `childTags` become the children of `tag`, in that order (a
  // tag given twice counts once); its former children are detached but stay
  // registered. A root, an unknown tag, and a view that would hold itself are
  // skipped.
  void setChildren(std::int64_t tag, const std::vector<std::int64_t>& childTags);
  // Unmounts the view and its subtree; their tags name nothing afterwards.
  // Each removed view leaves its superview, so that no view holds another
  // through the tree once removed (a removed view that holds a removed
  // ancestor any other way is freed all the same).
  void removeView(std::int64_t tag);
  // Lays the root out at `width` on the layout thread, applies the frames to
  // the views and runs their layout passes on the main thread, then `done` there.
  void layout(std::int64_t rootTag, double width, std::function<void()> done);
  // The view's frame relative to its root after the last layout.
  std::optional<uikit::Rect> measure(std::int64_t tag) const;
  // Queues the component's command on the view-manager queue with the tag
  // before `args`; an unknown tag does nothing, an unknown command prints a line.
  void dispatchViewManagerCommand(std::int64_t tag, const std::string& commandName, const Array& args);

 private:
  struct Component {
    ViewManager* manager;
    std::vector<ExportEntry> entries;
  };
  struct Record {
    std::shared_ptr<uikit::View> view;
    std::string component;  // empty for a root
    std::int64_t rootTag;
    std::optional<std::int64_t> parent;  // none: not attached
    foundation::ChildList<std::int64_t> children;
  };

  const ExportEntry* find(const Component& component, const std::string& name, bool layout) const;
  void applyFrames(std::int64_t rootTag, const ShadowTree::Frames& frames);
  void scheduleRelayout(std::int64_t rootTag);  // on the layout thread
  // `tag` and the tags under it, parents before their children.
  std::vector<std::int64_t> subtree(std::int64_t tag) const;
  bool isSelfOrAncestor(std::int64_t candidate, std::int64_t tag) const;

  std::map<std::string, Component> components_;
  std::vector<ExportEntry> baseEntries_ = ViewManager::baseExportEntries();
  std::map<std::int64_t, Record> views_;  // main thread
  std::set<std::int64_t> roots_;          // main thread

  std::shared_ptr<foundation::DispatchQueue> layoutQueue_;
  std::unique_ptr<ShadowTree> tree_;        // layout thread
  std::set<std::int64_t> relayoutPending_;  // layout thread
};

}  // namespace host
