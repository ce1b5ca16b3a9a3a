#pragma once
// When and how often a closed socket reopens itself.

#include <memory>
#include <optional>

namespace tess::link::ScClient {

class IReconnectStrategy {
 public:
  virtual ~IReconnectStrategy() = default;
  virtual bool AreAttemptsComplete() const = 0;
  virtual int GetReconnectInterval() const = 0;  // milliseconds
  virtual void ProcessValues() = 0;               // counts one attempt
  virtual void Reset() = 0;
  virtual void SetAttemptsMade(int count) = 0;
  virtual IReconnectStrategy& SetMaxAttempts(int attempts) = 0;
};

// A fixed interval (the maximum is kept but the interval never grows) and an optional attempt limit.
class ReconnectStrategy : public IReconnectStrategy {
 public:
  // Every 3000 ms, without limit.
  ReconnectStrategy();
  // The interval is capped by the maximum; a limit of 0 means the socket never reconnects by itself.
  ReconnectStrategy(int reconnectInterval, int maxReconnectInterval, int maxAttempts);

  bool AreAttemptsComplete() const override;
  int GetReconnectInterval() const override { return reconnectInterval_; }
  void ProcessValues() override { ++attemptsMade_; }
  void Reset() override;
  void SetAttemptsMade(int count) override { attemptsMade_ = count; }
  IReconnectStrategy& SetMaxAttempts(int attempts) override;

  int maxReconnectInterval() const { return maxReconnectInterval_; }
  std::optional<int> maxAttempts() const { return maxAttempts_; }
  int attemptsMade() const { return attemptsMade_; }

 private:
  int reconnectInterval_ = 3000;
  int maxReconnectInterval_ = 30000;
  std::optional<int> maxAttempts_;
  int attemptsMade_ = 0;
};

}  // namespace tess::link::ScClient
