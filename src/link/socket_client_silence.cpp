// The silence watch: a server that stops talking while its connection stays open (the transport's
// own keep-alive is answered, no frame comes) is given up once nothing has arrived for its ping
// timeout, the "pingTimeout" of its handshake reply (20 s when it sent none or an unusable one). The
// connection is then closed as lost, code 4000, and its close goes the usual way to the listener.
//
// Main thread: the time of the last frame is noted when its OnMessage is raised, and one timer of the
// frame loop per open connection looks at it when the limit could have passed, so no timer is
// re-armed per frame. The silence itself is measured on the environment's clock (real time), so a
// frame loop that runs ahead of real time or falls behind it neither drops a healthy connection nor
// keeps a dead one.
#include <algorithm>
#include <cmath>

#include "link/socket_client.h"
#include "platform/core/log.h"
#include "platform/rx/reactive.h"

namespace tess::link::ScClient {

namespace {

constexpr double kDefaultPingTimeoutSeconds = 20.0;
// A ping timeout outside this range is not taken: a shorter one would drop healthy connections, a
// longer one would keep a dead one for ever.
constexpr double kShortestPingTimeoutSeconds = 1.0;
constexpr double kLongestPingTimeoutSeconds = 600.0;

}  // namespace

void Socket::takePingTimeout(const Json& handshakeData) {
  const auto it = handshakeData.find("pingTimeout");
  double seconds = kDefaultPingTimeoutSeconds;
  if (it != handshakeData.end()) {
    const double value = it->is_number() ? it->get<double>() / 1000.0 : std::nan("");
    if (std::isfinite(value) && value >= kShortestPingTimeoutSeconds && value <= kLongestPingTimeoutSeconds) {
      seconds = value;
    } else {
      Log::warning("socket: the handshake's \"pingTimeout\" is not a usable time; {} s is used",
                   kDefaultPingTimeoutSeconds);
    }
  }
  pingTimeoutSeconds_.store(seconds);
  // The watch started with the default limit; it goes on with this one.
  const std::uint64_t connection = openings_.load();
  env_.dispatcher->postTo(weak_from_this(), [connection](Socket& s) {
    if (connection != s.openings_.load()) return;
    const double quiet = s.env_.clock->now() - s.lastHeardAt_;
    s.armSilenceCheck(connection, std::max(0.0, s.pingTimeoutSeconds() - quiet));
  });
}

double Socket::pingTimeoutSeconds() const { return pingTimeoutSeconds_.load(); }

// Transport thread, on open: the watch of this connection starts on the main thread.
void Socket::startSilenceWatch() {
  pingTimeoutSeconds_.store(kDefaultPingTimeoutSeconds);
  const std::uint64_t connection = ++openings_;
  env_.dispatcher->postTo(weak_from_this(), [connection](Socket& s) {
    s.lastHeardAt_ = s.env_.clock->now();
    s.armSilenceCheck(connection, s.pingTimeoutSeconds());
  });
}

void Socket::heardFromServer() { lastHeardAt_ = env_.clock->now(); }

// One check is due at a time: arming another makes the earlier one a no-op when it fires.
void Socket::armSilenceCheck(std::uint64_t connection, double afterSeconds) {
  // A one-shot timer that keeps its own subscription until it has fired; it holds the socket weakly.
  const std::uint64_t check = ++silenceChecks_;
  auto subscription = std::make_shared<Subscription>();
  auto fire = [subscription, weak = weak_from_this(), connection, check](std::int64_t) mutable {
    if (auto s = weak.lock(); s && check == s->silenceChecks_) s->checkSilence(connection);
    subscription.reset();
  };
  *subscription = rx::timer(afterSeconds, TimeMode::Unscaled).subscribe(std::move(fire));
}

void Socket::checkSilence(std::uint64_t connection) {
  if (connection != openings_.load() || detached_.load() || disposed_.load()) return;
  if (state() != net::WebSocketState::Open) return;
  const double limit = pingTimeoutSeconds();
  const double quiet = env_.clock->now() - lastHeardAt_;
  // Half a millisecond of slack for the sums of frame times.
  if (quiet + 0.0005 < limit) {
    armSilenceCheck(connection, limit - quiet);
    return;
  }
  Log::warning("socket: nothing came from the server for {} s; the connection is closed as lost", limit);
  socket_->close(kLostConnectionCode, "Server ping timed out");
}

}  // namespace tess::link::ScClient
