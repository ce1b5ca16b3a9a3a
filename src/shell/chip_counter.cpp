#include "shell/chip_counter.h"

namespace tess::shell {

ChipCounter::ChipCounter(std::string id) : id_(std::move(id)), state_(std::make_shared<State>()) {}

ChipCounter::~ChipCounter() { tween_.kill(); }

void ChipCounter::State::write() const {
  if (scene::Text* t = text.get()) t->setText(std::to_string(shown));
}

void ChipCounter::State::reach() {
  auto wishes = std::move(reached);
  reached.clear();
  for (auto& w : wishes)
    if (w) w();
}

void ChipCounter::bind(scene::Handle<scene::Text> text) {
  if (state_->text.get() == text.get()) return;
  state_->text = std::move(text);
  state_->write();
}

void ChipCounter::show(int value) {
  tween_.kill();
  State& s = *state_;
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
  start(target, seconds, delay, ease);
}

void ChipCounter::countFrom(int from, int to, float seconds, tween::Ease ease) {
  tween_.kill();
  state_->shown = from;
  state_->write();
  start(to, seconds, 0.f, ease);
}

void ChipCounter::start(int target, float seconds, float delay, tween::Ease ease) {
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
