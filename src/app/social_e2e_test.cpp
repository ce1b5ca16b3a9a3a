// Social sign-in through the login panel against the test game server: the OK, Facebook and VK
// buttons reach the lobby through our stand-in SDKs and the server's stand-in provider, a later
// start signs in again with the stored kind, and each way a network ends without a token (a
// cancellation, an error, an empty token, a token the server refuses) ends on the login panel
// with the login-failed popup. Against any other server the networks are "not available".
#include <gtest/gtest.h>

#include "app/account_test_world.h"
#include "link/social_manager.h"
#include "shell/durations.h"
#include "testing/e2e_waits.h"

namespace tess::app_test {
namespace {

using LanguageManager::Language;
using Kind = link::Settings::AuthorizationType;

class SocialSignIn : public AccountSession {
 protected:
  float failAlpha() const { return alphaOf(kLoginFailed); }
  void answer(const std::string& network, const std::string& how) {
    server().control("POST", "/standin", {{"network", network}, {"answer", how}});
  }
};

const struct Network {
  const char* network;
  const char* button;
  Kind kind;
} kNetworks[] = {
    {"ok", "OK", Kind::OK},
    {"fb", "Facebook", Kind::FB},
    {"vk", "VK", Kind::VK},
};

TEST_F(SocialSignIn, EachNetworksButtonReachesTheLobbyAndALaterStartSignsInAgain) {
  for (const auto& n : kNetworks) {
    SCOPED_TRACE(n.network);
    prefs_.deleteAll();
    start(Language::English);
    advance(past(shell::durations::kPanelMove));
    tap(std::string(kLogin) + "/Card/Socials/" + n.button);
    ASSERT_TRUE(until([&] { return inLobby(); }, 30s)) << "the lobby";
    EXPECT_EQ(settings_->authType, n.kind);
    const int userId = link::Account::current().userId;
    EXPECT_NE(textAt(std::string(kUpper) + "Name"), "");
    const auto sent = server().requests();
    EXPECT_TRUE(std::any_of(sent.begin(), sent.end(), [&](const auto& r) { return r.path == "/api/auth/" + std::string(n.network) + "/"; }));
    if (n.kind == Kind::OK) screenshot("lobby_after_ok_en");
    stop();

    start(Language::English);
    EXPECT_TRUE(shown(kLoading)) << "the stored kind signs in behind the loading screen";
    ASSERT_TRUE(until([&] { return inLobby(); }, 30s));
    EXPECT_EQ(link::Account::current().userId, userId) << "the same stand-in account";
    stop();
    server().reset();
  }
}

TEST_F(SocialSignIn, EveryWayWithoutATokenEndsOnTheLoginPanelWithThePopup) {
  const char* ways[] = {"cancel", "error", "empty", "invalid"};
  start(Language::English);
  advance(past(shell::durations::kPanelMove));
  for (const auto& n : kNetworks) {
    for (const char* how : ways) {
      SCOPED_TRACE(std::string(n.network) + " " + how);
      server().reset();
      answer(n.network, how);
      tap(std::string(kLogin) + "/Card/Socials/" + n.button);
      if (std::string(n.network) == "vk" && std::string(how) == "empty") advance(past(link::SocialManager::kVkTokenWait));  // the token wait; the popup's fade is waited for below
      ASSERT_TRUE(until([&] { return failAlpha() == 1.f; }, 30s)) << "the login-failed popup";
      EXPECT_TRUE(shown(kLogin));
      EXPECT_FALSE(shown(kLoading));
      EXPECT_TRUE(inputEnabled());
      EXPECT_EQ(settings_->authType, Kind::None);
      if (std::string(n.network) == "fb" && std::string(how) == "cancel") screenshot("social_failed_en");
      advance(kSettle);
      tap(std::string(kLoginFailed) + "/Card/Buttons/OK");
      advance(past(shell::durations::kPopupFade));
      ASSERT_EQ(failAlpha(), 0.f);
    }
  }
}

TEST_F(SocialSignIn, AgainstAnotherServerTheNetworksAreNotAvailable) {
  start(Language::English);
  advance(past(shell::durations::kPanelMove));
  settings_->SetEnvironment(link::QuillonEnvironment::Stage);
  for (const auto& n : kNetworks) {
    SCOPED_TRACE(n.network);
    tap(std::string(kLogin) + "/Card/Socials/" + n.button);
    ASSERT_TRUE(until([&] { return failAlpha() == 1.f; }, 10s));
    advance(kSettle);
    tap(std::string(kLoginFailed) + "/Card/Buttons/OK");
    advance(past(shell::durations::kPopupFade));
  }
  EXPECT_TRUE(server().requests().empty()) << "nothing reaches the local server";
  settings_->SetEnvironment(link::QuillonEnvironment::Local);
}

}  // namespace
}  // namespace tess::app_test
