#include "link/connection_pacing.h"

#include <algorithm>

namespace tess::link {

ConnectionPacing::Next ConnectionPacing::ended(Ending how) {
  switch (how) {
    case Ending::SessionClosed:
      reset();
      return {};
    case Ending::ConnectFailed:
      return {backOff_ > 0.0 ? backOff_ : kRhythmSeconds, false};
    case Ending::HandshakeRefused:
      ++refusals_;
      if (refusals_ == 1) return {};
      if (refusals_ < kRefusalsBeforeBackOff) return {kRhythmSeconds, false};
      backOff_ = backOff_ > 0.0 ? std::min(2.0 * backOff_, kLongestBackOffSeconds) : 2.0 * kRhythmSeconds;
      return {backOff_, true};
  }
  return {};
}

void ConnectionPacing::reset() {
  refusals_ = 0;
  backOff_ = 0.0;
}

}  // namespace tess::link
