#pragma once
// Cancellation of a running task from outside: the owner keeps a CancellationSource and hands its
// token to the task. Cancel() tells every registered callback at once, on the calling thread.
// A default token is the "none" token: it can never be cancelled. Main thread only.

#include <memory>
#include <utility>

#include "platform/core/event.h"

namespace tess {

class CancellationToken {
 public:
  CancellationToken() = default;
  static CancellationToken None() { return {}; }

  bool IsNone() const { return !state_; }
  bool IsCancellationRequested() const { return state_ && state_->cancelled; }
  // Runs `callback` when cancellation is requested (at once when it already was).
  [[nodiscard]] Subscription Register(std::function<void()> callback) const {
    if (!state_ || !callback) return {};
    if (state_->cancelled) {
      callback();
      return {};
    }
    return state_->onCancel.subscribe(std::move(callback));
  }

 private:
  friend class CancellationSource;
  struct State {
    bool cancelled = false;
    Event<> onCancel;
  };
  explicit CancellationToken(std::shared_ptr<State> state) : state_(std::move(state)) {}
  std::shared_ptr<State> state_;
};

class CancellationSource {
 public:
  CancellationToken Token() const { return CancellationToken(state_); }
  bool IsCancellationRequested() const { return state_->cancelled; }
  // The first call tells the registered callbacks; later calls do nothing.
  void Cancel() {
    if (state_->cancelled) return;
    state_->cancelled = true;
    state_->onCancel.raise();
    state_->onCancel.clear();
  }

 private:
  std::shared_ptr<CancellationToken::State> state_ = std::make_shared<CancellationToken::State>();
};

}  // namespace tess
