#pragma once
// The sleep of a window loop with nothing due: until a platform event arrives (input, a window
// change), a closure is posted to the dispatcher from any thread, or the timeout passes. Events are
// left queued for the input pump. While an EventWait lives, a post into the dispatcher's empty queue
// pushes an SDL user event that ends the wait; the pump ignores it.

#include <cstdint>

namespace tess {
class Dispatcher;
}

namespace tess::input {

class EventWait {
 public:
  // Needs SDL's event subsystem (started here when it is not yet).
  explicit EventWait(Dispatcher& dispatcher);
  ~EventWait();
  EventWait(const EventWait&) = delete;
  EventWait& operator=(const EventWait&) = delete;

  // Sleeps up to `seconds` (kNeverDue: no timeout; rounded up to whole milliseconds, so a timed
  // wait has ended when it returns). True when an event is waiting.
  bool wait(double seconds);

 private:
  Dispatcher& dispatcher_;
  std::uint32_t wakeEvent_ = 0;
  bool startedEvents_ = false;
};

}  // namespace tess::input
