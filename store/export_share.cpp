/*
 * Finishes an export by offering the file on the share sheet and resolving the caller's promise.
 */
#include "store/export_share.h"

#include "platform/foundation/dispatch_queue.h"
#include "store/share_sheet.h"

namespace store {

void shareExportFileAndResolve(const foundation::URL& file, const host::PromiseResolveBlock& resolve) {
  if (auto presenter = rootPresenter()) presentShareSheet(file, *presenter);
  resolve(nullptr);
}

void scheduleShareExportFileAndResolve(foundation::URL file, host::PromiseResolveBlock resolve) {
  // The lambda takes over both the file and the resolve block, which must live until the queued
  // call runs.
  foundation::DispatchQueue::main().async(
      [file = std::move(file), resolve = std::move(resolve)] { shareExportFileAndResolve(file, resolve); });
}

}  // namespace store
