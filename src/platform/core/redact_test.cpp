#include "platform/core/redact.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <ostream>
#include <string>

namespace tess {
namespace {

constexpr const char* kJwt =
    "eyJhbGciOiJIUzI1NiIsInR5cCI6IkpXVCJ9.eyJ1c2VySWQiOjQyfQ.SflKxwRJSMeKKF2QT4fwpMeJf36POk6yJV_adQssw5c";

struct Case {
  const char* name;
  std::string input;
  std::string expected;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class RedactCases : public ::testing::TestWithParam<Case> {};

TEST_P(RedactCases, Masks) { EXPECT_EQ(redact(GetParam().input), GetParam().expected) << GetParam().name; }

INSTANTIATE_TEST_SUITE_P(
    Redact, RedactCases,
    ::testing::Values(
        Case{"plain text untouched", "connected to lobby, 4 seats", "connected to lobby, 4 seats"},
        Case{"websocket address with a token",
             std::string("open wss://game.example/socket/socketcluster/?token=") + kJwt + " (try 2)",
             "open wss://game.example/socket/socketcluster/?token=*** (try 2)"},
        Case{"opaque token value in a query", "GET /api/x?token=abc123&room=5", "GET /api/x?token=***&room=5"},
        Case{"token key in other case", "url?Token=Zz9 done", "url?Token=*** done"},
        Case{"empty token value", "url?token=&a=1", "url?token=&a=1"},
        Case{"set-auth-token frame",
             std::string(R"({"event":"#setAuthToken","data":{"token":")") + kJwt + R"("}})",
             R"({"event":"#setAuthToken","data":{"token":"***"}})"},
        Case{"handshake frame", std::string(R"({"event":"#handshake","data":{"authToken":")") + kJwt +
                                    R"("},"cid":1})",
             R"({"event":"#handshake","data":{"authToken":"***"},"cid":1})"},
        Case{"null auth token stays", R"({"data":{"authToken":null}})", R"({"data":{"authToken":null}})"},
        Case{"password with spaces and escapes", R"({"login":"ann", "password" : "p\"w d"})",
             R"({"login":"ann", "password" : "***"})"},
        Case{"numeric password", R"({"password":123456,"x":1})", R"({"password":***,"x":1})"},
        Case{"jwt member", R"({"jwt":"opaque-session"})", R"({"jwt":"***"})"},
        Case{"member names are exact", R"({"tokens":"a","passwordHint":"b","Token":"c"})",
             R"({"tokens":"a","passwordHint":"b","Token":"c"})"},
        Case{"JSON inside a JSON string", R"({"data":"{\"token\":\"s3cret\",\"n\":1}"})",
             R"({"data":"{\"token\":\"***\",\"n\":1}"})"},
        Case{"bare jwt in a header line", std::string("header jwt: ") + kJwt, "header jwt: ***"},
        Case{"text starting like a jwt is not one", "eyJust a word. and. more", "eyJust a word. and. more"},
        Case{"jwt glued to a longer word is left", std::string("xeyJhbGciOiJIUzI1.eyJ1.abc"),
             "xeyJhbGciOiJIUzI1.eyJ1.abc"},
        Case{"value cut off at the end of the line", R"({"password":"abc)", R"({"password":"***)"},
        Case{"several secrets", std::string(R"({"token":"a1","password":"b2"} ?token=c3)"),
             R"({"token":"***","password":"***"} ?token=***)"},
        Case{"token after many other query values", "x=y=z=token=abc", "x=y=z=token=***"},
        Case{"social access token in the plugin's answer", R"(onSuccess: {"status":1,"access_token":"ok-9f3a"})",
             R"(onSuccess: {"status":1,"access_token":"***"})"},
        Case{"friends-game password and identity token", R"({"friendsGamePass":"K7P2","identityToken":"a1b2"})",
             R"({"friendsGamePass":"***","identityToken":"***"})"},
        Case{"access token in a form", "access_token=ok-9f3a&zone=ok", "access_token=***&zone=ok"},
        Case{"empty text", "", ""}),
    [](const ::testing::TestParamInfo<Case>& info) {
      std::string n = info.param.name;
      for (char& c : n) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return n;
    });

// A text that ends right after a secret member name (or its colon) has nothing to mask. Each is read
// from a heap block of exactly its length, so the sanitizer build sees a read past the end.
TEST(Redact, TextsEndingInASecretMemberNameAreReadOnlyWithinTheirBytes) {
  for (std::string_view text :
       {R"(\"token\")", R"({"data":"{\"token\")", R"(\"password\"  )", R"(\"jwt\":)", R"(\"authToken\": )",
        R"("token")", R"({"token" :)", R"("jwt":")", R"(\"token\":\")", R"(\"token\":\"a\)"}) {
    auto block = std::make_unique<char[]>(text.size());
    std::copy(text.begin(), text.end(), block.get());
    const std::string_view exact(block.get(), text.size());
    const std::string out = redact(exact);
    if (text.ends_with(R"(\"a\)")) {
      EXPECT_EQ(out, R"(\"token\":\"***)") << text;  // a value cut off mid-string is masked to the end
    } else {
      EXPECT_EQ(out, text);
    }
  }
}

}  // namespace
}  // namespace tess
