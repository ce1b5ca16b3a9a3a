// The TLS websocket against the test game server (a real SocketCluster server on loopback): the
// transport must interoperate with the server's websocket library, through its proxy too.

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/net/websocket.h"
#include "testing/devserver.h"

namespace tess::net {
namespace {

using namespace std::chrono_literals;
using json = nlohmann::json;

// Texts and the close code of one socket, with waits bounded by a generous deadline.
class Inbox {
 public:
  // The callbacks run on the network thread while the test waits on its own. An Inbox must be made
  // before open(), or it could miss the first events.
  explicit Inbox(WebSocket& socket) {
    subs_ += socket.onOpened.subscribe([this] { update([&] { opened_ = true; }); });
    subs_ += socket.onText.subscribe([this](const std::string& t) { update([&] { texts_.push_back(t); }); });
    subs_ += socket.onError.subscribe([this](const std::string& e) { update([&] { errors_.push_back(e); }); });
    subs_ += socket.onClosed.subscribe(
        [this](std::uint16_t code, const std::string&) { update([&] { closeCode_ = code; }); });
  }
  bool waitOpened() {
    return wait([&] { return opened_; });
  }
  bool waitClosed() {
    // 0 stands for not closed yet; websocket close codes start at 1000.
    return wait([&] { return closeCode_ != 0; });
  }
  // The next text frame that is JSON with `key`, searching from the oldest unread one.
  std::optional<json> waitJsonWith(const std::string& key) {
    std::optional<json> found;
    // read_ keeps its place between calls, and frames passed over are not looked at again. If the
    // second of two frames has the key, read_ ends at 2 and the next call starts with the third.
    wait([&] {
      for (; read_ < texts_.size(); ++read_) {
        // With exceptions off, a text that is not JSON gives a discarded value and is skipped.
        auto j = json::parse(texts_[read_], nullptr, false);
        if (!j.is_discarded() && j.is_object() && j.contains(key)) {
          found = std::move(j);
          ++read_;
          return true;
        }
      }
      return false;
    });
    return found;
  }
  int closeCode() {
    std::lock_guard lock(mutex_);
    return closeCode_;
  }
  std::vector<std::string> errors() {
    std::lock_guard lock(mutex_);
    return errors_;
  }

 private:
  template <class F>
  void update(F f) {
    {
      std::lock_guard lock(mutex_);
      f();
    }
    cv_.notify_all();
  }
  template <class P>
  bool wait(P p) {
    std::unique_lock lock(mutex_);
    // The predicate runs with mutex_ held, so it must read the fields directly: closeCode() or
    // errors() would lock the same mutex again.
    return cv_.wait_for(lock, 10s, p);
  }

  std::mutex mutex_;
  std::condition_variable cv_;
  bool opened_ = false;
  std::vector<std::string> texts_;
  std::size_t read_ = 0;
  std::vector<std::string> errors_;
  int closeCode_ = 0;
  // Declared last and so destroyed first, while the members its callbacks use still exist.
  SubscriptionBag subs_;
};

constexpr const char* kHandshake = R"({"event":"#handshake","data":{"authToken":null},"cid":1})";

TEST(TlsWebSocketDevServer, HandshakesDirectlyAndThroughTheProxyAndSeesTheServersClose) {
  testing::DevServer server({.proxy = true});
  for (const bool viaProxy : {false, true}) {
    SCOPED_TRACE(viaProxy ? "through the proxy" : "direct");
    // A separate user for each pass keeps waitForFrame from matching the frame of the pass before.
    const std::int64_t user = viaProxy ? 2 : 1;
    WebSocketOptions options;
    options.url = server.socketUrl(server.mintToken(user));
    options.caFile = server.caFile();
    if (viaProxy) options.proxy = HttpProxy{"127.0.0.1", server.proxyPort()};
    auto socket = makeTlsWebSocket(options);
    Inbox inbox(*socket);

    socket->open();
    ASSERT_TRUE(inbox.waitOpened()) << ::testing::PrintToString(inbox.errors());
    socket->sendText(kHandshake);
    const auto reply = inbox.waitJsonWith("rid");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->at("rid"), 1);
    ASSERT_TRUE(server.waitForFrame(user, [](const testing::ReceivedFrame& f) { return f.text == kHandshake; }));

    server.dropConnections(4000);
    ASSERT_TRUE(inbox.waitClosed());
    // Code 4000 can only have come from the server's close frame, as a connection that merely
    // broke reports 1006. Such a close is not an error, so the list stays empty.
    EXPECT_EQ(inbox.closeCode(), 4000);
    EXPECT_TRUE(inbox.errors().empty()) << ::testing::PrintToString(inbox.errors());
  }
  // Exactly one tunnel shows that the second pass used the proxy and the direct one did not.
  EXPECT_EQ(server.proxyTunnels(), 1);
}

TEST(TlsWebSocketDevServer, RefusesTheServerWhenItsCertificateIsNotTrusted) {
  testing::DevServer server({.untrusted = true});
  WebSocketOptions options;
  options.url = server.socketUrl();
  options.caFile = server.caFile();
  auto socket = makeTlsWebSocket(options);
  Inbox inbox(*socket);
  socket->open();
  ASSERT_TRUE(inbox.waitClosed());
  // The error event comes before closed, so the list is complete once waitClosed returns.
  ASSERT_EQ(inbox.errors().size(), 1u);
  // This text comes from the certificate branch of startTls; a handshake that failed for another
  // reason would not contain it.
  EXPECT_NE(inbox.errors()[0].find("certificate verification failed"), std::string::npos) << inbox.errors()[0];
}

}  // namespace
}  // namespace tess::net
