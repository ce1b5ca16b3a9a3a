#pragma once
// A websocket transport for unit tests: it connects nowhere. The test plays the server through the
// FakeWire of each transport the factory made: it opens the connection, sends frames, closes it, and
// reads what the client sent. Events are raised on the calling (test) thread.

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/net/websocket.h"

namespace tess::link::testing {

class FakeWebSocket;

// What one transport saw; outlives the transport so a test can look after the socket is gone.
struct FakeWire {
  net::WebSocketOptions options;
  std::optional<net::HttpProxy> proxy;
  int opens = 0;
  int closes = 0;
  std::vector<std::uint16_t> closeCodes;  // the code of each close()
  // The server answers close() with its close frame at once (closed raised from inside close()).
  bool answersClose = false;
  bool disposed = false;
  FakeWebSocket* live = nullptr;

  std::vector<std::string> sent() const {
    std::lock_guard lock(mutex);
    return sent_;
  }
  // The sent frames that are JSON, parsed (pongs and other plain text left out).
  std::vector<nlohmann::ordered_json> sentJson() const {
    std::vector<nlohmann::ordered_json> out;
    for (const auto& text : sent()) {
      auto j = nlohmann::ordered_json::parse(text, nullptr, false);
      if (!j.is_discarded()) out.push_back(std::move(j));
    }
    return out;
  }
  void clearSent() {
    std::lock_guard lock(mutex);
    sent_.clear();
  }
  // Playing the server.
  void serverOpens();
  void serverSends(const std::string& text);
  void serverSendsJson(const nlohmann::ordered_json& frame) { serverSends(frame.dump()); }
  void serverCloses(std::uint16_t code = 1006);
  void transportFails(const std::string& message);

  mutable std::mutex mutex;
  std::vector<std::string> sent_;
  net::WebSocketState state = net::WebSocketState::None;
};

class FakeWebSocket : public net::WebSocket {
 public:
  explicit FakeWebSocket(std::shared_ptr<FakeWire> wire) : wire_(std::move(wire)) { wire_->live = this; }
  ~FakeWebSocket() override { wire_->live = nullptr; }

  void open() override {
    std::lock_guard lock(wire_->mutex);
    ++wire_->opens;
    wire_->state = net::WebSocketState::Connecting;
  }
  void sendText(std::string text) override {
    std::lock_guard lock(wire_->mutex);
    wire_->sent_.push_back(std::move(text));
  }
  void close(std::uint16_t code = 1000, std::string reason = {}) override {
    bool answered = false;
    {
      std::lock_guard lock(wire_->mutex);
      ++wire_->closes;
      wire_->closeCodes.push_back(code);
      answered = wire_->answersClose && !wire_->disposed;
      wire_->state = answered ? net::WebSocketState::Closed : net::WebSocketState::Closing;
    }
    if (answered) onClosed.raise(code, reason);
  }
  void dispose() override {
    std::lock_guard lock(wire_->mutex);
    wire_->disposed = true;
    wire_->state = net::WebSocketState::Closed;
  }
  net::WebSocketState state() const override {
    std::lock_guard lock(wire_->mutex);
    return wire_->state;
  }
  void setProxy(std::optional<net::HttpProxy> proxy) override { wire_->proxy = std::move(proxy); }

 private:
  std::shared_ptr<FakeWire> wire_;
};

inline void FakeWire::serverOpens() {
  {
    std::lock_guard lock(mutex);
    if (disposed) return;
    state = net::WebSocketState::Open;
  }
  if (live) live->onOpened.raise();
}

inline void FakeWire::serverSends(const std::string& text) {
  if (disposed) return;
  if (live) live->onText.raise(text);
}

inline void FakeWire::serverCloses(std::uint16_t code) {
  {
    std::lock_guard lock(mutex);
    if (disposed) return;
    state = net::WebSocketState::Closed;
  }
  if (live) live->onClosed.raise(code, "");
}

inline void FakeWire::transportFails(const std::string& message) {
  if (!disposed && live) live->onError.raise(message);
}

// Makes fake transports and keeps their wires, in the order they were made.
class FakeTransports {
 public:
  net::WebSocketFactory factory() {
    return [this](const net::WebSocketOptions& options) -> std::unique_ptr<net::WebSocket> {
      auto wire = std::make_shared<FakeWire>();
      wire->options = options;
      wires_.push_back(wire);
      return std::make_unique<FakeWebSocket>(wire);
    };
  }
  std::size_t count() const { return wires_.size(); }
  FakeWire& at(std::size_t i) { return *wires_.at(i); }
  FakeWire& last() { return *wires_.back(); }

 private:
  std::vector<std::shared_ptr<FakeWire>> wires_;
};

}  // namespace tess::link::testing
