#pragma once
// A lifetime token: an object owns a Lifetime, and others (tweens, queued closures, timers) keep a
// LifetimeToken, which expires when the Lifetime ends or is destroyed. Objects already owned by a
// shared_ptr may hand out a weak_ptr to themselves instead; both are a std::weak_ptr<void>.

#include <memory>

namespace tess {

using LifetimeToken = std::weak_ptr<void>;

class Lifetime {
 public:
  Lifetime() = default;
  Lifetime(const Lifetime&) = delete;
  Lifetime& operator=(const Lifetime&) = delete;
  ~Lifetime() = default;

  LifetimeToken token() const { return alive_; }
  bool alive() const { return static_cast<bool>(alive_); }
  // Expires every token handed out so far; later tokens are expired from the start.
  void end() { alive_.reset(); }

 private:
  std::shared_ptr<char> alive_ = std::make_shared<char>();
};

// True when two tokens were made from the same owner (expired or not).
inline bool sameOwner(const LifetimeToken& a, const LifetimeToken& b) {
  return !a.owner_before(b) && !b.owner_before(a);
}

// True when the token was made from some owner, that is, it is not a default-constructed token.
inline bool hasOwner(const LifetimeToken& token) { return !sameOwner(token, LifetimeToken{}); }

}  // namespace tess
