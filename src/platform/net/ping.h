#pragma once
// A network ping of one server: the time a TCP connection to "ip:port" takes to open, measured on a
// thread of its own and readable from any thread. The address is numeric (IPv4 "1.2.3.4:443" or
// IPv6 "[::1]:443"), so nothing waits for a name look-up. Until an answer arrives, and for an
// address that never answers within the time-out or refuses, time() is -1.

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace tess::net {

class Ping {
 public:
  explicit Ping(std::string address, std::chrono::milliseconds timeout = std::chrono::seconds(5));
  // Waits for the attempt to end (at most the time-out).
  ~Ping();
  Ping(const Ping&) = delete;
  Ping& operator=(const Ping&) = delete;

  const std::string& address() const { return address_; }
  bool isDone() const { return done_.load(); }
  // Milliseconds, or -1.
  int time() const { return time_.load(); }

 private:
  void run(std::chrono::milliseconds timeout);

  std::string address_;
  std::atomic<int> time_{-1};
  std::atomic<bool> done_{false};
  std::thread thread_;  // last: starts once everything above is ready
};

}  // namespace tess::net
