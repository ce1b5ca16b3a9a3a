#pragma once
// A callback list that can be fired any number of times until it is disposed; afterwards firing
// does nothing. SelfDestructiveEvent<> takes no argument, SelfDestructiveEvent<T> one.
//
//   SelfDestructiveEvent<> firstPick;
//   firstPick.AddAction([this] { rememberPosition(); });
//   firstPick.Invoke().Dispose();   // runs at most once
//
// AddAction and RemoveAction swap in a new copy of the list with a compare-and-swap loop, so they
// are safe from any thread; Invoke reads the list once and calls it without a lock.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace tess {

template <class... Args>
class SelfDestructiveEvent {
  static_assert(sizeof...(Args) <= 1, "one argument at most");

 public:
  using Callback = std::function<void(Args...)>;
  using ActionId = std::uint64_t;  // 0 is never handed out

  SelfDestructiveEvent() = default;
  SelfDestructiveEvent(const SelfDestructiveEvent&) = delete;
  SelfDestructiveEvent& operator=(const SelfDestructiveEvent&) = delete;
  virtual ~SelfDestructiveEvent() = default;

  // Subscribes `callback`; the id removes it again. After disposal the call is accepted, but the
  // callback is never called.
  ActionId AddAction(Callback callback) {
    const ActionId id = nextId_.fetch_add(1) + 1;
    if (!callback || Disposed()) return id;
    auto entry = std::make_shared<const Callback>(std::move(callback));
    update([&](List& list) { list.push_back({id, entry}); });
    return id;
  }
  void RemoveAction(ActionId id) {
    update([id](List& list) { std::erase_if(list, [id](const Entry& e) { return e.id == id; }); });
  }

  // Calls every callback in subscription order unless disposed. Returns the event itself.
  SelfDestructiveEvent& Invoke(Args... args) {
    if (Disposed()) return *this;
    std::shared_ptr<const List> list = list_.load();
    if (!list) return *this;
    for (const Entry& e : *list) (*e.callback)(args...);
    return *this;
  }

  virtual void Dispose() {
    disposed_.store(true);
    list_.store(nullptr);
  }
  bool Disposed() const { return disposed_.load(); }

 private:
  struct Entry {
    ActionId id;
    std::shared_ptr<const Callback> callback;
  };
  using List = std::vector<Entry>;

  template <class F>
  void update(F change) {
    std::shared_ptr<const List> current = list_.load();
    for (;;) {
      auto next = current ? std::make_shared<List>(*current) : std::make_shared<List>();
      change(*next);
      std::shared_ptr<const List> replacement = std::move(next);
      if (list_.compare_exchange_weak(current, replacement)) return;
    }
  }

  std::atomic<std::shared_ptr<const List>> list_;
  std::atomic<bool> disposed_{false};
  std::atomic<ActionId> nextId_{0};
};

}  // namespace tess
