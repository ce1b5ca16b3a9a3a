/*
 * Drives HttpClient over real connections and checks what each completion receives. The fixture's
 * client hands its completions to a TestDelivery queue, and none of them runs until the test
 * thread calls runNext(), so the callbacks can write to a test's locals without a lock. How the
 * shared server answers a path is set before the request is sent. Tests that need their own
 * deliverer, or need to choose when the client dies, build a separate client. The body-size cases
 * use a small plain HTTP server defined here, which can send a body of an exact length.
 */
#include "platform/net/http_client.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <new>
#include <optional>
#include <stdexcept>
#include <thread>

#include "platform/core/log.h"
#include "platform/net/test_delivery.h"
#include "testing/shared_devserver.h"

namespace tess::net {
namespace {

using namespace std::chrono_literals;

class HttpClientTest : public tess::testing::SharedDevServerTest {
 public:
  // Public because the case lambdas further down call it through an HttpClientTest&, which
  // protected access from a derived test class does not allow.
  HttpRequest request(std::string method, std::string path) const {
    HttpRequest r;
    r.method = std::move(method);
    r.url = server().httpsBase() + path;
    r.caFile = server().caFile();
    return r;
  }

 protected:

  // Blocks until the completion has run on this thread, which is why it can fill locals by
  // reference. If none arrives, the default response returned has status 0, so succeeded() is
  // false even though its failure is None.
  HttpResponse fetch(HttpRequest r) {
    std::optional<HttpResponse> result;
    std::thread::id ranOn;
    client_.send(std::move(r), [&](HttpResponse response) {
      ranOn = std::this_thread::get_id();
      result = std::move(response);
    });
    EXPECT_TRUE(thread_.runNext()) << "no completion was delivered";
    EXPECT_EQ(ranOn, std::this_thread::get_id()) << "the completion must run where the deliverer runs it";
    return result.value_or(HttpResponse{});
  }

  // Must stay above client_: members are destroyed in reverse order, so the client stops its loop
  // thread before the queue its deliverer points to goes away.
  testing::TestDelivery thread_;
  HttpClient client_{thread_.deliver()};
};

TEST_F(HttpClientTest, GetDeliversStatusAndBody) {
  HttpResponse r = fetch(request("GET", "/api/tournament/v2/list/"));
  EXPECT_EQ(r.failure, HttpFailure::None) << r.error;
  EXPECT_EQ(r.status, 200);
  EXPECT_TRUE(r.succeeded());
  // With exceptions turned off, malformed JSON gives a discarded value, and the ASSERT stops the
  // test before it is indexed.
  auto json = nlohmann::json::parse(r.body, nullptr, false);
  ASSERT_FALSE(json.is_discarded()) << r.body;
  EXPECT_EQ(json[0]["_id"], "spring-cup");
  // The reply's headers, found by name whatever its case.
  EXPECT_TRUE(r.header("content-type").starts_with("application/json")) << r.header("Content-Type");
  EXPECT_EQ(r.header("CONTENT-LENGTH"), std::to_string(r.body.size()));
  EXPECT_EQ(r.header("x-absent"), "");
  // A header line ends in CR LF on the wire; the stored value must not keep the CR.
  EXPECT_FALSE(r.header("Content-Type").ends_with("\r"));
}

TEST_F(HttpClientTest, PostSendsBodyAndHeadersAsGiven) {
  HttpRequest r = request("POST", "/api/tournament/top/");
  r.headers = {{"Content-Type", "application/json"}, {"version", "1.2.3"}};
  // The Armenian and Cyrillic letters take two bytes each in UTF-8, so a body re-encoded, or cut
  // at a character count, would differ from what the server saw.
  r.body = R"({"tourId":"spring-cup","skip":0,"limit":2,"name":"Թեստ-Тест"})";
  HttpResponse response = fetch(r);
  ASSERT_EQ(response.status, 200) << response.error << response.body;
  EXPECT_EQ(nlohmann::json::parse(response.body).size(), 2u) << "the body was read as sent";

  auto seen = server().requests();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].method, "POST");
  EXPECT_EQ(seen[0].body, r.body);
  EXPECT_EQ(seen[0].headers["version"], "1.2.3");
  // libcurl can add Expect: 100-continue to an upload by itself and then hold the body back for an
  // interim reply; this request must go out without it.
  EXPECT_FALSE(seen[0].headers.contains("expect"));
}

