/*
 * Registers a block with the default notification centre for as long as this object lives.
 * Construction adds it under the name, with null for the two other arguments, and keeps the
 * returned token; destruction removes that token.
 */
#pragma once

#include <string>

#include "platform/foundation/notification_center.h"

namespace editor {

// A block observer of the default notification centre that ends with this object.
class NotificationObservation {
 public:
  NotificationObservation(std::string name, foundation::NotificationCenter::ObserverBlock block)
      : token_(foundation::NotificationCenter::defaultCenter().addObserverForName(std::move(name), nullptr, nullptr,
                                                                                  std::move(block))) {}
  ~NotificationObservation() { foundation::NotificationCenter::defaultCenter().removeObserver(token_); }
  // Copying is deleted, so each token is removed exactly once.
  NotificationObservation(const NotificationObservation&) = delete;
  NotificationObservation& operator=(const NotificationObservation&) = delete;

 private:
  foundation::NotificationCenter::ObserverToken token_;
};

}  // namespace editor
