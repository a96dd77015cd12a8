#pragma once

#include <cstddef>
#include <map>
#include <memory>

#include "platform/codeeditor/layout/line_controller_factory.h"

namespace codeeditor {

class LineControllerStorageDelegate {
 public:
  virtual void didCreateLineController(LineController& controller) = 0;

 protected:
  ~LineControllerStorageDelegate() = default;
};

// The line controllers by line, made by its factory when a line is first asked for.
class LineControllerStorage {
 public:
  LineControllerStorage(const StringStorage& stringStorage, LineControllerFactory factory)
      : stringStorage_(stringStorage), factory_(std::move(factory)) {}

  // Held weakly: the delegate owns the storage and outlives it.
  void setDelegate(LineControllerStorageDelegate* delegate) { delegate_ = delegate; }

  LineController& lineController(std::size_t lineIndex);
  // None when the line has no controller yet.
  LineController* existingLineController(std::size_t lineIndex) const;
  // Forgets the controllers of the lines from `lineIndex` on (lines that are gone).
  void removeLineControllers(std::size_t fromLineIndex);
  std::size_t size() const { return controllers_.size(); }

  template <typename Visit>
  void forEachLineController(Visit visit) {
    for (auto& [index, controller] : controllers_) visit(*controller);
  }

  const StringStorage& stringStorage() const { return stringStorage_; }
  LineControllerFactory& factory() { return factory_; }
  Typesetter& typesetter() { return factory_.typesetter(); }

 private:
  const StringStorage& stringStorage_;
  LineControllerFactory factory_;
  LineControllerStorageDelegate* delegate_ = nullptr;
  std::map<std::size_t, std::unique_ptr<LineController>> controllers_;
};

}  // namespace codeeditor
