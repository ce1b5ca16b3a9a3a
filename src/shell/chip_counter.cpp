/*
 * Shows a chip count that jumps or counts to its value while part of the balance can be held back.
 * The balance is the full value, shown is what the label reads, and target is where shown is
 * heading; new values pass through allowed() before they become a target. The state is shared, and
 * the tween's callbacks keep only weak references to it.
 */
#include "shell/chip_counter.h"

#include <algorithm>

namespace tess::shell {

ChipCounter::ChipCounter(std::string id) : id_(std::move(id)), state_(std::make_shared<State>()) {}

ChipCounter::~ChipCounter() { tween_.kill(); }

void ChipCounter::State::write() const {
  if (scene::Text* t = text.get()) t->setText(std::to_string(shown));
}

void ChipCounter::State::reach() {
  // Taken out of the list first, so a callback that calls countTo adds to a fresh list, not the
  // one being walked.
  auto wishes = std::move(reached);
  reached.clear();
  for (auto& w : wishes)
    if (w) w();
}

// Holds back only what has arrived above base. With base 100 and 50 held, 150 shows as 100, 180 as
// 130, and 80 stays 80.
int ChipCounter::State::allowed(int value) const {
  if (held <= 0) return value;
  const int arrived = std::max(0, value - base);
  return value - std::min(held, arrived);
}

void ChipCounter::hold(int amount) {
  if (amount <= 0) return;
  State& s = *state_;
  if (s.held == 0) s.base = s.balance;
  s.held += amount;
  const int limit = s.allowed(s.balance);
  if (s.target > limit || s.shown > limit) show(s.balance);
}

void ChipCounter::holdCredited(int amount, int balance) {
  if (amount <= 0) return;
  State& s = *state_;
  if (s.held == 0) s.base = s.balance;
  // For an amount the balance may already contain: base drops to the level before it. With 50 held
  // out of 150, base becomes 100 and the label falls back to 100.
  s.base = std::min(s.base, balance - amount);
  s.held += amount;
  const int limit = s.allowed(s.balance);
  if (s.target > limit || s.shown > limit) show(s.balance);
}

void ChipCounter::release(int amount, float delay, std::optional<int> balance, float seconds) {
  State& s = *state_;
  if (balance) s.balance = *balance;
  const int released = std::clamp(amount, 0, s.held);
  s.held -= released;
  // Base rises by what is released, so the rest stays hidden. With base 100, 50 held and balance
  // 150, releasing 20 gives 150 - min(30, 30) = 120.
  s.base += released;
  start(s.allowed(s.balance), seconds, delay, tween::kDefaultEase);
}

void ChipCounter::bind(scene::Handle<scene::Text> text) {
  if (state_->text.get() == text.get()) return;
  state_->text = std::move(text);
  state_->write();
}

void ChipCounter::show(int value) {
  tween_.kill();
  State& s = *state_;
  s.balance = value;
  value = s.allowed(value);
  // Jumping to the value already being counted to completes that count and runs its callbacks; any
  // other value drops them uncalled.
  const bool landed = value == s.target;
  s.shown = s.target = value;
  s.write();
  if (landed) {
    s.reach();
  } else {
    s.reached.clear();
  }
}

void ChipCounter::countTo(int target, float seconds, float delay, std::function<void()> reached, tween::Ease ease) {
  if (reached) state_->reached.push_back(std::move(reached));
  state_->balance = target;
  start(state_->allowed(target), seconds, delay, ease);
}

void ChipCounter::countFrom(int from, int to, float seconds, tween::Ease ease) {
  tween_.kill();
  State& s = *state_;
  s.balance = to;
  const int end = s.allowed(to);
  // During a hold the count must not start above the value it may end on.
  s.shown = s.held > 0 ? std::min(from, end) : from;
  s.write();
  start(end, seconds, 0.f, ease);
}

void ChipCounter::start(int target, float seconds, float delay, tween::Ease ease) {
  // Only the tween is replaced; callbacks still waiting carry over and run when the new count
  // ends.
  tween_.kill();
  State& s = *state_;
  s.target = target;
  if (s.shown == target && delay <= 0.f) {
    s.write();
    s.reach();
    return;
  }
  std::weak_ptr<State> weak = state_;
  tween_ = tween::to<int>(
               LifetimeToken(state_),
               [weak] {
                 auto st = weak.lock();
                 return st ? st->shown : 0;
               },
               [weak](int v) {
                 if (auto st = weak.lock()) {
                   st->shown = v;
                   st->write();
                 }
               },
               target, seconds)
               .setEase(ease)
               .setDelay(delay)
               .setId(id_)
               .onComplete([weak] {
                 if (auto st = weak.lock()) st->reach();
               });
}

}  // namespace tess::shell
