// Acknowledgements: the callbacks waiting for the server's answer to a frame, by call id. Each is
// called exactly once: with the answer, or with the "connection closed" error when its connection
// ends first.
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
  std::optional<AckTable::Waiting> displaced;
  std::int64_t cid = 0;
  {
    std::lock_guard lock(acksMutex_);
    cid = nextCallId();
    displaced = acks_.keep(cid, name, std::move(ack));
  }
  if (displaced) callAck(displaced->name, displaced->ack, connectionClosed(), nullptr);
  return cid;
}

void Socket::answerReceived(std::int64_t rid, const Json& error, const Json& data) {
  std::optional<AckTable::Waiting> entry;
  {
    std::lock_guard lock(acksMutex_);
    entry = acks_.take(rid);
  }
  if (entry) callAck(entry->name, entry->ack, error, data);  // else an answer nobody waits for
}

void Socket::failPendingAcks(bool restartCount) {
  std::vector<AckTable::Waiting> waiting;
  {
    std::lock_guard lock(acksMutex_);
    waiting = acks_.takeAll();
    // Call id 1 is the handshake's, taken here so that no frame sent meanwhile can take it.
    if (restartCount) counter_.store(kHandshakeCallId);
  }
  if (waiting.empty()) return;
  // In the order the frames were sent.
  Log::warning("socket: {} acknowledgement(s) still waiting end with \"connection closed\"", waiting.size());
  for (const auto& entry : waiting) callAck(entry.name, entry.ack, connectionClosed(), nullptr);
}

}  // namespace tess::link::ScClient
