#pragma once
// The layer between the websocket and TLS that gathers writes. Private to the websocket's own files
// (it includes Asio and Beast).
//
// Each write the websocket makes is appended to a buffer and reported done at once (through the
// executor, never inline); the buffer goes out as one TLS write after the handlers already queued
// have run, so a burst of frames leaves in one go. While that write is on the wire the next frames
// gather for the following one. A failed write fails every later write; it is reported through
// onWriteFailed unless the websocket is tearing the connection down (then the websocket's own
// operation reports how the connection ended). Reads pass straight through.
//
// The owner (the Connection that holds this stream) is kept alive by every pending flush, so the
// buffers and the TLS stream stay put until the write ends.

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/bind_handler.hpp>
#include <boost/beast/core/role.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <boost/beast/websocket/teardown.hpp>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <utility>

namespace tess::net::tls_websocket {

using TcpSocket = boost::asio::basic_stream_socket<boost::asio::ip::tcp, boost::asio::io_context::executor_type>;
using TlsStream = boost::asio::ssl::stream<TcpSocket>;

class GatheringStream {
 public:
  using error_code = boost::system::error_code;
  using executor_type = TlsStream::executor_type;
  using next_layer_type = TlsStream;

  GatheringStream(boost::asio::io_context& io, boost::asio::ssl::context& tls) : next_(io.get_executor(), tls) {}

  void keepOwnerAlive(std::weak_ptr<void> owner) { owner_ = std::move(owner); }
  std::function<void(const error_code&)> onWriteFailed;

  executor_type get_executor() noexcept { return next_.get_executor(); }
  TlsStream& next_layer() noexcept { return next_; }
  const TlsStream& next_layer() const noexcept { return next_; }

  // Bytes written by the websocket and not yet taken by the kernel.
  std::size_t backlog() const noexcept { return pending_.size() + wire_.size(); }

  template <class MutableBuffers, class Token>
  auto async_read_some(const MutableBuffers& buffers, Token&& token) {
    return next_.async_read_some(buffers, std::forward<Token>(token));
  }

  template <class ConstBuffers, class Token>
  auto async_write_some(const ConstBuffers& buffers, Token&& token) {
    namespace asio = boost::asio;
    return asio::async_initiate<Token, void(error_code, std::size_t)>(
        [this](auto handler, const ConstBuffers& data) {
          const error_code ec = failure_;
          std::size_t n = 0;
          if (!ec) {
            for (auto it = asio::buffer_sequence_begin(data); it != asio::buffer_sequence_end(data); ++it) {
              const asio::const_buffer b = *it;
              pending_.append(static_cast<const char*>(b.data()), b.size());
              n += b.size();
            }
          }
          // The completion is queued before the flush, so a frame written from it joins this flush.
          asio::post(get_executor(), boost::beast::bind_front_handler(std::move(handler), ec, n));
          if (!ec) scheduleFlush();
        },
        token, buffers);
  }

  // Writes one text message as a single masked client frame straight into the gathered bytes, as
  // the websocket would write it, and schedules the flush: no write operation and no completion
  // per frame. The caller keeps the order with the websocket's own writes (control frames, the
  // close): each of those is appended whole too. False once a write has failed.
  bool appendTextFrame(std::string_view text) {
    if (failure_) return false;
    const std::size_t size = text.size();
    char header[14];
    std::size_t h = 0;
    header[h++] = static_cast<char>(0x81);  // FIN, text
    if (size < 126) {
      header[h++] = static_cast<char>(0x80 | size);
    } else if (size <= 0xFFFF) {
      header[h++] = static_cast<char>(0x80 | 126);
      header[h++] = static_cast<char>(size >> 8);
      header[h++] = static_cast<char>(size & 0xFF);
    } else {
      header[h++] = static_cast<char>(0x80 | 127);
      for (int shift = 56; shift >= 0; shift -= 8) header[h++] = static_cast<char>((std::uint64_t{size} >> shift) & 0xFF);
    }
    const std::uint32_t key = maskKey();
    unsigned char mask[4];
    for (int i = 0; i < 4; ++i) {
      mask[i] = static_cast<unsigned char>(key >> (8 * i));
      header[h++] = static_cast<char>(mask[i]);
    }
    const std::size_t start = pending_.size();
    pending_.resize(start + h + size);
    char* out = pending_.data() + start;
    std::memcpy(out, header, h);
    out += h;
    for (std::size_t i = 0; i < size; ++i) out[i] = static_cast<char>(static_cast<unsigned char>(text[i]) ^ mask[i & 3]);
    scheduleFlush();
    return true;
  }

