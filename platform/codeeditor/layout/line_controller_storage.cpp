/*
 * Keeps controllers in a map ordered by line index and makes one the first time a line is asked
 * for, then tells the delegate. Because the map is ordered, lower_bound lets removal drop a whole
 * tail of lines in one erase.
 */
#include "platform/codeeditor/layout/line_controller_storage.h"

namespace codeeditor {

LineController& LineControllerStorage::lineController(std::size_t lineIndex) {
  auto& slot = controllers_[lineIndex];
  if (!slot) {
    slot = factory_.makeLineController(lineIndex);
    if (delegate_) delegate_->didCreateLineController(*slot);
  }
  return *slot;
}

LineController* LineControllerStorage::existingLineController(std::size_t lineIndex) const {
  auto found = controllers_.find(lineIndex);
  return found == controllers_.end() ? nullptr : found->second.get();
}

void LineControllerStorage::removeLineControllers(std::size_t fromLineIndex) {
  controllers_.erase(controllers_.lower_bound(fromLineIndex), controllers_.end());
}

}  // namespace codeeditor
