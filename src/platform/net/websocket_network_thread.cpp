#include "platform/net/websocket_network_thread.h"

#include <openssl/ssl.h>

#include "platform/core/log.h"
#include "platform/core/exception_barrier.h"

namespace tess::net::tls_websocket {

NetworkThread::NetworkThread()
    : sslReady_(OPENSSL_init_ssl(0, nullptr) == 1),
      work_(boost::asio::make_work_guard(io_)),
      thread_([this] { run(); }) {
  if (!sslReady_) Log::error("websocket: OpenSSL failed to initialise");
}

NetworkThread::~NetworkThread() {
  work_.reset();
  io_.stop();
  thread_.join();
}

NetworkThread& NetworkThread::instance() {
  static NetworkThread thread;
  return thread;
}

void NetworkThread::run() {
  // Event handlers run behind their own barrier; this one is the last resort for anything else a
  // completion handler throws, so the thread goes on serving every other socket.
  while (!runGuarded("websocket: a network thread handler", [this] { io_.run(); })) {
  }
}

}  // namespace tess::net::tls_websocket
