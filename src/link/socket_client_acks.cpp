// Acknowledgements: the callbacks waiting for the server's answer to a frame, by call id. Each is
// called exactly once: with the answer, or with the "connection closed" error when its connection
// ends first.
#include <algorithm>
#include <vector>

#include "platform/core/exception_barrier.h"
#include "link/socket_client.h"
#include "platform/core/log.h"

namespace tess::link::ScClient {

namespace {

const Json& connectionClosed() {
  static const Json error = "connection closed";
  return error;
}

void callAck(const std::string& name, const Ackcall& ack, const Json& error, const Json& data) {
  if (!ack) {
    Log::debug("Ack function is null");
    return;
  }
  runGuarded([&] { return fmt::format("socket: the acknowledgement callback of \"{}\"", name); },
              [&] { ack(name, error, data); });
}

}  // namespace

std::size_t Socket::pendingAcks() const {
  std::lock_guard lock(acksMutex_);
  return acks_.size();
}

// The id is taken under the lock that the restart of the count takes, so an id and its callback
// always belong to the same connection. Should an id be taken twice all the same (a frame sent
// while a connection opened), the earlier callback ends with the error instead of being lost.
std::int64_t Socket::keepAck(const std::string& name, Ackcall ack) {
  std::optional<std::pair<std::string, Ackcall>> displaced;
  std::int64_t cid = 0;
  {
    std::lock_guard lock(acksMutex_);
    cid = nextCallId();
    auto [it, inserted] = acks_.try_emplace(cid, name, std::move(ack));
    if (!inserted) {
      displaced = std::exchange(it->second, {name, std::move(ack)});
    }
  }
  if (displaced) callAck(displaced->first, displaced->second, connectionClosed(), nullptr);
  return cid;
}

void Socket::answerReceived(std::int64_t rid, const Json& error, const Json& data) {
  std::optional<std::pair<std::string, Ackcall>> entry;
  {
    std::lock_guard lock(acksMutex_);
    auto it = acks_.find(rid);
    if (it == acks_.end()) return;  // an answer nobody waits for
    entry = std::move(it->second);
    acks_.erase(it);
  }
  callAck(entry->first, entry->second, error, data);
}

void Socket::failPendingAcks(bool restartCount) {
  std::unordered_map<std::int64_t, std::pair<std::string, Ackcall>> waiting;
  {
    std::lock_guard lock(acksMutex_);
    waiting.swap(acks_);
    // Call id 1 is the handshake's, taken here so that no frame sent meanwhile can take it.
    if (restartCount) counter_.store(kHandshakeCallId);
  }
  if (waiting.empty()) return;
  // In the order the frames were sent.
  std::vector<std::int64_t> ids;
  ids.reserve(waiting.size());
  for (const auto& [cid, entry] : waiting) ids.push_back(cid);
  std::sort(ids.begin(), ids.end());
  Log::warning("socket: {} acknowledgement(s) still waiting end with \"connection closed\"", ids.size());
  for (const auto cid : ids) {
    const auto& [name, ack] = waiting.at(cid);
    callAck(name, ack, connectionClosed(), nullptr);
  }
}

}  // namespace tess::link::ScClient
