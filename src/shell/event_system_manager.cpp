/*
 * Two sources keep input off: a counter moved by TurnOff and TurnOn, and a set of ids handed out
 * by Block. Changes to either are pushed to the current event system through apply, which
 * recomputes the state from both. Tokens reach the manager through a handle and close their id by
 * way of releaseBlock.
 */
#include "shell/event_system_manager.h"

#include <utility>

#include "platform/core/log.h"
#include "platform/input/event_system.h"

namespace tess {

InputBlock::InputBlock(InputBlock&& other) noexcept
    : owner_(std::exchange(other.owner_, {})), id_(std::exchange(other.id_, 0)) {}

InputBlock& InputBlock::operator=(InputBlock&& other) noexcept {
  if (this != &other) {
    release();
    owner_ = std::exchange(other.owner_, {});
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

void InputBlock::release() {
  // The id is zeroed before the manager is called, so a repeated release stops at the next line.
  const std::uint64_t id = std::exchange(id_, 0);
  if (id == 0) return;
  if (EventSystemManager* m = owner_.get()) m->releaseBlock(id);
  owner_.reset();
}

void EventSystemManager::TurnOff() {
  ++turnedOff_;
  apply();
}

void EventSystemManager::TurnOn() {
  if (turnedOff_ == 0) {
    Log::warning("EventSystemManager: TurnOn without an open TurnOff ignored ({} held blocks stay)", held_.size());
    return;
  }
  --turnedOff_;
  apply();
}

InputBlock EventSystemManager::Block() {
  const std::uint64_t id = ++nextBlock_;
  held_.insert(id);
  apply();
  return InputBlock(scene::Handle<EventSystemManager>(this), id);
}

void EventSystemManager::releaseBlock(std::uint64_t id) {
  // An id already gone, as after onDestroy, changes nothing.
  if (held_.erase(id) > 0) apply();
}

void EventSystemManager::apply() const {
  if (input::EventSystem* es = input::EventSystem::current()) es->setEnabled(inputEnabled());
}

void EventSystemManager::onCreated() {
  Singleton<EventSystemManager>::onCreated();
  apply();
}

void EventSystemManager::onDestroy() {
  turnedOff_ = 0;
  held_.clear();
  // A replaced manager must skip this: with its own blocks just cleared, it would switch input on
  // over those of its successor.
  if (Instance() == this || Instance() == nullptr) apply();
}

}  // namespace tess
