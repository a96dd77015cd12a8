/*
 * Tests the notification center and OperationQueue::current. Observers are matched by name and,
 * when an object is given, by that object too. An observer without a queue runs synchronously on
 * the posting thread. An observer with a queue runs as an operation on that queue's dispatch
 * queue. Removing an observer may be repeated and stops a delivery already queued for it. User
 * information arrives unchanged whether it is a UserInfo dictionary, a value of another type, or
 * absent.
 */
#include "platform/foundation/notification_center.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace foundation {
namespace {

constexpr const char* changed = "TestDidChange";

TEST(OperationQueue, CurrentIsTheQueueRunningTheWorkAndNoneElsewhere) {
  EXPECT_EQ(OperationQueue::current(), nullptr);
  auto serial = DispatchQueue::makeSerial("test.current");
  std::promise<const DispatchQueue*> seen;
  // Inside a dispatch queue's block, current wraps that queue, so its underlying queue is the
  // serial queue itself.
  serial->async([&] { seen.set_value(OperationQueue::current()->underlyingQueue()); });
  EXPECT_EQ(seen.get_future().get(), serial.get());
}

TEST(NotificationCenter, ObserverWithoutQueueRunsOnThePostingThreadForItsObjectOnly) {
  NotificationCenter center;
  int sender = 0, other = 0;
  std::vector<std::thread::id> threads;
  auto token = center.addObserverForName(changed, &sender, nullptr, [&](const Notification& notification) {
    EXPECT_EQ(notification.name, changed);
    EXPECT_EQ(notification.object, &sender);
    threads.push_back(std::this_thread::get_id());
  });
  // Of the four posts only this one and the one from another thread match both name and object, so
  // two deliveries are expected, each on its poster's thread.
  center.postNotificationName(changed, &sender);
  center.postNotificationName(changed, &other);
  center.postNotificationName("SomethingElse", &sender);
  std::thread([&] { center.postNotificationName(changed, &sender); }).join();
  ASSERT_EQ(threads.size(), 2u);
  EXPECT_EQ(threads[0], std::this_thread::get_id());
  EXPECT_NE(threads[1], std::this_thread::get_id());
  center.removeObserver(token);
  center.removeObserver(token);  // harmless
  // After removal a matching post delivers nothing.
  center.postNotificationName(changed, &sender);
  EXPECT_EQ(threads.size(), 2u);
}

TEST(NotificationCenter, ObserverWithoutObjectHearsEverySender) {
  NotificationCenter center;
  int first = 0, second = 0;
  int heard = 0;
  // A null object matches every sender.
  auto token = center.addObserverForName(changed, nullptr, nullptr, [&](const Notification&) { ++heard; });
  center.postNotificationName(changed, &first);
  center.postNotificationName(changed, &second);
  EXPECT_EQ(heard, 2);
  center.removeObserver(token);
}

TEST(NotificationCenter, ObserverOnAQueueRunsAsItsOperation) {
  NotificationCenter center;
  auto queue = DispatchQueue::makeSerial("test.observer");
  std::promise<void> registered;
  NotificationCenter::ObserverToken token = 0;
  std::promise<bool> ranOnQueue;
  // Registration happens on the queue so that OperationQueue::current() names it; the test waits
  // for registered before posting, so the token is set by then.
  queue->async([&] {
    token = center.addObserverForName(changed, nullptr, OperationQueue::current(), [&](const Notification&) {
      ranOnQueue.set_value(DispatchQueue::current() == queue.get());
    });
    registered.set_value();
  });
  registered.get_future().wait();
  // The post comes from the test thread, yet the block must run on the observer's queue.
  center.postNotificationName(changed, nullptr);
  EXPECT_TRUE(ranOnQueue.get_future().get());
  center.removeObserver(token);
}

TEST(NotificationCenter, DeliveryQueuedBeforeRemovalDoesNotRun) {
  NotificationCenter center;
  auto queue = DispatchQueue::makeSerial("test.removal");
  std::promise<void> release;
  auto gate = release.get_future().share();
  queue->async([gate] { gate.wait(); });  // holds the queue until the observer is gone
  std::atomic<int> heard = 0;
  // The OperationQueue wraps the same serial queue, so the delivery lines up behind the gate.
  auto token = center.addObserverForName(changed, nullptr, std::make_shared<OperationQueue>(*queue),
                                         [&](const Notification&) { ++heard; });
  // The delivery is queued behind the gate, and the observer is removed before the gate opens, so
  // removal comes before the delivery's turn.
  center.postNotificationName(changed, nullptr);
  center.removeObserver(token);
  release.set_value();
  std::promise<void> drained;
  // On a serial queue this last block runs after the queued delivery, so when it signals, every
  // earlier block has run.
  queue->async([&] { drained.set_value(); });
  drained.get_future().wait();
  EXPECT_EQ(heard, 0);
}

TEST(NotificationCenter, UserInformationReachesEveryObserverAsPosted) {
  NotificationCenter center;
  auto queue = DispatchQueue::makeSerial("test.userinfo");
  std::promise<int> onQueue;
  std::vector<std::string> here;
  auto queued = center.addObserverForName(changed, nullptr, std::make_shared<OperationQueue>(*queue),
                                          [&](const Notification& notification) {
                                            // userInfoDictionary gives a dictionary only when the
                                            // user info holds a UserInfo; the other cases below
                                            // show null for none and for a string.
                                            const UserInfo* info = notification.userInfoDictionary();
                                            onQueue.set_value(info ? std::any_cast<int>(info->at("count")) : -1);
                                          });
  auto direct = center.addObserverForName("Plain", nullptr, nullptr, [&](const Notification& notification) {
    if (notification.userInfoDictionary()) {
      here.push_back("dictionary");
    } else if (!notification.userInfo.has_value()) {
      here.push_back("none");
    } else {
      here.push_back(std::any_cast<std::string>(notification.userInfo));
    }
  });
  // The queued observer answers through a promise, and waiting on it lets the cross-thread
  // delivery finish before the checks below.
  center.postNotificationName(changed, nullptr, UserInfo{{"count", 3}});
  EXPECT_EQ(onQueue.get_future().get(), 3);
  center.postNotificationName("Plain", nullptr);
  center.postNotificationName("Plain", nullptr, std::string("not a dictionary"));
  center.postNotificationName("Plain", nullptr, UserInfo{});
  // An empty UserInfo still counts as a dictionary, which is different from having no user info.
  EXPECT_EQ(here, (std::vector<std::string>{"none", "not a dictionary", "dictionary"}));
  center.removeObserver(queued);
  center.removeObserver(direct);
}

}  // namespace
}  // namespace foundation
