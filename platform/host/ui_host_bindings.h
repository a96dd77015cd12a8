#pragma once

#include <memory>

#include "platform/host/js_runtime.h"
#include "platform/host/ui_manager.h"

namespace host {

// Installs `Host.ui`, the bundle's side of the UI manager, on the engine's
// thread (the main thread). Every call takes plain JSON values; tags are
// positive whole numbers. Arguments of the wrong kinds (a value the conversion
// refuses among them) throw a TypeError, as do
// `createView` with an unknown component or a tag in use.
//   getViewManagerConfig(name)            {viewProps, layoutProps, events, commands} or null
//   createView(tag, name, rootTag, props) updateView(tag, name, props)
//   setChildren(tag, childTags)           removeView(tag)
//   dispatchViewManagerCommand(tag, commandName, args)
//   layout(rootTag, width)                a Promise, resolved once the views have their frames
//   measure(tag)                          {x, y, width, height} relative to the root, or null
//   inspect(tag)                          the view's `uikit::View::inspect()` snapshot after a pending
//                                         layout pass of its subtree, or null
//   simulate(tag, action)                 see `simulateUserAction`
//   postKeyboard(kind, userInfo)          see `postKeyboardNotification`
// A function given for a prop fills an event slot (see `makeEventBlock`).
void installUIHost(JsRuntime& runtime, UIManager& ui, std::weak_ptr<const void> alive);

}  // namespace host
