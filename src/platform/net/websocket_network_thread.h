#pragma once
// The process's one network thread and its io_context, shared by every TLS websocket. Private to
// the websocket's own files (it includes Asio).

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <thread>

namespace tess::net::tls_websocket {

// Starts with the first socket and is destroyed at exit: pending handlers are dropped, the thread
// joined.
//
// OpenSSL is initialised before the thread starts, so its exit-time cleanup is registered before
// this object's destructor and runs after the thread has ended (and freed its per-thread state).
class NetworkThread {
 public:
  NetworkThread();
  ~NetworkThread();
  NetworkThread(const NetworkThread&) = delete;
  NetworkThread& operator=(const NetworkThread&) = delete;

  boost::asio::io_context& io() { return io_; }

  static NetworkThread& instance();

 private:
  void run();

  bool sslReady_;
  boost::asio::io_context io_{1};  // one thread runs it: the scheduler can skip waking others
  boost::asio::executor_work_guard<boost::asio::io_context::executor_type> work_;
  std::thread thread_;
};

}  // namespace tess::net::tls_websocket
