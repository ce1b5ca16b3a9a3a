#pragma once
// Reactive values and streams on the main thread.
//
// - ReactiveProperty<T>: a current value; subscribe() calls back with the current value at once and
//   then with each change (setting an equal value is not a change; forceSet() always notifies).
// - Observable<T>: a source that can be subscribed to; filter() keeps values that pass a test,
//   observeOnMainThread() moves delivery onto the main-thread dispatcher.
// - timer()/interval(): values delivered in the engine's Timers phase of Engine::current().
// Subscriptions are tess::Subscription: disposing (reset or destruction) ends delivery at once, even
// in the middle of a delivery to other subscribers.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "platform/core/dispatcher.h"
#include "platform/core/event.h"
#include "platform/core/time.h"

namespace tess::rx {

template <class T>
class Observable {
 public:
  using Observer = std::function<void(const T&)>;
  using SubscribeFn = std::function<Subscription(Observer)>;

  Observable() = default;
  explicit Observable(SubscribeFn subscribe) : subscribe_(std::move(subscribe)) {}

  [[nodiscard]] Subscription subscribe(Observer observer) const {
    if (!subscribe_ || !observer) return {};
    return subscribe_(std::move(observer));
  }

  Observable<T> filter(std::function<bool(const T&)> predicate) const {
    auto source = subscribe_;
    return Observable<T>([source, predicate](Observer observer) -> Subscription {
      if (!source) return {};
      return source([predicate, observer](const T& value) {
        if (predicate(value)) observer(value);
      });
    });
  }

  // Each value is posted to `dispatcher` and delivered there, unless the subscription ended first.
  Observable<T> observeOnMainThread(Dispatcher& dispatcher = Dispatcher::main()) const {
    auto source = subscribe_;
    return Observable<T>([source, &dispatcher](Observer observer) -> Subscription {
      if (!source) return {};
      auto alive = std::make_shared<Observer>(std::move(observer));
      std::weak_ptr<Observer> weak = alive;
      Subscription upstream = source([weak, &dispatcher](const T& value) {
        dispatcher.postTo(weak, [value](Observer& o) { o(value); });
      });
      auto up = std::make_shared<Subscription>(std::move(upstream));
      return Subscription([alive, up]() mutable {
        up->reset();
        alive.reset();
      });
    });
  }

 private:
  SubscribeFn subscribe_;
};

template <class T>
class ReactiveProperty {
 public:
  ReactiveProperty() = default;
  explicit ReactiveProperty(T initial) : value_(std::move(initial)) {}
  ReactiveProperty(const ReactiveProperty&) = delete;
  ReactiveProperty& operator=(const ReactiveProperty&) = delete;

  const T& value() const { return value_; }
  // Notifies only when the value changed.
  void set(T value) {
    if (value == value_) return;
    forceSet(std::move(value));
  }
  void forceSet(T value) {
    value_ = std::move(value);
    changed_.raise(value_);
  }
  ReactiveProperty& operator=(T value) {
    set(std::move(value));
    return *this;
  }

  // Calls `observer` with the current value now, then with every change.
  [[nodiscard]] Subscription subscribe(std::function<void(const T&)> observer) const {
    if (!observer) return {};
    auto sub = changed_.subscribe(observer);
    observer(value_);
    return sub;
  }
  // Changes only, without the current value first.
  [[nodiscard]] Subscription subscribeChanges(std::function<void(const T&)> observer) const {
    if (!observer) return {};
    return changed_.subscribe(std::move(observer));
  }

  // A view of this property as a stream (current value first). The property must outlive it.
  Observable<T> asObservable() const {
    return Observable<T>([this](std::function<void(const T&)> o) { return subscribe(std::move(o)); });
  }

 private:
  T value_{};
  Event<const T&> changed_;
};

// One value (0) after `dueSeconds`.
Observable<std::int64_t> timer(double dueSeconds, TimeMode mode = TimeMode::Scaled);
// 0, 1, 2, ... : the first after `dueSeconds`, then one every `periodSeconds` (> 0).
Observable<std::int64_t> timer(double dueSeconds, double periodSeconds, TimeMode mode = TimeMode::Scaled);
// 0, 1, 2, ... : one every `periodSeconds`, the first after one period. When a frame spans several
// periods, each value is delivered in turn within that frame.
Observable<std::int64_t> interval(double periodSeconds, TimeMode mode = TimeMode::Scaled);

}  // namespace tess::rx
