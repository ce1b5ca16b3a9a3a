/*
 * Counts reconnection attempts against an optional limit, beside a fixed interval.
 */
#include "link/reconnect_strategy.h"

#include <algorithm>

namespace tess::link::ScClient {

ReconnectStrategy::ReconnectStrategy() = default;

ReconnectStrategy::ReconnectStrategy(int reconnectInterval, int maxReconnectInterval, int maxAttempts)
    : reconnectInterval_(std::min(reconnectInterval, maxReconnectInterval)),
      maxReconnectInterval_(maxReconnectInterval),
      maxAttempts_(maxAttempts) {}

// Without a limit this stays false; with a limit of 0 it is true from the start.
bool ReconnectStrategy::AreAttemptsComplete() const { return maxAttempts_ && attemptsMade_ == *maxAttempts_; }

// Drops the limit too, so set it again afterwards where one is wanted.
void ReconnectStrategy::Reset() {
  attemptsMade_ = 0;
  reconnectInterval_ = 3000;
  maxAttempts_.reset();
}

IReconnectStrategy& ReconnectStrategy::SetMaxAttempts(int attempts) {
  maxAttempts_ = attempts;
  return *this;
}

}  // namespace tess::link::ScClient
