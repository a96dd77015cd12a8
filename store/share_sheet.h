#pragma once

#include <memory>

#include "platform/foundation/url.h"
#include "platform/uikit/view_controller.h"

namespace store {

// The controller to present from: the shared application's delegate, its
// optional window, then that window's root view controller. Null when any
// link is missing.
std::shared_ptr<uikit::ViewController> rootPresenter();

// Shows the share sheet for the one file at `file` from `presenter`; on the
// pad its popover points half-way across and a quarter of the way down the
// presenter's view. A missing file prints "File not found at path: " and the
// path, and shows nothing. Runs on the main queue.
void presentShareSheet(const foundation::URL& file, uikit::ViewController& presenter);

}  // namespace store
