#pragma once

#include "platform/foundation/url.h"
#include "platform/host/promise.h"

namespace store {

// The last step of every export, run on the main queue once the file is
// written and the database closed: shows the share sheet from the root
// presenter when there is one, then resolves with null in every case,
// without waiting for the sheet to go.
void shareExportFileAndResolve(const foundation::URL& file, const host::PromiseResolveBlock& resolve);

// Queues `shareExportFileAndResolve` on the main queue and returns at once.
void scheduleShareExportFileAndResolve(foundation::URL file, host::PromiseResolveBlock resolve);

}  // namespace store
