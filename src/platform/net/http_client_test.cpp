#include "platform/net/http_client.h"

#include <gtest/gtest.h>

#include <optional>
#include <thread>

#include "platform/net/test_delivery.h"
#include "testing/shared_devserver.h"

namespace tess::net {
namespace {

using namespace std::chrono_literals;

class HttpClientTest : public tess::testing::SharedDevServerTest {
 public:
  HttpRequest request(std::string method, std::string path) const {
    HttpRequest r;
    r.method = std::move(method);
    r.url = server().httpsBase() + path;
    r.caFile = server().caFile();
    return r;
  }

 protected:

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

  testing::TestDelivery thread_;
  HttpClient client_{thread_.deliver()};
};

TEST_F(HttpClientTest, GetDeliversStatusAndBody) {
  HttpResponse r = fetch(request("GET", "/api/tournament/v2/list/"));
  EXPECT_EQ(r.failure, HttpFailure::None) << r.error;
  EXPECT_EQ(r.status, 200);
  EXPECT_TRUE(r.succeeded());
  auto json = nlohmann::json::parse(r.body, nullptr, false);
  ASSERT_FALSE(json.is_discarded()) << r.body;
  EXPECT_EQ(json["tournaments"][0]["id"], "test-tournament-1");
}

TEST_F(HttpClientTest, PostSendsBodyAndHeadersAsGiven) {
  HttpRequest r = request("POST", "/api/tournament/join/");
  r.headers = {{"Content-Type", "application/json"}, {"version", "1.2.3"}};
  r.body = R"({"tournamentId":"Թեստ-Тест"})";
  HttpResponse response = fetch(r);
  ASSERT_EQ(response.status, 200) << response.error << response.body;
  EXPECT_EQ(nlohmann::json::parse(response.body)["tournamentId"], "Թեստ-Тест");

  auto seen = server().requests();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].method, "POST");
  EXPECT_EQ(seen[0].body, r.body);
  EXPECT_EQ(seen[0].headers["version"], "1.2.3");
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
         r.headers = {{"jwt", "abc\r\nX-Injected: 1"}};
         return r;
       },
       HttpFailure::Network},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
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
  r.caFile = untrusted.caFile();
  HttpResponse response = fetch(r);
  EXPECT_EQ(response.failure, HttpFailure::Tls) << response.error;
  EXPECT_EQ(response.status, 0);
}

TEST_F(HttpClientTest, ConcurrentRequestsAllComplete) {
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
  EXPECT_EQ(client_.inFlight(), 0u);
}

TEST_F(HttpClientTest, DestroyingTheClientAbandonsRunningRequests) {
  testing::TestDelivery local;
  bool called = false;
  {
    HttpClient client(local.deliver());
    server().setHttpBehaviour("/api/tournament/v2/list/", {.delay = 5000ms});
    client.send(request("GET", "/api/tournament/v2/list/"), [&](HttpResponse) { called = true; });
    ASSERT_TRUE(server().waitUntil([] { return !server().requests().empty(); }));
  }
  EXPECT_EQ(local.queued(), 0u);
  EXPECT_FALSE(called);
}

}  // namespace
}  // namespace tess::net
