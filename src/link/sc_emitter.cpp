/*
 * Keeps one handler per name in each of three tables and calls it when a frame arrives.
 * Registration and lookup take the same lock, but the call itself happens after it is released,
 * with exceptions contained by `runGuarded`.
 */
#include "link/sc_emitter.h"

#include <fmt/format.h>

#include "platform/core/exception_barrier.h"

namespace tess::link::ScClient {

namespace {

// Returns a shared copy of the pointer, so a handler stays alive while it runs even if it is
// replaced or cleared meanwhile. It may also call `On` itself, which would deadlock if the lock
// were still held.
template <class Fn, class Table>
std::shared_ptr<const Fn> lookup(std::mutex& mutex, const Table& table, const std::string& name) {
  std::lock_guard lock(mutex);
  auto it = table.find(name);
  return it == table.end() ? nullptr : it->second;
}

}  // namespace

Emitter& Emitter::On(const std::string& event, Listener fn) {
  std::lock_guard lock(mutex_);
  // `emplace` keeps an existing entry, so the old one has to go first. An empty `fn` therefore
  // just unregisters.
  singlecallbacks_.erase(event);
  if (fn) singlecallbacks_.emplace(event, std::make_shared<const Listener>(std::move(fn)));
  return *this;
}

Emitter& Emitter::On(const std::string& event, AckListener fn) {
  std::lock_guard lock(mutex_);
  singleackcallbacks_.erase(event);
  if (fn) singleackcallbacks_.emplace(event, std::make_shared<const AckListener>(std::move(fn)));
  return *this;
}

Emitter& Emitter::OnSubscribe(const std::string& channel, Listener fn) {
  std::lock_guard lock(mutex_);
  publishcallbacks_.erase(channel);
  if (fn) publishcallbacks_.emplace(channel, std::make_shared<const Listener>(std::move(fn)));
  return *this;
}

// A handler that throws is logged and the call returns as if it had run: the frame's reader goes on.
void Emitter::HandleEmit(const std::string& name, const Json& data) const {
  if (auto fn = lookup<Listener>(mutex_, singlecallbacks_, name)) {
    runGuarded([&] { return fmt::format("socket: the handler of event \"{}\"", name); }, [&] { (*fn)(name, data); });
  }
}

void Emitter::HandlePublish(const std::string& name, const Json& data) const {
  if (auto fn = lookup<Listener>(mutex_, publishcallbacks_, name)) {
    runGuarded([&] { return fmt::format("socket: the publication handler of channel \"{}\"", name); },
                [&] { (*fn)(name, data); });
  }
}

// Without a handler `ack` is dropped uncalled; `HasEventAck` tells whether one is registered.
void Emitter::HandleEmitAck(const std::string& name, const Json& data, Ackcall ack) const {
  if (auto fn = lookup<AckListener>(mutex_, singleackcallbacks_, name)) {
    runGuarded([&] { return fmt::format("socket: the handler of event \"{}\"", name); },
                [&] { (*fn)(name, data, std::move(ack)); });
  }
}

bool Emitter::HasEventAck(const std::string& name) const {
  std::lock_guard lock(mutex_);
  return singleackcallbacks_.count(name) != 0;
}

// A handler already looked up by another thread can still finish its call.
void Emitter::clearHandlers() {
  std::lock_guard lock(mutex_);
  singlecallbacks_.clear();
  singleackcallbacks_.clear();
  publishcallbacks_.clear();
}

}  // namespace tess::link::ScClient
