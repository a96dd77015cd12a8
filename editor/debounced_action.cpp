#include "editor/debounced_action.h"

namespace editor {

DebouncedAction::DebouncedAction(Clock::duration interval, foundation::DispatchQueue& queue,
                                 std::function<void()> action)
    : state_(std::make_shared<State>(State{Clock::now(), interval, &queue, std::move(action)})) {}

void DebouncedAction::operator()() {
  state_->lastCall = Clock::now();
  if (state_->checkWaiting) return;
  state_->checkWaiting = true;
  scheduleCheck(state_);
}

void DebouncedAction::scheduleCheck(const std::shared_ptr<State>& state) {
  state->queue->asyncAfter(state->lastCall + state->interval,
                           [weakState = std::weak_ptr<State>(state)] { debounceFireIfQuiet(weakState); });
}

// One check at a time: were each call to leave its own, every one that ran
// late would find the quiet period over and report the same burst again.
void DebouncedAction::debounceFireIfQuiet(const std::weak_ptr<State>& weakState) {
  auto state = weakState.lock();
  if (!state) return;
  if (Clock::now() < state->lastCall + state->interval) return scheduleCheck(state);
  // Cleared first: a call made by the action starts a burst of its own.
  state->checkWaiting = false;
  state->action();
}

}  // namespace editor
