#pragma once
// Multicast events with RAII subscriptions.
//
// raise() calls the subscribers over a snapshot taken at the start of the raise, so a callback may
// subscribe, unsubscribe or destroy subscribers (its own subscription included) while it runs: a
// subscriber removed during a raise is not called afterwards, one added is called from the next
// raise on. Subscribing and unsubscribing are safe from any thread; callbacks run on the raising
// thread. An event may die before its subscriptions: they then unsubscribe from nothing.

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace tess {

// Owns one subscription; unsubscribes when reset or destroyed. Move-only.
class Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::function<void()> unsubscribe) : unsubscribe_(std::move(unsubscribe)) {}
  Subscription(Subscription&& other) noexcept : unsubscribe_(std::exchange(other.unsubscribe_, nullptr)) {}
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      reset();
      unsubscribe_ = std::exchange(other.unsubscribe_, nullptr);
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { reset(); }

  void reset() {
    if (auto f = std::exchange(unsubscribe_, nullptr)) f();
  }
  explicit operator bool() const { return static_cast<bool>(unsubscribe_); }

 private:
  std::function<void()> unsubscribe_;
};

// A bag of subscriptions that all end together.
class SubscriptionBag {
 public:
  void add(Subscription s) { subs_.push_back(std::move(s)); }
  SubscriptionBag& operator+=(Subscription s) {
    add(std::move(s));
    return *this;
  }
  void clear() { subs_.clear(); }
  std::size_t size() const { return subs_.size(); }

 private:
  std::vector<Subscription> subs_;
};

template <class... Args>
class Event {
 public:
  using Callback = std::function<void(Args...)>;

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  [[nodiscard]] Subscription subscribe(Callback callback) const {
    auto slot = std::make_shared<Slot>(std::move(callback));
    {
      std::lock_guard lock(shared_->mutex);
      auto slots = std::make_shared<SlotList>(*shared_->slots);
      slots->push_back(slot);
      shared_->slots = std::move(slots);
    }
    std::weak_ptr<Shared> weakShared = shared_;
    std::weak_ptr<Slot> weakSlot = slot;
    return Subscription([weakShared, weakSlot] {
      auto s = weakSlot.lock();
      if (!s) return;
      s->alive.store(false);
      if (auto shared = weakShared.lock()) {
        std::lock_guard lock(shared->mutex);
        auto slots = std::make_shared<SlotList>(*shared->slots);
        std::erase(*slots, s);
        shared->slots = std::move(slots);
      }
    });
  }

  // Calls every live subscriber, in subscription order. The list is shared, never copied, by a
  // raise: subscribing and unsubscribing make a new one. The last subscriber gets the arguments
  // moved, the others copies.
  void raise(Args... args) const {
    std::shared_ptr<const SlotList> snapshot;
    {
      std::lock_guard lock(shared_->mutex);
      snapshot = shared_->slots;
    }
    const std::size_t count = snapshot->size();
    for (std::size_t i = 0; i < count; ++i) {
      const Slot& slot = *(*snapshot)[i];
      if (!slot.alive.load()) continue;
      if (i + 1 == count) {
        slot.callback(std::forward<Args>(args)...);
      } else {
        slot.callback(args...);
      }
    }
  }
  void operator()(Args... args) const { raise(std::forward<Args>(args)...); }

  std::size_t subscriberCount() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->slots->size();
  }

  // Drops every subscriber; their subscriptions become no-ops.
  void clear() {
    std::lock_guard lock(shared_->mutex);
    for (auto& s : *shared_->slots) s->alive.store(false);
    shared_->slots = std::make_shared<const SlotList>();
  }

 private:
  struct Slot {
    explicit Slot(Callback cb) : callback(std::move(cb)) {}
    Callback callback;
    std::atomic<bool> alive{true};
  };
  using SlotList = std::vector<std::shared_ptr<Slot>>;
  struct Shared {
    std::mutex mutex;
    std::shared_ptr<const SlotList> slots = std::make_shared<const SlotList>();
  };
  std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
};

}  // namespace tess
