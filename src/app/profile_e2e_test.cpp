// The profile panel against the test game server, acted through the screen: the own profile with
// the server's numbers (games, win rate, level frame, experience), copying the id, a second tap
// while the panel slides, the VIP look, and the report of another player at the table, shown as
// reported only once the server has accepted it. Screenshots under screenshots/.
#include <gtest/gtest.h>

#include "app/account_test_world.h"
#include "localisation/texts.h"
#include "platform/scene/image.h"
#include "platform/scene/slider.h"
#include "shell/user_info_panel.h"
#include "testing/e2e_waits.h"

namespace tess::app_test {
namespace {

using LanguageManager::Language;
namespace lm = LanguageManager;

constexpr const char* kPanel = "AccountCanvas/UserInfoPanel";

// The panel's helpers need a started client: panel() dereferences the instance without a check.
class ProfilePanel : public AccountSession {
 protected:
  std::string panelText(const std::string& path) const { return textAt(std::string(kPanel) + "/Main/" + path); }
  // The Main node stands for the open panel, as it is hidden once the closing slide has ended.
  bool panelOpen() const { return shown(std::string(kPanel) + "/Main"); }
  shell::UserInfoPanel& panel() const { return *shell::UserInfoPanel::instance(); }

  // A player signed in again after the server changed his numbers.
  int signInWith(const nlohmann::json& fields) {
    start(Language::English);
    // The first run only creates the account, because the server needs a user id before its
    // numbers can be changed.
    signInNewGuest("Profile_1");
    const int userId = link::Account::current().userId;
    server().updateAccount(userId, fields);
    // The client is restarted so that it reads the changed numbers as it signs in. The second
    // start reaches the lobby with the same account, without a new guest.
    stop();
    server().reset();
    start(Language::English);
    waitForLobby();
    return userId;
  }
};

TEST_F(ProfilePanel, TheOwnProfileShowsTheServersNumbersAndCopiesTheId) {
  const int userId = signInWith({{"level", 57}, {"total", 240}, {"rate", 0.135}, {"points", 8000}});
  // signInWith returns a value, so a fatal failure inside it does not end the test; it is caught
  // here.
  ASSERT_FALSE(HasFailure());
  // The server's record is read for "edge", the number of points that fills the experience bar.
  const nlohmann::json stored = server().account(userId);
  tap(std::string(kUpper) + "Avatar");
  advance(past(shell::UserInfoPanel::kCoverFadeSeconds));
  ASSERT_TRUE(panelOpen());
  EXPECT_EQ(panelText("Name"), "Profile_1");
  EXPECT_EQ(panelText("Stats/Games/Value"), "240");
  EXPECT_EQ(panelText("Stats/WinRate/Value"), "14%") << "13.5 % rounds to the even neighbour";
  EXPECT_EQ(panelText("Stats/Games/Label"), lm::UserInfo_GamesPlayed());
  EXPECT_EQ(panelText("Avatar/Level/Plain"), "57");
  EXPECT_EQ(panelText("Id/Number"), std::to_string(userId));
  auto* frame = component<scene::Image>(std::string(kPanel) + "/Main/Avatar/Frame");
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->spriteName(), "frame/level1");
  auto* bar = component<scene::Slider>(std::string(kPanel) + "/Main/Experience/Plain");
  ASSERT_TRUE(bar);
  // With an edge of 10000, for example, 8000 points fill the bar to 0.8; more points than the edge
  // are capped at 1.
  const float expected = 8000.f / stored.at("edge").get<float>();
  EXPECT_NEAR(bar->normalizedValue(), std::min(expected, 1.f), 0.01f);
  EXPECT_FALSE(shown(std::string(kPanel) + "/Main/Report")) << "no report button for oneself";
  // The numbers are checked above, but the statistics are still filling; the picture waits until
  // they are full.
  advance(wellPast(shell::UserInfoPanel::kStatsFillDelay + shell::UserInfoPanel::kStatsFillSeconds));
  screenshot("profile_panel_en");

  tap(std::string(kPanel) + "/Main/Id/Copy");
  EXPECT_EQ(clipboard_, std::vector<std::string>{std::to_string(userId)});
  // The confirmation takes the number's place for kCopiedSeconds, then the two change back.
  EXPECT_FALSE(shown(std::string(kPanel) + "/Main/Id/Number"));
  EXPECT_EQ(panelText("Id/Copied"), lm::Friends_Copied());
  advance(past(shell::UserInfoPanel::kCopiedSeconds));
  EXPECT_TRUE(shown(std::string(kPanel) + "/Main/Id/Number"));
  EXPECT_FALSE(shown(std::string(kPanel) + "/Main/Id/Copied"));

