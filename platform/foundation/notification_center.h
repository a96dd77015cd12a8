#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/foundation/operation_queue.h"

namespace foundation {

// A notification's user information: a dictionary of values of any type.
using UserInfo = std::map<std::string, std::any>;

struct Notification {
  std::string name;
  const void* object = nullptr;  // the sender; identity only
  // Usually a `UserInfo`; empty when the poster gave none. Any other value is
  // passed on as given, so receivers check what they find.
  std::any userInfo;

  // The dictionary, or null when the user information is missing or not one.
  const UserInfo* userInfoDictionary() const { return std::any_cast<UserInfo>(&userInfo); }
};

// Delivers posted notifications to block observers, shaped like the
// platform's default centre.
class NotificationCenter {
 public:
  using ObserverBlock = std::function<void(const Notification&)>;
  using ObserverToken = std::uint64_t;  // never 0

  static NotificationCenter& defaultCenter();

  // Observes `name` posted by `object` (any sender when null). The block runs
  // as an operation of `queue`, or on the posting thread when `queue` is null.
  ObserverToken addObserverForName(std::string name, const void* object, std::shared_ptr<OperationQueue> queue,
                                   ObserverBlock block);
  // After this returns the block is not started again (a run already under
  // way finishes); removing twice, or an unknown token, does nothing.
  void removeObserver(ObserverToken token);

  void postNotificationName(const std::string& name, const void* object, std::any userInfo = {});

 private:
  struct Observer;

  std::mutex mutex_;
  ObserverToken nextToken_ = 1;
  std::map<ObserverToken, std::shared_ptr<Observer>> observers_;
};

}  // namespace foundation
