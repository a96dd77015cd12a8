#include "store/share_sheet.h"

#include <iostream>

#include "platform/foundation/file_manager.h"
#include "platform/uikit/activity_view_controller.h"
#include "platform/uikit/application.h"
#include "platform/uikit/device.h"

namespace store {

std::shared_ptr<uikit::ViewController> rootPresenter() {
  auto* delegate = uikit::Application::sharedApplication().delegate();
  if (!delegate || !delegate->respondsToWindow()) return nullptr;
  auto window = delegate->window();
  if (!window) return nullptr;
  return window->rootViewController;
}

void presentShareSheet(const foundation::URL& file, uikit::ViewController& presenter) {
  const auto& path = file.path();
  if (!foundation::FileManager::defaultManager().fileExistsAtPath(path)) {
    std::cout << "File not found at path: " << path.string() << std::endl;
    return;
  }
  auto sheet = std::make_shared<uikit::ActivityViewController>(
      std::vector<foundation::URL>{foundation::URL::fileURLWithPath(path)});
  if (uikit::Device::currentDevice().userInterfaceIdiom() == uikit::UserInterfaceIdiom::pad) {
    if (auto* popover = sheet->popoverPresentationController()) {
      auto view = presenter.view();
      auto bounds = view->bounds();
      popover->sourceView = view;
      popover->sourceRect = {{bounds.size.width / 2, bounds.size.height / 4}, {0, 0}};
      popover->permittedArrowDirections = uikit::popoverArrowDirectionAny;
    }
  }
  presenter.presentViewController(std::move(sheet), true);
}

}  // namespace store
