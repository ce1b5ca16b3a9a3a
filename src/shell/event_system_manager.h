#pragma once
// The global input block: screens turn the UI's input off while an animation or a request runs and
// on again when it ends.
//
// Blocks may overlap (a popup fading in while a sign-in request runs), so input is off while any
// block is open: each TurnOff() opens one and each TurnOn() closes one, and input comes back only
// when the last is closed. A TurnOn() with nothing open is logged and ignored. Code that holds a
// block across several frames can take an InputBlock instead: it closes exactly its own block when
// released or destroyed, so a stray TurnOn() elsewhere cannot lift it.
//
// Reached as Singleton<EventSystemManager>::Instance() (or EventSystemManager::Instance()). It
// switches the input layer's current event system; destroying the manager turns input back on.

#include <cstdint>
#include <set>

#include "platform/scene/object.h"
#include "shell/singleton.h"

namespace tess {

class EventSystemManager;

class InputBlock {
 public:
  InputBlock() = default;
  InputBlock(InputBlock&& other) noexcept;
  InputBlock& operator=(InputBlock&& other) noexcept;
  InputBlock(const InputBlock&) = delete;
  InputBlock& operator=(const InputBlock&) = delete;
  ~InputBlock() { release(); }

  // Closes this block (once; later calls do nothing).
  void release();
  bool held() const { return id_ != 0; }

 private:
  friend class EventSystemManager;
  InputBlock(scene::Handle<EventSystemManager> owner, std::uint64_t id) : owner_(owner), id_(id) {}
  scene::Handle<EventSystemManager> owner_;
  std::uint64_t id_ = 0;
};

class EventSystemManager : public Singleton<EventSystemManager> {
 public:
  void TurnOff();
  void TurnOn();
  [[nodiscard]] InputBlock Block();

  bool inputEnabled() const { return openBlocks() == 0; }
  int openBlocks() const { return turnedOff_ + static_cast<int>(held_.size()); }

 protected:
  void onCreated() override;
  void onDestroy() override;

 private:
  friend class InputBlock;
  void releaseBlock(std::uint64_t id);
  void apply() const;

  int turnedOff_ = 0;
  std::set<std::uint64_t> held_;
  std::uint64_t nextBlock_ = 0;
};

}  // namespace tess
