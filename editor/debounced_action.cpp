#include "editor/debounced_action.h"

namespace editor {

DebouncedAction::DebouncedAction(Clock::duration interval, foundation::DispatchQueue& queue,
                                 std::function<void()> action)
    : state_(std::make_shared<State>(State{Clock::now(), interval, &queue, std::move(action)})) {}

void DebouncedAction::operator()() {
  Clock::time_point now = Clock::now();
  state_->lastCall = now;
  state_->queue->asyncAfter(now + state_->interval,
                            [weakState = std::weak_ptr<State>(state_)] { debounceFireIfQuiet(weakState); });
}

void DebouncedAction::debounceFireIfQuiet(const std::weak_ptr<State>& weakState) {
  auto state = weakState.lock();
  if (!state) return;
  if (Clock::now() >= state->lastCall + state->interval) state->action();
}

}  // namespace editor
