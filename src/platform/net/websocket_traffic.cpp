// The open TLS websocket connection, on the network thread: reading frames and raising them,
// writing the queued frames in order, keep-alive, and the closing handshake.
//
// Frames are written straight into the gathering layer under the websocket
// (websocket_gathering_stream.h): frames sent together leave as one TLS write, with no write
// operation per frame. Keep-alive is a ticking timer that looks at a count of
// received frames, so no timer is re-armed per frame.
//
// A connection that ends is reported with its own cause: the peer's close code and reason, a
// message over the size limit (1009), a text that is not UTF-8 (1007), another breach of the
// protocol (1002), a lost connection (1006).

#include <algorithm>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <vector>

#include "platform/core/log.h"
#include "platform/net/websocket_core.h"

namespace tess::net::tls_websocket {

// A ping after keepAlivePing without anything received; a peer silent for two intervals is given
// up. The timer ticks four times an interval and is never re-armed by traffic.
std::chrono::steady_clock::duration Core::keepAliveTickPeriod() const {
  return std::max<std::chrono::steady_clock::duration>(options_.keepAlivePing / 4, std::chrono::milliseconds(1));
}

void Core::startKeepAlive(const std::shared_ptr<Connection>& c) {
  if (options_.keepAlivePing.count() <= 0) return;
  c->quietSince = std::chrono::steady_clock::now();
  c->heardAtTick = c->heard;
  c->keepAliveTimer.expires_after(keepAliveTickPeriod());
  c->keepAliveTimer.async_wait([self = shared_from_this(), c](const error_code& ec) {
    if (!ec) self->keepAliveTick(c);
  });
}

void Core::keepAliveTick(const std::shared_ptr<Connection>& c) {
  if (!isCurrent(c) || c->phase != Phase::Open) return;
  const auto now = std::chrono::steady_clock::now();
  if (c->heard != c->heardAtTick) {
    c->heardAtTick = c->heard;
    c->quietSince = now;
    c->pinged = false;
  }
  const auto quiet = now - c->quietSince;
  if (quiet >= options_.keepAlivePing * 2) {
    return fail(c, "connection to " + c->url.endpointText() + " timed out: nothing received for " +
                       std::to_string(options_.keepAlivePing.count() * 2) + " ms");
  }
  if (quiet >= options_.keepAlivePing && !c->pinged && !c->pingWriting) {
    c->pinged = true;
    c->pingWriting = true;
    // A failed ping shows as a failed read or write; nothing to do here.
    c->stream.async_ping({}, [c](const error_code&) { c->pingWriting = false; });
  }
  c->keepAliveTimer.expires_at(c->keepAliveTimer.expiry() + keepAliveTickPeriod());
  c->keepAliveTimer.async_wait([self = shared_from_this(), c](const error_code& ec) {
    if (!ec) self->keepAliveTick(c);
  });
}

void Core::readNext(const std::shared_ptr<Connection>& c) {
  c->stream.async_read(c->readBuffer, [self = shared_from_this(), c](const error_code& ec, std::size_t) {
    if (!self->isCurrent(c)) return;
    if (ec) return self->readFailed(c, ec);
    ++c->heard;
    const auto data = c->readBuffer.cdata();
    const auto* bytes = static_cast<const char*>(data.data());
    if (c->stream.got_text()) {
      std::string text(bytes, data.size());
      c->readBuffer.consume(c->readBuffer.size());
      self->emit("websocket: a handler of the text event", [&](WebSocket& o) { o.onText.raise(std::move(text)); });
    } else {
      std::vector<std::uint8_t> binary(bytes, bytes + data.size());
      c->readBuffer.consume(c->readBuffer.size());
      self->emit("websocket: a handler of the binary event",
                 [&](WebSocket& o) { o.onBinary.raise(std::move(binary)); });
    }
    if (self->isCurrent(c)) self->readNext(c);
  });
}

void Core::readFailed(const std::shared_ptr<Connection>& c, const error_code& ec) {
  if (ec == websocket::error::closed) {
    // The peer's close frame: the closing handshake is done, whoever started it.
    const auto& why = c->stream.reason();
    std::uint16_t code = why.code != 0 ? static_cast<std::uint16_t>(why.code) : c->closeCode;
    std::string reason(why.reason.data(), why.reason.size());
    finish(c, code, std::move(reason), std::nullopt, false);
    return;
  }
  if (c->phase == Phase::Closing) return;  // the close operation reports how the closing ended
  // The websocket refused what the peer sent; it has sent its close frame with the matching code.
  const std::string peer = c->url.endpointText();
  if (ec == websocket::error::message_too_big) {
    return fail(c,
                "a message from " + peer + " is larger than " +
                    std::to_string(kMaxIncomingMessageBytes / (1024 * 1024)) + " MB",
                kMessageTooBig);
  }
  if (ec == websocket::error::bad_frame_payload) {
    return fail(c, "a text frame from " + peer + " is not valid UTF-8", kInvalidPayload);
  }
  if (ec == websocket::condition::protocol_violation) {
    return fail(c, peer + " broke the websocket protocol: " + ec.message(), kProtocolError);
  }
  fail(c, "connection to " + peer + " lost: " + ec.message());
}

// A TLS write failed outside the websocket's own teardown. While a close frame from the peer is
// being answered, the read that brought it reports the close; otherwise the connection is lost.
void Core::writeFailed(const std::shared_ptr<Connection>& c, const error_code& ec) {
  if (c->peerSentClose) return;
  fail(c, "sending to " + c->url.endpointText() + " failed: " + ec.message());
}

void Core::pumpWrites() {
  {
    std::lock_guard lock(mutex_);
    wakePending_ = false;
  }
  auto c = conn_;
  if (!isCurrent(c) || c->phase != Phase::Open) return;
  writeNext(c);
}

// Every queued frame, taken under one lock, goes straight into the gathering layer as a websocket
// frame of its own (websocket_gathering_stream.h), in order; they leave together in the next TLS
// write. The websocket's own writes (pongs, keep-alive pings, the close frame) are appended whole
// between them, so the order on the wire is the order of the writes. What is still unsent counts
// against the outgoing cap until the next take.
void Core::writeNext(const std::shared_ptr<Connection>& c) {
  if (c->phase != Phase::Open || c->peerSentClose) return;
  {
    const std::size_t gathered = c->stream.next_layer().backlog();
    std::lock_guard lock(mutex_);
    if (c->gen == gen_) {
      std::swap(c->sending, outbox_);
      unsentAtLastTake_ = gathered + outboxBytes_;
      outboxBytes_ = 0;
    }
  }
  auto& gather = c->stream.next_layer();
  for (const std::string& text : c->sending) {
    if (!gather.appendTextFrame(text)) break;  // the failed write ends the connection
  }
  c->sending.clear();  // keeps its room for the next take
  if (c->closeRequested) beginClosingHandshake(c);
}

void Core::startClose(std::uint64_t gen, std::uint16_t code, std::string reason) {
  auto c = conn_;
  if (!isCurrent(c) || c->gen != gen) return;
  if (c->phase == Phase::Connecting) {
    finish(c, code, std::move(reason), std::nullopt, true);
    return;
  }
  if (c->closeRequested) return;
  c->closeRequested = true;
  c->closeCode = code;
  c->closeReason = std::move(reason);
  // The wait counts from here: frames that cannot leave hold the close frame up as well.
  c->closeTimer.expires_after(options_.closeTimeout);
  c->closeTimer.async_wait([self = shared_from_this(), c](const error_code& ec) {
    if (!ec) self->closeTimedOut(c);
  });
  // Frames queued before close() go out first; the close frame follows the last of them.
  writeNext(c);
}

void Core::closeTimedOut(const std::shared_ptr<Connection>& c) {
  if (!isCurrent(c)) return;
  Log::info("websocket: no close frame from {} within {} ms; the connection is dropped", c->url.endpointText(),
            options_.closeTimeout.count());
  finish(c, c->closeCode, c->closeReason, std::nullopt, true);
}

void Core::beginClosingHandshake(const std::shared_ptr<Connection>& c) {
  if (c->phase != Phase::Open) return;
  c->phase = Phase::Closing;
  websocket::close_reason why(static_cast<websocket::close_code>(c->closeCode), c->closeReason.substr(0, 123));
  c->stream.async_close(why, [self = shared_from_this(), c](const error_code& ec) {
    if (!self->isCurrent(c)) return;
    if (ec) {
      Log::warning("websocket: closing {} did not finish cleanly: {}", c->url.endpointText(), ec.message());
      self->finish(c, c->closeCode, c->closeReason, std::nullopt, true);
      return;
    }
    const auto& peer = c->stream.reason();
    const std::uint16_t code = peer.code != 0 ? static_cast<std::uint16_t>(peer.code) : c->closeCode;
    std::string reason = peer.code != 0 ? std::string(peer.reason.data(), peer.reason.size()) : c->closeReason;
    self->finish(c, code, std::move(reason), std::nullopt, false);
  });
}

}  // namespace tess::net::tls_websocket