  // The websocket's closing teardown: what is gathered goes out first, then TLS and TCP are shut.
  // The teardown comes after the connection has ended (a close frame sent or received, or a frame
  // refused), so how it went is not how the connection ended: a peer that sends more data after our
  // close_notify, or drops TCP without one, still ends a finished connection. The teardown is
  // reported done whatever happened, so the websocket reports the cause it found.
  template <class Handler>
  friend void async_teardown(boost::beast::role_type role, GatheringStream& s, Handler&& handler) {
    auto h = std::make_shared<std::decay_t<Handler>>(std::forward<Handler>(handler));
    s.afterFlush([&s, role, h] {
      using boost::beast::websocket::async_teardown;
      async_teardown(role, s.next_, [h](const error_code&) { (*h)(error_code{}); });
    });
  }

 private:
  // A fresh masking key for each frame (xorshift64*, seeded once from the system's entropy), as the
  // websocket's own writer uses a fast generator for its keys.
  std::uint32_t maskKey() {
    maskState_ ^= maskState_ >> 12;
    maskState_ ^= maskState_ << 25;
    maskState_ ^= maskState_ >> 27;
    return static_cast<std::uint32_t>((maskState_ * 0x2545F4914F6CDD1DULL) >> 32);
  }
  static std::uint64_t maskSeed() {
    std::random_device entropy;
    const std::uint64_t seed = (std::uint64_t{entropy()} << 32) ^ entropy();
    return seed != 0 ? seed : 0x9E3779B97F4A7C15ULL;
  }

  // The flush waits behind the handlers already queued, and again for as long as each pass through
  // the queue brings more frames (a burst of acknowledgements read from one TLS input buffer, each
  // answered at once), so the burst leaves in one write. A buffer past kEagerFlushBytes goes at once.
  void scheduleFlush() {
    if (flushQueued_ || flushing_) return;
    flushQueued_ = true;
    postFlush(pending_.size());
  }

  void postFlush(std::size_t sizeWhenPosted) {
    boost::asio::post(get_executor(), [this, sizeWhenPosted, keep = owner_.lock()] {
      if (pending_.size() != sizeWhenPosted && pending_.size() < kEagerFlushBytes && !failure_) {
        postFlush(pending_.size());
        return;
      }
      flushQueued_ = false;
      flush();
    });
  }

  void flush() {
    if (flushing_) return;
    if (pending_.empty() || failure_) {
      runAfterFlush();
      return;
    }
    std::swap(pending_, wire_);
    pending_.clear();
    flushing_ = true;
    boost::asio::async_write(next_, boost::asio::buffer(wire_),
                             [this, keep = owner_.lock()](const error_code& ec, std::size_t) {
                               flushing_ = false;
                               wire_.clear();
                               if (ec && !failure_) {
                                 failure_ = ec;
                                 if (onWriteFailed && !afterFlush_) onWriteFailed(ec);
                               }
                               if (pending_.empty() || failure_) {
                                 runAfterFlush();
                               } else {
                                 scheduleFlush();
                               }
                             });
  }

  template <class F>
  void afterFlush(F&& f) {
    if (failure_ || (!flushing_ && !flushQueued_ && pending_.empty())) {
      f();
      return;
    }
    afterFlush_ = std::forward<F>(f);
    if (!flushing_) scheduleFlush();
  }

  void runAfterFlush() {
    if (!afterFlush_) return;
    auto f = std::exchange(afterFlush_, nullptr);
    f();
  }

  static constexpr std::size_t kEagerFlushBytes = 64 * 1024;

  TlsStream next_;
  std::weak_ptr<void> owner_;
  std::string pending_;  // gathered, not yet on the wire
  std::string wire_;     // being written; stays put until the write ends
  bool flushQueued_ = false;
  bool flushing_ = false;
  error_code failure_;
  std::function<void()> afterFlush_;
  std::uint64_t maskState_ = maskSeed();
};

}  // namespace tess::net::tls_websocket
