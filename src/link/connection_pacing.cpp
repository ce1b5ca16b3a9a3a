/*
 * Turns each ending of a connection into the wait before the next attempt, with short sessions and
 * refused handshakes sharing one count.
 */
#include "link/connection_pacing.h"

#include <algorithm>

namespace tess::link {

ConnectionPacing::Next ConnectionPacing::ended(Ending how, double sessionSeconds) {
  switch (how) {
    case Ending::SessionClosed:
      if (sessionSeconds >= kShortSessionSeconds) {
        reset();
        return {};
      }
      ++refusals_;
      return refusals_ < kRefusalsBeforeBackOff ? Next{kRhythmSeconds, false} : backOffStep();
    case Ending::ConnectFailed:
      // A failed connection neither raises the count nor lengthens a back-off already reached.
      return {backOff_ > 0.0 ? backOff_ : kRhythmSeconds, false};
    case Ending::HandshakeRefused:
      ++refusals_;
      if (refusals_ == 1) return {};
      if (refusals_ < kRefusalsBeforeBackOff) return {kRhythmSeconds, false};
      return backOffStep();
  }
  return {};
}

// The waits run 2, 4, 8, 16 and then 30 s, where the cap cuts 32.
ConnectionPacing::Next ConnectionPacing::backOffStep() {
  backOff_ = backOff_ > 0.0 ? std::min(2.0 * backOff_, kLongestBackOffSeconds) : 2.0 * kRhythmSeconds;
  return {backOff_, true};
}

void ConnectionPacing::reset() {
  refusals_ = 0;
  backOff_ = 0.0;
}

}  // namespace tess::link
