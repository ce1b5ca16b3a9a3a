#pragma once
// The base of every behaviour attached to a node.
//
// Hooks, in the order they run for one component:
//   onCreated   once, the first time the node is active in a loaded scene (right away when the
//               component is added to an active node)
//   onEnable    each time the component becomes active and enabled (before onStart the first time)
//   onStart     once, at the start of the first frame update in which it is active and enabled
//   onUpdate    every frame while active and enabled (a window loop with nothing due runs no
//               frames: a component whose update has work to do says so through needsUpdate(),
//               or needsAmbientUpdate() for slow decorative motion)
//   onFixedUpdate  every fixed step while active and enabled
//   onDisable   each time it stops being active and enabled (also before onDestroy)
//   onDestroy   once, when it is destroyed, if onCreated ran
//
// A component hosts its own tasks (TaskHost) and its own lifetime token. Its tasks run while its
// node is active in the hierarchy, whether or not the component is enabled; they stop when the node
// is deactivated or destroyed and when the component alone is destroyed. Tweens bound to its
// lifetimeToken() die with the component. Both end before the component's memory goes.

#include "platform/core/lifetime.h"
#include "platform/core/task.h"
#include "platform/scene/object.h"

namespace tess::scene {

class Node;
class World;

class Component : public Object, public TaskHost {
 public:
  Component() = default;
  ~Component() override = default;

  Node& node() const { return *node_; }
  World* world() const;

  // The component's own switch; the hooks run only while it and its node are active.
  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool isActiveAndEnabled() const;
  // The component's type and its node's path.
  std::string describeTaskHost() const override;

  // Deferred to the end of the frame, like a node's destruction.
  void destroy();
  bool destroying() const { return destroying_; }

  // Internal to the scene graph: the lifecycle state machine.
  void attachInternal(Node* node) { node_ = node; }
  // Brings the hooks and the tasks in line with the node's activity: runs onCreated/onEnable or
  // onDisable.
  void syncLifecycle();
  // Only the tasks' half of syncLifecycle: they run exactly while the node is active.
  void syncTasks();
  void runStartIfDue();
  // Stops the tasks, runs onDisable and onDestroy, then expires the lifetime token.
  void runDestroyHooks();
  bool created() const { return created_; }
  bool live() const { return live_; }
  bool started() const { return started_; }
  void markDestroying() { destroying_ = true; }

 protected:
  virtual void onCreated() {}
  virtual void onEnable() {}
  virtual void onStart() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}

 public:
  // Called by the world; public so that the world can reach them without friendship.
  virtual void onUpdate(float /*dt*/) {}
  virtual void onFixedUpdate(float /*dt*/) {}
  // True while onUpdate() would change something (an animation plays, a caret blinks, content
  // glides): the next frame is due then. A component whose update only reacts to changes made in
  // frames anyway leaves it false.
  virtual bool needsUpdate() const { return false; }
  // True while onUpdate() changes only slow, decorative things (a glow that breathes, dots that
  // drift): frames at the ambient pace (World::kAmbientFramesPerSecond) show them well enough, so a
  // screen where nothing else moves is drawn that often, not at the display's rate. Every update
  // gets the real time since the last one, so nothing runs slower. needsUpdate() wins over it.
  virtual bool needsAmbientUpdate() const { return false; }

 private:
  Node* node_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool live_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool destroying_ = false;
  bool destroyed_ = false;
};

}  // namespace tess::scene
