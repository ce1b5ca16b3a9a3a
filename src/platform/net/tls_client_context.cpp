#include "platform/net/tls_client_context.h"

#include <chrono>
#include <filesystem>
#include <mutex>
#include <optional>

#include "platform/core/log.h"

namespace tess::net::tls_websocket {
namespace {

namespace ssl = boost::asio::ssl;
using error_code = boost::system::error_code;

// What the cached context was built from. The file's time and size stand for its contents: a CA
// file replaced at the same path (a test server's new CA) is loaded again.
struct Source {
  std::string caFile;
  std::filesystem::file_time_type written{};
  std::uintmax_t size = 0;

  static Source of(const std::string& caFile) {
    Source s{caFile};
    if (!caFile.empty()) {
      std::error_code ec;
      s.written = std::filesystem::last_write_time(caFile, ec);
      s.size = std::filesystem::file_size(caFile, ec);
      if (ec) s.size = static_cast<std::uintmax_t>(-1);
    }
    return s;
  }
  bool operator==(const Source&) const = default;
};

std::shared_ptr<ssl::context> build(const std::string& caFile, std::string& problem) {
  auto tls = std::make_shared<ssl::context>(ssl::context::tls_client);
  error_code ec;
  tls->set_verify_mode(ssl::verify_peer, ec);
  if (ec) {
    problem = "cannot turn on certificate verification: " + ec.message();
    return nullptr;
  }
  // The CA file first: a missing one fails the attempt before the system's store is read.
  if (!caFile.empty()) {
    tls->load_verify_file(caFile, ec);
    if (ec) {
      problem = "cannot load the CA file " + caFile + ": " + ec.message();
      return nullptr;
    }
  }
  tls->set_default_verify_paths(ec);
  if (ec) Log::warning("websocket: the system's CA store could not be loaded: {}", ec.message());
  return tls;
}

}  // namespace

std::shared_ptr<ssl::context> clientTlsContext(const std::string& caFile, std::string& problem) {
  // Kept until exit (never destroyed), so an attempt the network thread starts while the process
  // ends still finds it.
  struct Cache {
    std::mutex mutex;
    std::optional<Source> builtFrom;
    std::shared_ptr<ssl::context> context;
  };
  static Cache* const cache = new Cache;

  const Source wanted = Source::of(caFile);
  std::lock_guard lock(cache->mutex);
  if (cache->context && cache->builtFrom == wanted) return cache->context;
  const auto start = std::chrono::steady_clock::now();
  auto fresh = build(caFile, problem);
  if (!fresh) return nullptr;
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  Log::info("websocket: trust store loaded in {} ms (the system's CA store{}{})", took.count(),
            caFile.empty() ? "" : " and ", caFile);
  cache->context = std::move(fresh);
  cache->builtFrom = wanted;
  return cache->context;
}

std::shared_ptr<ssl::context> untrustingTlsContext() {
  static auto* const context = [] {
    auto tls = std::make_shared<ssl::context>(ssl::context::tls_client);
    error_code ignored;
    tls->set_verify_mode(ssl::verify_peer, ignored);
    return new std::shared_ptr<ssl::context>(std::move(tls));
  }();
  return *context;
}

}  // namespace tess::net::tls_websocket
