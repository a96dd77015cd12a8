/*
 * Keeps observers as shared pointers in a token-keyed map under one mutex. Posting copies the
 * matching observers under the lock, then delivers outside it, either directly or as a queued
 * operation holding its own reference to the observer and a copy of the notification. Removal
 * erases the map entry and clears the observer's active flag, so deliveries still queued run as
 * no-ops while keeping the observer alive until they finish.
 */
#include "platform/foundation/notification_center.h"

#include <atomic>
#include <vector>

namespace foundation {

struct NotificationCenter::Observer {
  std::string name;
  const void* object;
  std::shared_ptr<OperationQueue> queue;
  ObserverBlock block;
  // Cleared on removal, so that a delivery already queued does not run.
  std::atomic<bool> active{true};

  void deliver(const Notification& notification) const {
    // Checked when the delivery runs, not when it was posted.
    if (active.load()) block(notification);
  }
};

NotificationCenter& NotificationCenter::defaultCenter() {
  static NotificationCenter* center = new NotificationCenter;  // queued deliveries may outlive main
  return *center;
}

NotificationCenter::ObserverToken NotificationCenter::addObserverForName(std::string name, const void* object,
                                                                         std::shared_ptr<OperationQueue> queue,
                                                                         ObserverBlock block) {
  auto observer = std::make_shared<Observer>();
  observer->name = std::move(name);
  observer->object = object;
  observer->queue = std::move(queue);
  observer->block = std::move(block);
  std::lock_guard lock(mutex_);
  // Taken under the same lock as the insertion, so concurrent adds always get distinct tokens.
  ObserverToken token = nextToken_++;
  observers_.emplace(token, std::move(observer));
  return token;
}

void NotificationCenter::removeObserver(ObserverToken token) {
  std::shared_ptr<Observer> removed;
  {
    std::lock_guard lock(mutex_);
    auto it = observers_.find(token);
    if (it == observers_.end()) return;
    removed = std::move(it->second);
    observers_.erase(it);
  }
  // Cleared after the unlock; it is this flag, not the map, that stops a post which copied the
  // observer before the erase.
  removed->active.store(false);
  // The block (and what it holds) goes with the last queued delivery, outside the lock.
}

void NotificationCenter::postNotificationName(const std::string& name, const void* object, std::any userInfo) {
  std::vector<std::shared_ptr<Observer>> matching;
  {
    std::lock_guard lock(mutex_);
    for (const auto& [token, observer] : observers_) {
      // Walks the map in token order, so direct deliveries follow registration order.
      if (observer->name == name && (!observer->object || observer->object == object)) matching.push_back(observer);
    }
  }
  Notification notification{name, object, std::move(userInfo)};
  for (auto& observer : matching) {
    if (observer->queue) {
      // Each queued operation copies the notification, user information included.
      observer->queue->addOperation([observer, notification] { observer->deliver(notification); });
    } else {
      // Runs on the posting thread outside the mutex, so the block may add or remove observers or
      // post again.
      observer->deliver(notification);
    }
  }
}

}  // namespace foundation
