/*
 * Keeps waiting callbacks in a ring sorted by id, addressed by offsets from the oldest slot, with
 * used_ as the answer for "not found". An entry taken out of order leaves a hole that keeps its
 * id, so the binary search still works; trim drops holes once they reach the front. used_ counts
 * holes, waiting_ does not.
 */
#include "link/ack_table.h"

#include <algorithm>

namespace tess::link::ScClient {

std::size_t AckTable::find(std::int64_t cid) {
  // Has to come first: at() on a ring without slots would index an empty vector.
  if (used_ == 0) return used_;
  if (at(0).cid == cid) return 0;
  // The used slots hold increasing ids (holes keep theirs).
  std::size_t low = 0, high = used_;
  while (low < high) {
    const std::size_t mid = low + (high - low) / 2;
    if (at(mid).cid < cid) {
      low = mid + 1;
    } else {
      high = mid;
    }
  }
  return low < used_ && at(low).cid == cid ? low : used_;
}

// Doubling from 16 keeps the size a power of two, which the mask in at() needs. The slots are
// moved in offset order while head_ still fits the old ring, so head_ is reset last.
void AckTable::grow() {
  std::vector<Slot> bigger(ring_.empty() ? 16 : ring_.size() * 2);
  for (std::size_t i = 0; i < used_; ++i) bigger[i] = std::move(at(i));
  ring_ = std::move(bigger);
  head_ = 0;
}

void AckTable::trim() {
  while (used_ > 0 && !at(0).waiting) {
    head_ = (head_ + 1) & (ring_.size() - 1);
    --used_;
  }
}

AckTable::Waiting AckTable::release(Slot& slot) {
  Waiting out{slot.cid, std::move(slot.name), std::move(slot.ack)};
  slot.ack = nullptr;
  slot.waiting = false;
  --waiting_;
  return out;
}

std::optional<AckTable::Waiting> AckTable::keep(std::int64_t cid, const std::string& name, Ackcall ack) {
  std::optional<Waiting> displaced;
  if (used_ > 0 && cid <= at(used_ - 1).cid) {
    // Not the newest id: the same id again, or an id of an earlier count (rare).
    const std::size_t same = find(cid);
    if (same != used_) {
      Slot& slot = at(same);
      // A hole with this id is simply filled again. For a waiting entry, release lowers waiting_
      // and the increment below restores it.
      if (slot.waiting) displaced = release(slot);
      slot.name = name;
      slot.ack = std::move(ack);
      slot.waiting = true;
      ++waiting_;
      return displaced;
    }
    if (used_ == ring_.size()) grow();
    // In id order: the later slots move up by one.
    std::size_t place = used_;
    // Keeping 7 among 5, 6, 9 moves 9 to offset 3 and puts 7 at offset 2. Holes move along with
    // their ids.
    while (place > 0 && at(place - 1).cid > cid) {
      at(place) = std::move(at(place - 1));
      --place;
    }
    Slot& slot = at(place);
    slot.cid = cid;
    slot.name = name;
    slot.ack = std::move(ack);
    slot.waiting = true;
    ++used_;
    ++waiting_;
    return displaced;
  }
  if (used_ == ring_.size()) grow();
  Slot& slot = at(used_);
  slot.cid = cid;
  slot.name = name;  // reuses the slot's room
  slot.ack = std::move(ack);
  slot.waiting = true;
  ++used_;
  ++waiting_;
  return displaced;
}

std::optional<AckTable::Waiting> AckTable::take(std::int64_t rid) {
  const std::size_t offset = find(rid);
  if (offset == used_ || !at(offset).waiting) return std::nullopt;
  Waiting out = release(at(offset));
  trim();
  return out;
}

std::vector<AckTable::Waiting> AckTable::takeAll() {
  std::vector<Waiting> all;
  all.reserve(waiting_);
  for (std::size_t i = 0; i < used_; ++i) {
    if (at(i).waiting) all.push_back(release(at(i)));
  }
  // The releases have already brought waiting_ to 0; the ring keeps its size for later entries.
  used_ = 0;
  head_ = 0;
  return all;
}

}  // namespace tess::link::ScClient
