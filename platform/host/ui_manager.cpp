/*
 * Keeps the main-thread registry of views by tag and mirrors each change onto a layout tree that
 * lives only on a serial layout queue. Every call that changes views also queues the matching tree
 * change. Because the queue is serial, those changes reach the tree in the order they were made,
 * so a root or node is added before props are set on it or children are attached to it. Layout
 * results travel back to the main queue, where frames are applied by tag. Every block posted to
 * the main queue holds the manager weakly, while blocks on the layout queue rely on the destructor
 * draining that queue.
 */
#include "platform/host/ui_manager.h"

#include <algorithm>
#include <future>
#include <unordered_set>

#include "platform/foundation/tree_ancestry.h"
#include "platform/host/diagnostic_line.h"
#include "platform/host/value_display.h"

namespace host {

// The tree asks for a new layout of a root through this callback, which goes through
// scheduleRelayout's coalescing.
UIManager::UIManager()
    : layoutQueue_(foundation::DispatchQueue::makeSerial("com.facebook.react.ShadowQueue")),
      tree_(std::make_unique<ShadowTree>([this](std::int64_t rootTag) { scheduleRelayout(rootTag); })) {}

UIManager::~UIManager() {
  // A block that ran before the reset may have queued another behind it (a
  // relayout); the wait ends only after those, which find no tree. Nothing
  // queues more once the tree is gone.
  std::promise<void> released;
  // `released` may be captured by reference because this thread waits on it until the last block
  // has set it.
  layoutQueue_->async([this, &released] {
    tree_.reset();
    layoutQueue_->async([&released] { released.set_value(); });
  });
  released.get_future().wait();
}

void UIManager::registerViewManager(const std::string& componentName, ViewManager& manager) {
  // A second registration under the same name replaces the first; the export entries are read once
  // here, and later lookups use this copy.
  components_[componentName] = Component{&manager, manager.exportEntries()};
}

ViewManager* UIManager::viewManager(const std::string& componentName) const {
  auto it = components_.find(componentName);
  return it == components_.end() ? nullptr : it->second.manager;
}

Value UIManager::viewManagerConfig(const std::string& componentName) const {
  auto it = components_.find(componentName);
  if (it == components_.end()) return nullptr;
  // Only the component's own entries are listed; the base entries that every component also
  // accepts are not.
  Value viewProps = Value::object(), layoutProps = Value::object(), events = Value::array(), commands = Value::array();
  for (const auto& entry : it->second.entries) {
    if (const auto* prop = std::get_if<ViewPropEntry>(&entry)) {
      if (isEventType(prop->type)) {
        events.push_back(prop->name);
      } else {
        viewProps[prop->name] = prop->type;
      }
    } else if (const auto* prop = std::get_if<LayoutPropEntry>(&entry)) {
      layoutProps[prop->name] = prop->type;
    } else {
      commands.push_back(std::get<MethodEntry>(entry).method.javaScriptName());
    }
  }
  return {{"viewProps", viewProps}, {"layoutProps", layoutProps}, {"events", events}, {"commands", commands}};
}

void UIManager::registerRootView(std::int64_t rootTag, std::shared_ptr<uikit::View> rootView) {
  // A null view or a tag already registered is ignored. The empty component name is what marks the
  // record as a root.
  if (!rootView || views_.contains(rootTag)) return;
  rootView->hostTag = rootTag;
  views_[rootTag] = Record{std::move(rootView), "", rootTag, std::nullopt, {}};
  roots_.insert(rootTag);
  layoutQueue_->async([this, rootTag] { tree_->addRoot(rootTag); });
}

std::shared_ptr<uikit::View> UIManager::viewForTag(std::int64_t tag) const {
  auto it = views_.find(tag);
  return it == views_.end() ? nullptr : it->second.view;
}

std::optional<std::string> UIManager::componentForTag(std::int64_t tag) const {
  auto it = views_.find(tag);
  if (it == views_.end() || it->second.component.empty()) return std::nullopt;
  return it->second.component;
}

void UIManager::rootViewForTag(std::int64_t tag, std::function<void(std::shared_ptr<uikit::View>)> completion) {
  // Always answers asynchronously, even when called on the main queue; if the manager is gone by
  // then, the completion still runs, with null.
  foundation::DispatchQueue::main().async([self = weak_from_this(), tag, completion = std::move(completion)]() mutable {
    std::shared_ptr<uikit::View> root;
    if (auto manager = self.lock()) {
      // Follows the view hierarchy's superviews rather than the registry's parent links, stopping
      // at the first view whose tag is a root.
      for (auto view = manager->viewForTag(tag); view; view = view->superview()) {
        if (view->hostTag && manager->isRootTag(*view->hostTag)) {
          root = view;
          break;
        }
      }
    }
    completion(std::move(root));
  });
}

std::shared_ptr<uikit::View> UIManager::viewForNativeID(const std::string& nativeID, std::int64_t rootTag) const {
  if (!isRootTag(rootTag)) return nullptr;
  // Depth first with a stack; pushing subviews in reverse makes the first subview come out first,
  // so the first match in pre-order wins, and subviews that no tag names are searched too.
  std::vector<std::shared_ptr<uikit::View>> pending{viewForTag(rootTag)};
  while (!pending.empty()) {
    auto view = std::move(pending.back());
    pending.pop_back();
    if (view->nativeID == nativeID) return view;
    const auto& subviews = view->subviews();
    pending.insert(pending.end(), subviews.rbegin(), subviews.rend());
  }
  return nullptr;
}

UIManager::CreateResult UIManager::createView(std::int64_t tag, const std::string& componentName, std::int64_t rootTag,
                                              const Props& props) {
  auto component = components_.find(componentName);
  // An unknown component is checked before a tag in use, so a call failing both returns
  // unknownComponent.
  if (component == components_.end()) return CreateResult::unknownComponent;
  if (views_.contains(tag)) return CreateResult::tagInUse;
  ViewManager* manager = component->second.manager;
  auto view = manager->view();
  if (!view) view = std::make_shared<uikit::View>();
  view->hostTag = tag;
  // The record must exist before updateView, which refuses unregistered tags; queuing the node
  // first likewise puts it in the tree ahead of the layout-prop blocks that updateView queues.
  views_[tag] = Record{std::move(view), componentName, rootTag, std::nullopt, {}};
  layoutQueue_->async([this, manager, tag, rootTag] {
    auto node = manager->shadowView();
    tree_->add(tag, rootTag, node ? std::move(node) : std::make_shared<ShadowView>());
  });
  updateView(tag, props);
  return CreateResult::created;
}

const ExportEntry* UIManager::find(const Component& component, const std::string& name, bool layout) const {
  auto matches = [&](const ExportEntry& entry) {
    if (layout) {
      const auto* prop = std::get_if<LayoutPropEntry>(&entry);
      return prop && prop->name == name;
    }
    const auto* prop = std::get_if<ViewPropEntry>(&entry);
    return prop && prop->name == name;
  };
  // The component's own table is searched before the base table, so a component entry shadows a
  // base entry of the same name.
  for (const auto* table : {&component.entries, &baseEntries_}) {
    auto it = std::find_if(table->begin(), table->end(), matches);
    if (it != table->end()) return &*it;
  }
  return nullptr;
}

void UIManager::updateView(std::int64_t tag, const Props& props) {
  auto record = views_.find(tag);
  // Roots have no component and so take no props.
  if (record == views_.end() || record->second.component.empty()) {
    printDiagnosticLine("Host.ui.updateView: no view with tag " + std::to_string(tag));
    return;
  }
  const std::string& componentName = record->second.component;
  const Component& component = components_.at(componentName);
  std::shared_ptr<uikit::View> view = record->second.view;  // a setter may change the registry
  std::int64_t rootTag = record->second.rootTag;
  bool layoutChanged = false;
  for (const auto& [name, raw] : props) {
    const auto* viewEntry = find(component, name, false);
    const auto* layoutEntry = find(component, name, true);
    bool reported = false;  // one line for a value, even when both tables refuse it
    if (viewEntry) {
      const auto& prop = std::get<ViewPropEntry>(*viewEntry);
      if (auto value = convertProp(prop.type, raw)) {
        prop.set(*view, *value);
      } else {
        printDiagnosticLine(wrongKindLine(componentName, name, prop.type, raw));
        reported = true;
      }
    }
    if (layoutEntry) {
      const auto& prop = std::get<LayoutPropEntry>(*layoutEntry);
      if (auto value = convertProp(prop.type, raw)) {
        // Layout values are plain: an event block never reaches the layout thread.
        layoutQueue_->async([this, &prop, tag, value = std::move(*value)] {
          if (auto* node = tree_->node(tag)) {
            prop.set(*node, value);
            tree_->propsChanged(tag);
          }
        });
        layoutChanged = true;
      } else if (!reported) {
        printDiagnosticLine(wrongKindLine(componentName, name, prop.type, raw));
      }
    }
  }
  // One relayout request follows all of this call's layout-prop blocks on the serial queue, so it
  // sees every value; scheduleRelayout drops it when the root was never laid out.
  if (layoutChanged) layoutQueue_->async([this, rootTag] { scheduleRelayout(rootTag); });
}

bool UIManager::isSelfOrAncestor(std::int64_t candidate, std::int64_t tag) const {
  // True when `candidate` is `tag` or one of its ancestors, found through the registry's links;
  // setChildren uses it so that attaching cannot form a cycle.
  return foundation::isSelfOrAncestor(
      candidate, tag, [this](std::int64_t up) { return views_.at(up).parent; },
      [this](std::int64_t down) -> const std::vector<std::int64_t>& { return views_.at(down).children.items(); });
}

void UIManager::setChildren(std::int64_t tag, const std::vector<std::int64_t>& childTags) {
  auto parent = views_.find(tag);
  if (parent == views_.end()) return;
  // Duplicates are dropped, keeping the first place: [3, 5, 3] becomes [3, 5].
  std::unordered_set<std::int64_t> wanted;
  std::vector<std::int64_t> ordered;
  for (std::int64_t childTag : childTags) {
    if (wanted.insert(childTag).second) ordered.push_back(childTag);
  }
  // A child that stays is only reordered: detaching it would end its focus.
  for (std::int64_t old : parent->second.children) {
    auto child = views_.find(old);
    if (child == views_.end() || wanted.contains(old)) continue;
    child->second.parent.reset();
    child->second.view->removeFromSuperview();
  }
  // The list is rebuilt in the given order, and each attached child, kept ones included, is added
  // to the parent view again in that order.
  parent->second.children.clear();
  std::vector<std::int64_t> attached;
  for (std::int64_t childTag : ordered) {
    auto child = views_.find(childTag);
    // Roots, unknown tags, and this view or any view above it are skipped, so neither the registry
    // nor the tree gains them.
    if (child == views_.end() || roots_.contains(childTag) || isSelfOrAncestor(childTag, tag)) continue;
    // A child moving from another parent leaves that parent's list; its parent is `tag` itself
    // only when it was kept, and that list was just cleared.
    if (child->second.parent && *child->second.parent != tag) views_.at(*child->second.parent).children.erase(childTag);
    child->second.parent = tag;
    parent->second.view->addSubview(child->second.view);
    parent->second.children.push_back(childTag);
    attached.push_back(childTag);
  }
  // The tree gets exactly the attached tags, so it skips the same tags the registry did.
  layoutQueue_->async([this, tag, attached] { tree_->setChildren(tag, attached); });
}

std::vector<std::int64_t> UIManager::subtree(std::int64_t tag) const {
  std::vector<std::int64_t> tags;
  // A stack with children pushed in reverse gives pre-order: 1 with children [2, 3], and 2 with
  // [4], yields 1, 2, 4, 3.
  std::vector<std::int64_t> pending{tag};
  while (!pending.empty()) {
    std::int64_t current = pending.back();
    pending.pop_back();
    tags.push_back(current);
    const auto& children = views_.at(current).children.items();
    pending.insert(pending.end(), children.rbegin(), children.rend());
  }
  return tags;
}

void UIManager::removeView(std::int64_t tag) {
  auto record = views_.find(tag);
  if (record == views_.end()) return;
  if (roots_.contains(tag)) {
    printDiagnosticLine("Host.ui.removeView: " + std::to_string(tag) + " is a root tag; root views stay");
    return;
  }
  // Only the top view is unlinked from its parent's list; the records below it go with the erase.
  if (record->second.parent) views_.at(*record->second.parent).children.erase(tag);
  auto removed = subtree(tag);
  // Parents leave first, so each view leaves a superview that is in no
  // window already and resigning its responders stays a short walk.
  for (std::int64_t each : removed) views_.at(each).view->removeFromSuperview();
  // The views go here, on the main thread; their nodes on the layout thread.
  for (std::int64_t each : removed) views_.erase(each);
  layoutQueue_->async([this, tag] { tree_->remove(tag); });
}

void UIManager::layout(std::int64_t rootTag, double width, std::function<void()> done) {
  // Raw `this` is enough on the layout queue, because the destructor's reset runs in a block
  // queued after this one. The main-queue block holds the manager weakly and runs `done` even when
  // the manager is gone.
  layoutQueue_->async([this, self = weak_from_this(), rootTag, width, done = std::move(done)]() mutable {
    auto frames = tree_->layout(rootTag, width);
    foundation::DispatchQueue::main().async([self, rootTag, frames = std::move(frames), done = std::move(done)] {
      if (auto manager = self.lock()) manager->applyFrames(rootTag, frames);
      if (done) done();
    });
  });
}

void UIManager::scheduleRelayout(std::int64_t rootTag) {
  // A root never laid out has no last width and is not laid out here. A root already pending is
  // not queued twice, so several requests before the block runs give one layout.
  if (!tree_->lastWidth(rootTag) || !relayoutPending_.insert(rootTag).second) return;
  layoutQueue_->async([this, rootTag] {
    // Cleared first, so that a request made during this layout queues another pass.
    relayoutPending_.erase(rootTag);
    if (!tree_) return;  // queued while the manager was going
    // The width is read again when the block runs, so a layout at a new width in between is
    // followed.
    auto width = tree_->lastWidth(rootTag);
    if (!width) return;
    auto frames = tree_->layout(rootTag, *width);
    // Unlike layout, an empty result posts nothing to the main queue.
    if (frames.empty()) return;
    foundation::DispatchQueue::main().async([self = weak_from_this(), rootTag, frames = std::move(frames)] {
      if (auto manager = self.lock()) manager->applyFrames(rootTag, frames);
    });
  });
}

void UIManager::applyFrames(std::int64_t rootTag, const ShadowTree::Frames& frames) {
  for (const auto& [tag, frame] : frames) {
    // Tags removed since the layout have no view and are skipped.
    if (auto view = viewForTag(tag)) view->setFrame(frame);
  }
  if (auto root = viewForTag(rootTag)) root->layoutIfNeeded();
}

std::optional<uikit::Rect> UIManager::measure(std::int64_t tag) const {
  auto record = views_.find(tag);
  if (record == views_.end()) return std::nullopt;
  uikit::Rect frame = record->second.view->frame();
  // A root is measured at the origin with its own size.
  if (roots_.contains(tag)) return uikit::Rect{{0, 0}, frame.size};
  // Origins are summed up the registry's parent links, stopping below the root: a view at (5, 5)
  // in a parent at (10, 20) on the root measures (15, 25). A view with no parent keeps its own
  // frame.
  for (auto up = record->second.parent; up && !roots_.contains(*up); up = views_.at(*up).parent) {
    auto origin = views_.at(*up).view->frame().origin;
    frame.origin.x += origin.x;
    frame.origin.y += origin.y;
  }
  return frame;
}

void UIManager::dispatchViewManagerCommand(std::int64_t tag, const std::string& commandName, const Array& args) {
  auto componentName = componentForTag(tag);
  // Roots and unknown tags have no component and are ignored without a line.
  if (!componentName) return;
  const Component& component = components_.at(*componentName);
  for (const auto& entry : component.entries) {
    const auto* method = std::get_if<MethodEntry>(&entry);
    // Only the first command with that name is used.
    if (!method || method->method.javaScriptName() != commandName) continue;
    Array arguments{Value(tag)};
    arguments.insert(arguments.end(), args.begin(), args.end());
    // Binding is tried on the main thread, so a mismatch is reported here; the bound call runs
    // later on the view-manager queue against the manager.
    auto call = method->method.bind(arguments);
    if (!call) {
      printDiagnosticLine("Host.ui.dispatchViewManagerCommand: " + *componentName + "." + commandName +
                          " cannot take these arguments");
      return;
    }
    layoutQueue_->async([manager = component.manager, call = std::move(*call)] { call(*manager); });
    return;
  }
  printDiagnosticLine("Host.ui.dispatchViewManagerCommand: " + *componentName + " has no command \"" +
                      shownText(commandName) + "\"");
}

}  // namespace host
