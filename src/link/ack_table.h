#pragma once
// The callbacks waiting for the server's answer, by call id. Ids are taken in increasing order and
// answers mostly come back in that order, so the entries sit in a ring in id order: keeping and
// answering one allocates nothing once the ring has grown to the number in flight, and finding an
// answer's entry is a look at the oldest one (a binary search when answers come out of order).
// Not thread-safe: the socket guards it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "link/sc_emitter.h"

namespace tess::link::ScClient {

class AckTable {
 public:
  struct Waiting {
    std::int64_t cid = 0;
    std::string name;
    Ackcall ack;
  };

  // Keeps `ack` for `cid`. An entry already kept for the same id is handed back (displaced).
  std::optional<Waiting> keep(std::int64_t cid, const std::string& name, Ackcall ack);
  // The entry of `rid`, taken out; nothing when none waits for it.
  std::optional<Waiting> take(std::int64_t rid);
  // Every entry, taken out, in id order.
  std::vector<Waiting> takeAll();

  std::size_t size() const { return waiting_; }
  bool empty() const { return waiting_ == 0; }

 private:
  struct Slot {
    std::int64_t cid = 0;
    bool waiting = false;  // false: a hole left by an answer that came out of order
    std::string name;
    Ackcall ack;
  };

  Slot& at(std::size_t offset) { return ring_[(head_ + offset) & (ring_.size() - 1)]; }
  // The offset of `cid` among the used slots, or used_ when it is not there.
  std::size_t find(std::int64_t cid);
  void grow();
  // Drops the holes at the front.
  void trim();
  Waiting release(Slot& slot);

  std::vector<Slot> ring_;  // size 0 or a power of two
  std::size_t head_ = 0;    // the oldest used slot
  std::size_t used_ = 0;    // slots in use from head_, holes included
  std::size_t waiting_ = 0;
};

}  // namespace tess::link::ScClient
