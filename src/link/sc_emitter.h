#pragma once
// The socket client's handler tables: plain server events, server events that expect an answer,
// and channel publications, each keyed by name. The last registration under a name wins. Tables
// may be changed from any thread; handlers are called outside the table lock, on the caller's thread,
// and an exception escaping a handler is logged and goes no further.

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "link/payload.h"

namespace tess::link::ScClient {

// A plain event or a channel publication: (name, data).
using Listener = std::function<void(const std::string& name, const Json& data)>;
// An answer: (name, error, data). Used both for replies to our frames and for our replies to the server.
using Ackcall = std::function<void(const std::string& name, const Json& error, const Json& data)>;
// A server event whose handler must answer through `ack`.
using AckListener = std::function<void(const std::string& name, const Json& data, Ackcall ack)>;

class Emitter {
 public:
  Emitter() = default;
  Emitter(const Emitter&) = delete;
  Emitter& operator=(const Emitter&) = delete;
  virtual ~Emitter() = default;

  Emitter& On(const std::string& event, Listener fn);
  Emitter& On(const std::string& event, AckListener fn);
  // Publication handler of the channel `channel`.
  Emitter& OnSubscribe(const std::string& channel, Listener fn);

  void HandleEmit(const std::string& name, const Json& data) const;
  void HandlePublish(const std::string& name, const Json& data) const;
  void HandleEmitAck(const std::string& name, const Json& data, Ackcall ack) const;
  bool HasEventAck(const std::string& name) const;

 protected:
  // Drops every handler (used when a socket is retired, so no stale handler runs).
  void clearHandlers();

 private:
  template <class Fn>
  using Table = std::unordered_map<std::string, std::shared_ptr<const Fn>>;

  mutable std::mutex mutex_;
  Table<Listener> singlecallbacks_;
  Table<AckListener> singleackcallbacks_;
  Table<Listener> publishcallbacks_;
};

}  // namespace tess::link::ScClient