TEST_F(HttpClientTest, HttpErrorStatusIsAReplyNotAFailure) {
  server().setHttpBehaviour("/api/tournament/v2/list/", {.status = 503});
  HttpResponse r = fetch(request("GET", "/api/tournament/v2/list/"));
  EXPECT_EQ(r.failure, HttpFailure::None);
  EXPECT_EQ(r.status, 503);
  EXPECT_FALSE(r.succeeded());
  EXPECT_NE(r.body.find("503"), std::string::npos);
}

TEST_F(HttpClientTest, FailuresWithoutAReplyHaveStatusZero) {
  struct Case {
    const char* name;
    std::function<HttpRequest(HttpClientTest&)> make;
    HttpFailure expected;
  };
  std::vector<Case> cases = {
      {"total timeout",
       [](HttpClientTest& t) {
         server().setHttpBehaviour("/api/tournament/v2/list/", {.delay = 3000ms});
         HttpRequest r = t.request("GET", "/api/tournament/v2/list/");
         // Far below both the 3000 ms delay and the default connect timeout of 10000 ms, so it is
         // the total timeout that runs out.
         r.totalTimeout = 200ms;
         return r;
       },
       HttpFailure::Timeout},
      {"server certificate not trusted without the test CA",
       [](HttpClientTest& t) {
         HttpRequest r = t.request("GET", "/api/tournament/v2/list/");
         r.caFile.clear();
         return r;
       },
       HttpFailure::Tls},
      {"connection refused",
       [](HttpClientTest&) {
         HttpRequest r;
         r.url = "https://127.0.0.1:1/";
         return r;
       },
       HttpFailure::Network},
      {"line break in a header value",
       [](HttpClientTest& t) {
         HttpRequest r = t.request("GET", "/api/tournament/v2/list/");
         // Written out raw, the CR LF would end the jwt line and turn X-Injected into a header of
         // its own.
         r.headers = {{"jwt", "abc\r\nX-Injected: 1"}};
         return r;
       },
       HttpFailure::Network},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Comes before make(), since make() may set a delay: a reset after it would wipe the first
    // case's 3000 ms, and no reset at all would carry that delay into later cases.
    server().reset();
    HttpResponse r = fetch(c.make(*this));
    EXPECT_EQ(r.failure, c.expected) << r.error;
    EXPECT_EQ(r.status, 0);
    EXPECT_FALSE(r.error.empty());
    EXPECT_FALSE(r.succeeded());
  }
  // The refused header never reached the server.
  EXPECT_TRUE(server().requests().empty());
}

TEST_F(HttpClientTest, CertificateFromAnotherCaIsRefusedEvenWithTheTestCa) {
  tess::testing::DevServer untrusted({.untrusted = true});
  HttpRequest r;
  r.url = untrusted.httpsBase() + "/api/tournament/v2/list/";
  // Naming an extra CA file adds roots but does not relax the check: the server's certificate must
  // still chain to a trusted one.
  r.caFile = untrusted.caFile();
  HttpResponse response = fetch(r);
  EXPECT_EQ(response.failure, HttpFailure::Tls) << response.error;
  EXPECT_EQ(response.status, 0);
}

TEST_F(HttpClientTest, ConcurrentRequestsAllComplete) {
  // Queuing eight requests takes far less than 300 ms, so they overlap on the client's single loop
  // thread.
  server().setHttpBehaviour("/api/tournament/v2/list/", {.delay = 300ms});
  int done = 0;
  for (int i = 0; i < 8; ++i) {
    client_.send(request("GET", "/api/tournament/v2/list/"), [&](HttpResponse r) {
      EXPECT_EQ(r.status, 200) << r.error;
      ++done;
    });
  }
  for (int i = 0; i < 8; ++i) ASSERT_TRUE(thread_.runNext());
  EXPECT_EQ(done, 8);
  // Read straight after the last completion with no wait, so a request has to leave the count
  // before its completion is handed on.
  EXPECT_EQ(client_.inFlight(), 0u);
}

