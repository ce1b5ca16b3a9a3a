#pragma once
// How soon the server hub opens a new socket after one ended, by how it ended.
//
// - A session that was running (its handshake accepted) for at least five seconds and closes is
//   replaced at once. One that ends sooner counts as a failed attempt: a server that accepts each
//   session and kills it at once is tried again on the one-second rhythm, and repeated short
//   sessions back off like refused handshakes.
// - A connection that could not be made (refused, TLS error, timeout) is tried again on the
//   one-second rhythm of the reconnect attempts, never on the next frame.
// - A handshake the server refused (it took the connection, then refused the session: an error
//   answer, a close code such as 4008) is tried again at once the first time, then on the
//   one-second rhythm; after ten refusals in a row the wait doubles with each further refusal, from
//   2 s up to 30 s. Each of these back-off steps is reported once.
// A session that lived five seconds or more resets the count.

namespace tess::link {

class ConnectionPacing {
 public:
  static constexpr double kRhythmSeconds = 1.0;
  static constexpr int kRefusalsBeforeBackOff = 10;
  static constexpr double kLongestBackOffSeconds = 30.0;
  static constexpr double kShortSessionSeconds = 5.0;

  enum class Ending { SessionClosed, ConnectFailed, HandshakeRefused };

  struct Next {
    double delaySeconds = 0.0;  // 0: at once
    bool backOffStep = false;   // a new back-off step began
  };

  // `sessionSeconds`: for a closed session, how long it ran from its accepted handshake.
  Next ended(Ending how, double sessionSeconds = 0.0);
  // A new session starts from scratch (signing in again).
  void reset();

  int refusalsInRow() const { return refusals_; }

 private:
  Next backOffStep();

  int refusals_ = 0;
  double backOff_ = 0.0;  // the current back-off wait; 0 before the back-off
};

}  // namespace tess::link
