#pragma once
// Weak handles to scene objects. Every node and component takes a slot in a process-wide table
// when it is made; the slot's generation grows when the object dies, so a handle taken earlier
// reports the object as gone instead of pointing at freed memory. Closures and callbacks hold
// handles, never raw pointers. Main thread only (a handle may be copied anywhere, but only
// dereferenced on the main thread).

#include <cstdint>

namespace tess::scene {

struct ObjectId {
  std::uint32_t index = 0;  // 0 is never a live slot
  std::uint32_t generation = 0;
  constexpr bool operator==(const ObjectId&) const = default;
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectId objectId() const { return id_; }

  // The live object for `id`, or nullptr when it has been destroyed (or never existed).
  static Object* lookup(ObjectId id);
  // Number of live objects (for leak checks in tests).
  static std::size_t liveCount();

 private:
  ObjectId id_;
};

template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(T* object) : id_(object ? object->objectId() : ObjectId{}) {}  // NOLINT: implicit on purpose

  T* get() const { return static_cast<T*>(Object::lookup(id_)); }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool alive() const { return get() != nullptr; }
  ObjectId id() const { return id_; }
  void reset() { id_ = {}; }

  friend bool operator==(const Handle& a, const Handle& b) { return a.id_ == b.id_; }

 private:
  ObjectId id_;
};

class Node;
using NodeHandle = Handle<Node>;

}  // namespace tess::scene