  // Closing starts a slide; a tap while it runs is ignored.
  tap(std::string(kPanel) + "/Main/Close");
  // Called directly, because the request has to arrive in the middle of the slide. canMove is
  // false during it, so the call is dropped and not queued: the panel ends closed.
  panel().ShowPlayerPanel();
  EXPECT_FALSE(panel().canMove);
  advance(wellPast(shell::UserInfoPanel::kCoverFadeSeconds));
  EXPECT_FALSE(panelOpen()) << "the second request during the slide was ignored";
  EXPECT_TRUE(panel().canMove);
  EXPECT_TRUE(inputEnabled());
}

TEST_F(ProfilePanel, AVipPlayerSeesTheVipLookAndTheDaysLeft) {
  // The five extra hours keep the end more than ten full days away while the test runs, so the
  // count cannot drop during it. The server takes milliseconds since the epoch.
  const auto inTenDays = std::chrono::duration_cast<std::chrono::milliseconds>(
      (std::chrono::system_clock::now() + std::chrono::hours(24 * 10 + 5)).time_since_epoch());
  signInWith({{"vip", true}, {"vipDt", inTenDays.count()}, {"level", 12}});
  ASSERT_FALSE(HasFailure());
  tap(std::string(kUpper) + "Avatar");
  advance(wellPast(shell::UserInfoPanel::kCoverFadeSeconds));
  ASSERT_TRUE(panelOpen());
  EXPECT_TRUE(shown(std::string(kPanel) + "/Main/Avatar/VipPicture"));
  EXPECT_FALSE(shown(std::string(kPanel) + "/Main/Avatar/Picture"));
  EXPECT_TRUE(shown(std::string(kPanel) + "/Main/Experience/VIP"));
  // The expected number comes from the client's own account, so this checks the text and its
  // place, not the counting of days.
  EXPECT_EQ(panelText("VipDays"), lm::UserInfo_VIPDays(link::Account::current().GetVipDays()));
  EXPECT_EQ(panelText("Avatar/Level/VIP"), "12");
  screenshot("profile_panel_vip_en");
}

TEST_F(ProfilePanel, AnotherPlayerAtTheTableIsReportedOnlyWhenTheServerAcceptsIt) {
  start(Language::English);
  ASSERT_NO_FATAL_FAILURE(signInNewGuest("Reporter_1"));
  const int me = link::Account::current().userId;
  // The table's seats, as the table controller answers: the partner Anahit (502) at the top.
  std::vector<int> marked;
  auto& s = panel().services;
  // No game is running, so these stand in for the table. Player 502 has a seat and others have
  // none, which decides whether the report button appears; the seat and the room also end up in
  // the form checked below.
  s.findSeat = [](int id) -> std::optional<shell::UserInfoSeat> {
    if (id != 502) return std::nullopt;
    return shell::UserInfoSeat{502, false, true};
  };
  s.markReported = [&](int id) { marked.push_back(id); };
  s.roomId = [] { return std::string("micro-7"); };

  // Someone at no seat: no report button.
  panel().ShowUserPanel(503, "player503", "Davit", 72, 8, nullptr, false, {}, 0.5f, std::nullopt);
  advance(past(shell::UserInfoPanel::kCoverFadeSeconds));
  ASSERT_TRUE(panelOpen());
  EXPECT_FALSE(shown(std::string(kPanel) + "/Main/Report"));
  EXPECT_FALSE(shown(std::string(kPanel) + "/Main/Id/Number")) << "no id of another player";
  panel().Close();
  // The slide has to end before the next panel is asked for, as a request during it would be
  // ignored.
  advance(past(shell::UserInfoPanel::kCoverFadeSeconds));

  // A refused report: the button comes back, nothing is marked.
  server().setHttpBehaviour("/api/reportUser/", {.status = 500});
  panel().ShowUserPanel(502, "player502", "Anahit", 513, 57, nullptr, false, {{"napoleon", 3}, {"sniper", 5}}, 0.47f, std::nullopt);
  advance(past(shell::UserInfoPanel::kCoverFadeSeconds));
  ASSERT_TRUE(shown(std::string(kPanel) + "/Main/Report"));
  EXPECT_EQ(panelText("Report/Label"), lm::UserInfo_ReportText());
  auto* report = component<scene::Button>(std::string(kPanel) + "/Main/Report");
  tap(std::string(kPanel) + "/Main/Report");
  // The button is disabled at the tap and enabled again by the refusal, so its return is the sign
  // that the reply has been handled.
  EXPECT_FALSE(report->interactable()) << "one report at a time";
  ASSERT_TRUE(settle([&] { return report->interactable(); }));
  EXPECT_EQ(panelText("Report/Label"), lm::UserInfo_ReportText());
  EXPECT_TRUE(marked.empty());

  // Accepted: "Reported", the seat marked; the form as the server reads it.
  server().clearHttpBehaviour("/api/reportUser/");
  tap(std::string(kPanel) + "/Main/Report");
  ASSERT_TRUE(settle([&] { return !marked.empty(); }));
  EXPECT_EQ(panelText("Report/Label"), lm::UserInfo_ReportedText());
  // After an accepted report the button stays disabled, unlike after a refused one.
  EXPECT_FALSE(report->interactable());
  EXPECT_EQ(marked, std::vector<int>{502});
  // One named list supplies both ends of the search. It runs backwards because the refused report
  // went to the same path earlier.
  const auto sent = server().requests();
  const auto last = std::find_if(sent.rbegin(), sent.rend(), [](const auto& r) { return r.path == "/api/reportUser/"; });
  ASSERT_NE(last, sent.rend());
  // The whole body is compared, so the order of the fields counts too.
  EXPECT_EQ(last->body, "userId=" + std::to_string(me) + "&reportUserId=502&platform=android&roomId=micro-7&teammate=1");
  EXPECT_TRUE(last->headers.contains("jwt"));
  screenshot("profile_panel_other_en");
}

}  // namespace
}  // namespace tess::app_test
