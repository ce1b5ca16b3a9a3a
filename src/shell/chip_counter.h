#pragma once
// One balance counter of the top bar: the value it shows and the one tween that moves that value.
//
// The account holds the server's balance; the counter only shows it. A new balance retargets the
// counter: the running tween stops where it is and a new one counts from the value shown to the
// new target, so overlapping changes (a purchase, a level-up's chips, a game's result) always end
// on the last value given, never on an older one. A jump (the user-info refresh, a video credit)
// shows its value at once and ends any count.
//
// Holds: a reward whose chips are still on their way to the counter holds its amount. While
// amounts are held the counter shows at most the balance minus what is held, and never less than
// the balance it had when the first hold began (a hold taken before the server's new balance
// arrives does not make the counter dip); a release counts the released amount in (after its
// delay). Every write below goes through the holds, so a refresh, a video credit or a count-up
// during a reward's flight never shows the reward's chips early.
//
// Whoever starts a count may ask to be told when the counter reaches its target: every such wish
// made while the counter heads for that target runs once the count ends there (or a jump lands on
// it); a retarget to another value keeps the wishes for the new end, a jump elsewhere drops them.
//
// Main thread; the tween lives as long as the counter.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/object.h"
#include "platform/scene/text.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween.h"
#include "shell/durations.h"

namespace tess::shell {

class ChipCounter {
 public:
  static constexpr float kCountSeconds = durations::kChipCount;

  // The tween's id is `id` (unique per counter).
  explicit ChipCounter(std::string id);
  ~ChipCounter();
  ChipCounter(const ChipCounter&) = delete;
  ChipCounter& operator=(const ChipCounter&) = delete;

  // The text the counter writes; a new one shows the current value at once (a count goes on).
  void bind(scene::Handle<scene::Text> text);

  // Shows `value` at once; a running count ends here.
  void show(int value);
  // Counts from the value shown to `target` over `seconds`, starting after `delay`. `reached` (if
  // set) runs once the counter shows `target` at the end of a count.
  void countTo(int target, float seconds = kCountSeconds, float delay = 0.f, std::function<void()> reached = {},
               tween::Ease ease = tween::kDefaultEase);
  // Shows `from`, then counts to `to` (the game end's count-up of its result).
  void countFrom(int from, int to, float seconds, tween::Ease ease = tween::Ease::Linear);

  // Holds `amount` more (see above).
  void hold(int amount);
  // Holds `amount` more that `balance` (the account's balance, which the counter may not have been
  // given yet) already includes: the counter shows at most `balance` less it, whatever it showed.
  void holdCredited(int amount, int balance);
  // Releases up to `amount` of what is held and counts to the balance (`balance` when given, the
  // last one otherwise) over `seconds` after `delay`; with nothing held, it simply counts there.
  void release(int amount, float delay = 0.f, std::optional<int> balance = std::nullopt,
               float seconds = kCountSeconds);

  int shown() const { return state_->shown; }
  int held() const { return state_->held; }
  // The balance last given (show, countTo, countFrom's end).
  int balance() const { return state_->balance; }
  int target() const { return state_->target; }
  bool counting() const { return tween_.isActive(); }

 private:
  // What the tween's callbacks reach; they hold it weakly, so a counter that is gone is not written.
  struct State {
    scene::Handle<scene::Text> text;
    int shown = 0;
    int target = 0;
    int balance = 0;
    int held = 0;
    int base = 0;  // the balance under which nothing is held back
    // What the counter may show of `balance`.
    int allowed(int value) const;
    std::vector<std::function<void()>> reached;
    void write() const;
    void reach();
  };

  void start(int target, float seconds, float delay, tween::Ease ease);

  std::string id_;
  std::shared_ptr<State> state_;
  tween::Tween tween_;
};

}  // namespace tess::shell