// A reply reader runs on the loop's thread before the completion is handed on, so the completion
// finds what it read; one that throws is logged and the completion still comes, with the reply.
TEST_F(HttpClientTest, AReplyReaderRunsOnTheLoopThreadBeforeTheCompletion) {
  struct Read {
    std::thread::id thread;
    std::size_t entries = 0;
  };
  // Written on the loop's thread and read on this one without a lock: the reader ends before the
  // completion is queued, and the queue's mutex makes its writes visible here.
  auto read = std::make_shared<Read>();
  std::optional<std::size_t> seen;
  std::thread::id completedOn;
  client_.send(
      request("GET", "/api/tournament/v2/list/"),
      [read](const HttpResponse& r) {
        read->thread = std::this_thread::get_id();
        // A parse error would be thrown on the loop's thread and only logged there; entries would
        // stay 0 and fail the last check on it below.
        read->entries = nlohmann::json::parse(r.body).size();
      },
      [&, read](HttpResponse r) {
        EXPECT_EQ(r.status, 200) << r.error;
        EXPECT_FALSE(r.body.empty()) << "the reader leaves the reply as it came";
        completedOn = std::this_thread::get_id();
        seen = read->entries;
      });
  ASSERT_TRUE(thread_.runNext());
  EXPECT_EQ(completedOn, std::this_thread::get_id());
  EXPECT_NE(read->thread, std::this_thread::get_id()) << "read on the loop's thread";
  // A default id stands for no thread, so this catches a reader that never ran, which the check
  // above would let pass.
  EXPECT_NE(read->thread, std::thread::id());
  ASSERT_TRUE(seen);
  EXPECT_GT(*seen, 0u);

  ScopedLogCapture log;
  std::optional<long> status;
  client_.send(
      request("GET", "/api/tournament/v2/list/"), [](const HttpResponse&) { throw std::runtime_error("reader broke"); },
      [&](HttpResponse r) { status = r.status; });
  ASSERT_TRUE(thread_.runNext());
  EXPECT_EQ(status, 200);
  EXPECT_TRUE(log.contains("http: reading a reply for its caller failed"));
}

