/*
 * Sends the user to install the authority unless it is already installed. A Mac gets a share sheet
 * for ca_cert.pem, and other devices get the download page in an in-app web sheet. Both
 * presentations are posted to the main queue. Each does nothing when there is no root presenter.
 */
#include "capture/install_page.h"

#include "capture/certificate_checks.h"
#include "capture/certificate_files.h"
#include "platform/foundation/dispatch_queue.h"
#include "platform/foundation/process_info.h"
#include "platform/uikit/safari_view_controller.h"
#include "store/app_group_container.h"
#include "store/share_sheet.h"

namespace capture {

void openCACertInstallPage() {
  if (caCertIsInstalled()) return;
  if (foundation::ProcessInfo::processInfo().isiOSAppOnMac()) {
    auto path = store::appGroupFilePath(caCertificateFileName);
    if (!path) return;
    // The path is copied into the block so it outlives this call.
    foundation::DispatchQueue::main().async([path = *path] { shareFileAtPath(path); });
    return;
  }
  foundation::DispatchQueue::main().async([] { presentCertDownloadPage(certificateDownloadPageURL); });
}

void shareFileAtPath(const std::filesystem::path& path) {
  auto file = foundation::URL::fileURLWithPath(path);
  auto presenter = store::rootPresenter();
  if (!presenter) return;
  store::presentShareSheet(file, *presenter);
}

void presentCertDownloadPage(const std::string& url) {
  auto presenter = store::rootPresenter();
  if (!presenter) return;
  auto page = std::make_shared<uikit::SafariViewController>(url);
  // The sheet is presented animated.
  page->modalPresentationStyle = uikit::ModalPresentationStyle::pageSheet;
  page->dismissButtonStyle = uikit::DismissButtonStyle::done;
  presenter->presentViewController(std::move(page), true);
}

}  // namespace capture
