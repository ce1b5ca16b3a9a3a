#pragma once
// The TLS client context of the websocket: certificate verification on, the system's CA store and
// the configured CA file. Loading the system's store takes tens of milliseconds, so the context is
// built once and shared by every connection attempt of the process; it is built again only when
// the CA file setting, or the file itself, changes. Private to the websocket's own files.

#include <boost/asio/ssl/context.hpp>
#include <memory>
#include <string>

namespace tess::net::tls_websocket {

// The context for connections that trust the system's store and `caFile` (none when empty). Null
// with `problem` set when it cannot be built. Safe from any thread; contexts handed out stay valid
// for as long as their holders keep them, after a rebuild too.
std::shared_ptr<boost::asio::ssl::context> clientTlsContext(const std::string& caFile, std::string& problem);

// A context that trusts nothing, for the stream of an attempt that fails before it connects.
std::shared_ptr<boost::asio::ssl::context> untrustingTlsContext();

}  // namespace tess::net::tls_websocket
