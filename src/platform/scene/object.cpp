/*
 * Turns ids into live objects through one shared slot table. A new object takes a freed slot, or a
 * fresh one when none is free, and keeps its index and generation as its id. Destruction empties
 * the slot and puts it up for reuse, and lookup() returns an object only while the generations
 * match.
 */
#include "platform/scene/object.h"

#include <vector>

#include "platform/core/thread_check.h"

namespace tess::scene {
namespace {

struct Slot {
  Object* object = nullptr;
  std::uint32_t generation = 1;
};

struct SlotTable {
  std::vector<Slot> slots = std::vector<Slot>(1);  // slot 0 stays empty
  std::vector<std::uint32_t> freeList;
  std::size_t live = 0;
};

SlotTable& table() {
  static SlotTable t;
  return t;
}

}  // namespace

// The slot table is not locked: every object is made, destroyed and looked up on the main thread.
Object::Object() {
  TESS_ASSERT_MAIN_THREAD("a new scene object (node or component)");
  auto& t = table();
  std::uint32_t index;
  if (!t.freeList.empty()) {
    index = t.freeList.back();
    t.freeList.pop_back();
  } else {
    index = static_cast<std::uint32_t>(t.slots.size());
    t.slots.emplace_back();
  }
  t.slots[index].object = this;
  id_ = {index, t.slots[index].generation};
  ++t.live;
}

Object::~Object() {
  TESS_ASSERT_MAIN_THREAD("a scene object being destroyed (node or component)");
  auto& t = table();
  auto& slot = t.slots[id_.index];
  slot.object = nullptr;
  // Slot 5 at generation 1 gave the id {5, 1}; its next object gets {5, 2}, so old handles find
  // nothing.
  ++slot.generation;
  t.freeList.push_back(id_.index);
  --t.live;
}

Object* Object::lookup(ObjectId id) {
  TESS_ASSERT_MAIN_THREAD("a scene handle (node or component)");
  auto& t = table();
  if (id.index == 0 || id.index >= t.slots.size()) return nullptr;
  const auto& slot = t.slots[id.index];
  return slot.generation == id.generation ? slot.object : nullptr;
}

std::size_t Object::liveCount() { return table().live; }

}  // namespace tess::scene
