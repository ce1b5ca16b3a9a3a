// The lobby as a new player meets it, against the test game server, in each of the three languages,
// with screenshots under screenshots/lobby_looks_*.png: the guest name field takes the keyboard
// when it slides in and shows its error sign inside itself; the profile and the side menu hide
// what lies behind them; Edit Name without VIP brings the VIP-required notice; the badges screen
// keeps its border clear of the buttons below it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/account_test_world.h"
#include "localisation/texts.h"
#include "platform/render/sdl_renderer.h"
#include "platform/scene/graphic.h"
#include "platform/scene/input_field.h"
#include "platform/scene/scene_renderer.h"
#include "shell/durations.h"
#include "shell/lobby.h"
#include "shell/popups.h"
#include "shell/user_info_panel.h"
#include "testing/e2e_waits.h"

namespace tess::app_test {
namespace {

using LanguageManager::Language;
namespace lm = LanguageManager;
namespace durations = shell::durations;

constexpr const char* kProfile = "AccountCanvas/UserInfoPanel/Main";
constexpr const char* kVipRequired = "PopupCanvas/VipRequired";

const char* nameOf(Language l) { return l == Language::Armenian ? "hy" : l == Language::English ? "en" : "ru"; }

class LobbyLooks : public AccountSession, public ::testing::WithParamInterface<Language> {
 protected:
  std::string shot(const std::string& what) const { return std::string("lobby_looks_") + what + "_" + nameOf(GetParam()); }

  render::Rect rectOf(std::string_view path) const {
    scene::Node* n = find(path);
    EXPECT_TRUE(n) << path;
    return n ? scene::screenRectOf(*n) : render::Rect{};
  }

  std::optional<render::Bitmap> draw() {
    std::string error;
    auto renderer = render::HeadlessRenderer::create(1280, 720, &error);
    EXPECT_TRUE(renderer) << error;
    if (!renderer) return std::nullopt;
    scene::drawWorld(world_, *renderer);
    return renderer->readPixels();
  }

