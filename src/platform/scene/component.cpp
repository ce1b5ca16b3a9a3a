/*
 * Keeps a component's hooks and tasks in step with its node. syncLifecycle() compares the wanted
 * state with the live one and runs the hooks for the difference; starts and destruction are queued
 * with the world, which finishes them later through runStartIfDue() and runDestroyHooks().
 */
#include "platform/scene/component.h"

#include <cxxabi.h>
#include <fmt/format.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "platform/core/thread_check.h"
#include "platform/scene/node.h"
#include "platform/scene/world.h"

namespace tess::scene {

World* Component::world() const { return node_ ? node_->world() : nullptr; }

std::string Component::describeTaskHost() const {
  const char* mangled = typeid(*this).name();
  int status = 0;
  // The demangler allocates its result with malloc, so it must be released with free.
  std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  const std::string type = status == 0 && readable ? readable.get() : mangled;
  return node_ ? fmt::format("{} on {}", type, node_->pathFrom(nullptr)) : type;
}

bool Component::isActiveAndEnabled() const { return live_; }

void Component::setEnabled(bool enabled) {
  TESS_ASSERT_MAIN_THREAD(fmt::format("a component of node '{}'", node_ ? node_->name() : std::string()));
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Outside a world only the flag changes; a later syncLifecycle() acts on it.
  if (node_ && node_->world()) syncLifecycle();
  if (World* w = world()) w->markLayoutDirty();
}

void Component::destroy() {
  TESS_ASSERT_MAIN_THREAD(fmt::format("a component of node '{}'", node_ ? node_->name() : std::string()));
  if (destroying_) return;
  destroying_ = true;
  if (World* w = world()) w->queueDestroy(this);
}

void Component::syncTasks() {
  if (destroyed_ || !node_) return;
  const bool nodeActive = node_->activeInHierarchy() && !node_->destroying();
  if (tasksActive() != nodeActive) setTasksActive(nodeActive);
}

void Component::syncLifecycle() {
  if (destroyed_ || !node_) return;
  bool nodeActive = node_->activeInHierarchy() && !node_->destroying();
  // The tasks follow the node, not the enabled switch.
  if (tasksActive() != nodeActive) setTasksActive(nodeActive);
  if (nodeActive && !created_) {
    created_ = true;
    onCreated();
    // Read again because onCreated() may have deactivated or destroyed the node.
    nodeActive = node_->activeInHierarchy() && !node_->destroying();
  }
  bool want = created_ && enabled_ && nodeActive && !destroying_;
  if (want && !live_) {
    // Set before the hook, so that isActiveAndEnabled() is already true inside onEnable().
    live_ = true;
    onEnable();
    if (!started_ && !startQueued_) {
      // Keeps a component toggled off and on before its start from being queued twice.
      startQueued_ = true;
      if (World* w = world()) w->queueStart(this);
    }
  } else if (!want && live_) {
    live_ = false;
    onDisable();
  }
}

void Component::runStartIfDue() {
  startQueued_ = false;
  if (started_ || destroyed_) return;
  if (!live_) return;  // queued again on the next enable
  started_ = true;
  onStart();
}

void Component::runDestroyHooks() {
  if (destroyed_) return;
  // Tasks stop first, so none is active while the closing hooks run.
  setTasksActive(false);
  if (live_) {
    live_ = false;
    onDisable();
  }
  destroyed_ = true;
  if (created_) onDestroy();
  endHost();
}

}  // namespace tess::scene