// A deliverer that throws (out of memory, or any failure) loses that one completion, with an error
// in the log; the loop goes on and later requests complete.
TEST_F(HttpClientTest, AThrowingDelivererIsLoggedAndTheLoopGoesOn) {
  struct Case {
    const char* name;
    std::function<void()> fail;
  };
  // The int matches no handler for std::exception, so only a catch-all keeps it from leaving the
  // loop's thread and ending the process.
  const std::vector<Case> cases = {
      {"out of memory", [] { throw std::bad_alloc(); }},
      {"a standard exception", [] { throw std::runtime_error("deliverer broke"); }},
      {"not a standard exception", [] { throw 7; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedLogCapture log;
    testing::TestDelivery delivered;
    std::atomic<int> failuresLeft{1};
    // Declared after the queue and the counter its deliverer refers to, so it is destroyed, and
    // its loop stopped, before they are.
    HttpClient client([&, fail = c.fail](HttpClient::Task task) {
      // The first call sees 1, leaves 0 and fails; the second sees 0 and passes, as do those after
      // it.
      if (failuresLeft-- > 0) fail();
      delivered.deliver()(std::move(task));
    });
    // Whichever of the two completes first meets the failure; the other is delivered.
    int completions = 0;
    for (int i = 0; i < 2; ++i) {
      client.send(request("GET", "/api/tournament/v2/list/"), [&](HttpResponse r) {
        EXPECT_EQ(r.status, 200) << r.error;
        ++completions;
      });
    }
    // The deliverer's first call is the failing one, so once a completion is here the other has
    // already been lost, and the checks below need no wait.
    ASSERT_TRUE(delivered.runNext());
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(client.inFlight(), 0u);
    EXPECT_TRUE(log.contains("http: the deliverer failed"));

    client.send(request("GET", "/api/tournament/v2/list/"), [&](HttpResponse r) {
      EXPECT_EQ(r.status, 200) << r.error;
      ++completions;
    });
    ASSERT_TRUE(delivered.runNext());
    EXPECT_EQ(completions, 2);
  }
}

TEST_F(HttpClientTest, DestroyingTheClientAbandonsRunningRequests) {
  testing::TestDelivery local;
  bool called = false;
  {
    HttpClient client(local.deliver());
    server().setHttpBehaviour("/api/tournament/v2/list/", {.delay = 5000ms});
    client.send(request("GET", "/api/tournament/v2/list/"), [&](HttpResponse) { called = true; });
    // Makes sure the request is running at the server, not still queued in the client, when the
    // client is destroyed.
    ASSERT_TRUE(server().waitUntil([] { return !server().requests().empty(); }));
  }
  // The loop thread has stopped by now, so nothing can be queued later and one look is enough.
  EXPECT_EQ(local.queued(), 0u);
  EXPECT_FALSE(called);
}

// ---------------------------------------------------------------------------------------------
// Reply bodies past the limit, from a plain HTTP server on loopback that answers every request with
// a body of a set size, with a length or chunked.

class SizedBodyServer {
 public:
  SizedBodyServer(std::size_t bodyBytes, bool chunked) : body_(bodyBytes, 'b'), chunked_(chunked) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd_, 4) != 0) {
      throw std::runtime_error("cannot listen on loopback");
    }
    socklen_t length = sizeof address;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
    // The address was bound with port 0, which lets the kernel choose a free port; getsockname()
    // has just read it back.
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
  }
  ~SizedBodyServer() {
    ::shutdown(fd_, SHUT_RDWR);  // ends the blocking accept
    // Joined before the descriptor is closed, so that serve() cannot call accept() on a number
    // already reused for something else.
    thread_.join();
    ::close(fd_);
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/big"; }

 private:
  // Serves one connection at a time and one request on each, until accept() fails.
  void serve() {
    for (;;) {
      const int client = ::accept(fd_, nullptr, nullptr);
      if (client < 0) return;
      std::string head;
      char chunk[4096];
      // Searches all that was read so far, because the blank line ending the head may be split
      // between two reads.
      while (head.find("\r\n\r\n") == std::string::npos) {
        const ssize_t n = ::recv(client, chunk, sizeof chunk, 0);
        if (n <= 0) break;
        head.append(chunk, static_cast<std::size_t>(n));
      }
      std::string reply = "HTTP/1.1 200 OK\r\nConnection: close\r\n";
      if (chunked_) {
        reply += "Transfer-Encoding: chunked\r\n\r\n";
        // Each chunk is its size in hex, the data and a CR LF; a chunk of size 0 ends the body. A
        // body of 8488608 bytes makes 129 chunks of "10000" and a last one of "86a0" (34464
        // bytes).
        for (std::size_t at = 0; at < body_.size(); at += 65536) {
          const std::size_t n = std::min<std::size_t>(65536, body_.size() - at);
          char size[32];
          std::snprintf(size, sizeof size, "%zx\r\n", n);
          reply += size + body_.substr(at, n) + "\r\n";
        }
        reply += "0\r\n\r\n";
      } else {
        reply += "Content-Length: " + std::to_string(body_.size()) + "\r\n\r\n" + body_;
      }
      for (std::size_t sent = 0; sent < reply.size();) {
        // May take only part of the data, hence the loop. Without MSG_NOSIGNAL, writing to a
        // connection the client has dropped would raise SIGPIPE and kill the test process.
        const ssize_t n = ::send(client, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;  // the client gave up on the body
        sent += static_cast<std::size_t>(n);
      }
      ::close(client);
    }
  }

  std::string body_;
  bool chunked_;
  int fd_ = -1;
  std::uint16_t port_ = 0;
  std::thread thread_;
};

TEST(HttpClientLimits, AReplyBodyOver8MegabytesFailsTheRequest) {
  constexpr std::size_t kLimit = 8 * 1024 * 1024;
  struct Case {
    const char* name;
    std::size_t bytes;
    bool chunked;
    bool accepted;
  };
  const std::vector<Case> cases = {
      {"exactly 8 MB", kLimit, false, true},
      {"one byte over, with a length", kLimit + 1, false, false},
      {"over, chunked without a length", kLimit + 100000, true, false},
  };
  testing::TestDelivery delivered;
  // Shared by all the cases, so a transfer that ends in failure must leave the client able to run
  // the next.
  HttpClient client(delivered.deliver());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedLogCapture log;
    SizedBodyServer server(c.bytes, c.chunked);
    HttpRequest r;
    r.url = server.url();
    std::optional<HttpResponse> result;
    client.send(r, [&](HttpResponse response) { result = std::move(response); });
    ASSERT_TRUE(delivered.runNext());
    ASSERT_TRUE(result);
    if (c.accepted) {
      EXPECT_EQ(result->status, 200) << result->error;
      EXPECT_EQ(result->body.size(), c.bytes);
      EXPECT_TRUE(result->succeeded());
    } else {
      EXPECT_EQ(result->failure, HttpFailure::Network);
      EXPECT_EQ(result->status, 0);
      EXPECT_TRUE(result->body.empty());
      EXPECT_EQ(result->error, "the reply body is larger than 8 MB");
      // The port is chosen anew for each server, so the match stops just before it.
      EXPECT_TRUE(log.contains("http: GET http://127.0.0.1:") && log.contains("larger than 8 MB"));
    }
  }
  EXPECT_EQ(client.inFlight(), 0u);
}

}  // namespace
}  // namespace tess::net