  // The pixels of `panel` (its edge and the parts named in `over` aside) with the nodes in `behind`
  // hidden and shown differ nowhere: nothing behind the panel shows through it.
  void expectOpaque(const std::string& panel, const std::vector<std::string>& behind, const std::vector<std::string>& over) {
    SCOPED_TRACE(panel);
    auto before = draw();
    for (const auto& path : behind) {
      scene::Node* n = find(path);
      ASSERT_TRUE(n && n->activeInHierarchy()) << path << " lies behind the panel";
      n->setActive(false);
    }
    auto after = draw();
    for (const auto& path : behind) find(path)->setActive(true);
    ASSERT_TRUE(before && after);
    render::Rect r = rectOf(panel);
    std::vector<render::Rect> skip;
    for (const auto& path : over) skip.push_back(rectOf(path));
    int differing = 0;
    for (int y = std::max(0, static_cast<int>(r.y) + 6); y < std::min(720, static_cast<int>(r.bottom()) - 6); ++y)
      for (int x = std::max(0, static_cast<int>(r.x) + 6); x < std::min(1280, static_cast<int>(r.right()) - 6); ++x) {
        const render::Vec2 p{static_cast<float>(x), static_cast<float>(y)};
        if (std::any_of(skip.begin(), skip.end(), [&](const render::Rect& s) { return s.contains(p); })) continue;
        if (!(before->at(x, y) == after->at(x, y))) ++differing;
      }
    EXPECT_EQ(differing, 0) << "pixels of the panel that show what lies behind it";
  }
};

TEST_P(LobbyLooks, ANewPlayersWayThroughTheLobby) {
  start(GetParam());
  ASSERT_TRUE(until([&] { return shown(kLogin); })) << "the login panel";
  advance(past(durations::kPanelMove));

  // The guest menu: the name field is ready for typing as soon as it has slid in.
  tap(std::string(kLogin) + "/Card/Guest");
  advance(wellPast(durations::kPanelMove));
  ASSERT_TRUE(shown(kGuest));
  auto* field = component<scene::InputField>(std::string(kGuest) + "/Card/Name");
  ASSERT_TRUE(field);
  EXPECT_TRUE(field->isEditing()) << "the name field has the keyboard";
  EXPECT_TRUE(field->caretVisible()) << "and shows its caret";
  type("a!");
  tap(std::string(kGuest) + "/Card/Buttons/Confirm");
  advance(kLayoutSettle);
  ASSERT_TRUE(shown(std::string(kGuest) + "/Card/ErrorIcon")) << "a wrong name shows the error sign";
  const render::Rect fieldRect = rectOf(std::string(kGuest) + "/Card/Name");
  const render::Rect icon = rectOf(std::string(kGuest) + "/Card/ErrorIcon");
  EXPECT_EQ(fieldRect.intersect(icon), icon) << "the error sign lies inside the name field";
  EXPECT_EQ(textAt(std::string(kGuest) + "/Card/Error"), lm::Guest1_NameError());
  screenshot(shot("guest_error"));
  field->setText("");
  tap(std::string(kGuest) + "/Card/Buttons/Cancel");
  advance(wellPast(durations::kPanelMove));
  ASSERT_NO_FATAL_FAILURE(signInNewGuest(std::string("Looks_") + nameOf(GetParam())));

  // The profile hides the upper panel and the lower buttons behind it.
  tap(std::string(kUpper) + "Avatar");
  advance(past(shell::UserInfoPanel::kCoverFadeSeconds));
  ASSERT_TRUE(shown(kProfile));
  screenshot(shot("profile"));
  expectOpaque(kProfile, {std::string(kUpper) + "Name", std::string(kUpper) + "Avatar", "LobbyCanvas/Lobby/Main/Submenu1/Tournament"},
               {std::string(kProfile) + "/Edge"});

  // Edit Name without VIP: the VIP-required notice, once the store is ready (the hub asks for the
  // game configuration, which readies it, and shows nothing until then).
  ASSERT_FALSE(link::Account::current().isVIP);
  shell::PopUps* hub = shell::PopUps::instance();
  ASSERT_TRUE(hub);
  auto configs = [&] {
    int n = 0;
    for (const auto& r : server().requests()) n += r.path == "/api/getGameConfig/";
    return n;
  };
  const int configsBefore = configs();
  const auto storeReady = hub->services.storeInitialized;
  ASSERT_TRUE(storeReady);
  hub->services.storeInitialized = [] { return false; };
  tap(std::string(kProfile) + "/EditName");
  advance(kReplyWindow);
  EXPECT_FALSE(shown(kVipRequired)) << "without a ready store the notice waits for it";
  EXPECT_TRUE(settle([&] { return configs() > configsBefore; })) << "and the game configuration is asked for";
  hub->services.storeInitialized = storeReady;
  ASSERT_TRUE(settle([&] { return storeReady(); })) << "the test server's store gets ready";
  tap(std::string(kProfile) + "/EditName");
  advance(past(durations::kPopupFade));
  ASSERT_TRUE(shown(kVipRequired)) << "the VIP-required notice";
  EXPECT_EQ(textAt(std::string(kVipRequired) + "/Card/Text"), lm::VIP_Required_Text());
  EXPECT_EQ(textAt(std::string(kVipRequired) + "/Card/Buttons/Buy/Label"), lm::VIP_Required_Button1());
  EXPECT_EQ(textAt(std::string(kVipRequired) + "/Card/Buttons/NotNow/Label"), lm::VIP_Required_Button2());
  screenshot(shot("vip_required"));
  tap(std::string(kVipRequired) + "/Card/Buttons/NotNow");
  advance(past(durations::kPopupFade));
  EXPECT_FALSE(shown(kVipRequired));
  EXPECT_TRUE(shown(kProfile)) << "not now leaves the profile open";
  tap(std::string(kProfile) + "/EditName");
  advance(past(durations::kPopupFade));
  ASSERT_TRUE(shown(kVipRequired));
  tap(std::string(kVipRequired) + "/Card/Buttons/Buy");
  advance(wellPast(durations::kPopupFade));
  EXPECT_FALSE(shown(kVipRequired));
  EXPECT_FALSE(shown(kProfile)) << "becoming VIP closes the profile on the way to the store";
  ASSERT_TRUE(settle([&] { return !shown(kWaiting) && shown("LobbyCanvas/Lobby/Main/Screens/BuyChips"); }))
      << "the store opens";
  advance(past(durations::kScreenMove));
  tap("LobbyCanvas/Lobby/Main/Screens/BuyChips/Card/Back");
  ASSERT_TRUE(settle([&] { return shown("LobbyCanvas/Lobby/Main/Screens/GamePick"); })) << "back to the room cards";
  ASSERT_TRUE(until([&] { return shell::MenuManager::Instance()->canClick && inputEnabled(); }, kShownLimit));

  // The side menu hides the lobby under both its panels.
  openSideMenu();
  advance(kLayoutSettle);
  screenshot(shot("side_menu"));
  expectOpaque(std::string(kSideMenu) + "/Left", {std::string(kUpper) + "Name", "LobbyCanvas/Lobby/Main/Submenu1/Tournament"},
               {std::string(kSideMenu) + "/Left/Edge"});
  expectOpaque(std::string(kSideMenu) + "/Right", {"LobbyCanvas/Lobby/Main/Screens/GamePick/Carousel/Content"},
               {std::string(kSideMenu) + "/Right/Border"});

  // The badges screen keeps its border clear of the buttons below.
  tap(std::string(kSideMenu) + "/Left/Items/Badges");
  ASSERT_TRUE(until([&] { return shell::MenuManager::Instance()->canClick && inputEnabled(); }, kShownLimit));
  advance(kReplyWindow);  // the badges' rows
  ASSERT_TRUE(shown("LobbyCanvas/Lobby/Main/Screens/Badges"));
  screenshot(shot("badges"));
  const render::Rect card = rectOf("LobbyCanvas/Lobby/Main/Screens/Badges/Card");
  for (const char* button : {"Tournament", "FreeChips", "Wheel"}) {
    const render::Rect b = rectOf(std::string("LobbyCanvas/Lobby/Main/Submenu1/") + button);
    EXPECT_TRUE(card.intersect(b).empty()) << "the badges screen's border runs under " << button;
  }
  EXPECT_TRUE(card.intersect(rectOf(std::string(kUpper).substr(0, std::string(kUpper).size() - 1))).empty())
      << "the badges screen's border runs under the upper panel";
}

INSTANTIATE_TEST_SUITE_P(ThreeLanguages, LobbyLooks, ::testing::Values(Language::Armenian, Language::English, Language::Russian),
                         [](const auto& info) { return std::string(nameOf(info.param)); });

}  // namespace
}  // namespace tess::app_test
