// The team screens' small overlays made from their shipped templates, driven by the manual clock:
// the fading hint and confirmation (input blocked while they fade), the invitation hint's frame
// over its button, the create button's pulse with its keys, and a notification shown for a moment
// beside the parked panel on either side.
#include <gtest/gtest.h>

#include "link/account.h"
#include "localisation/language.h"
#include "platform/scene/canvas.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/scene/selectable.h"
#include "shell/event_system_manager.h"
#include "shell/view_components.h"
#include "teams/fade_overlay.h"
#include "teams/invite_ftue.h"
#include "teams/search_panel_wave.h"
#include "teams/team_components.h"
#include "teams/team_notifications.h"
#include "teams/team_texts.h"
#include "teams/team_views_world.h"

namespace tess::teams {
namespace {

namespace lm = LanguageManager;

struct OverlaysTest : ::testing::Test, testing::TeamViewsWorld<> {
  OverlaysTest() : TeamViewsWorld({.controller = false}) {}
  static void press(scene::Node* n) {
    ASSERT_TRUE(n);
    n->getComponent<scene::Button>()->onClick.raise();
  }
};

// Both fade in and out over 0.4 s with input blocked, take input once shown and let it pass once
// hidden.
TEST_F(OverlaysTest, TheHintAndTheDiscardConfirmationFadeWithInputBlocked) {
  for (const char* name : {InviteFtue::kTemplate, "Team/DiscardChangesPopup"}) {
    SCOPED_TRACE(name);
    auto* view = make<FadeOverlay>(name);
    ASSERT_TRUE(view);
    EXPECT_FLOAT_EQ(view->group()->alpha(), 0.f);
    EXPECT_FALSE(view->group()->blocksRaycasts()) << "hidden at first: input passes through";
    view->Show();
    clock.advance(0.2);
    EXPECT_GT(view->group()->alpha(), 0.2f);
    EXPECT_LT(view->group()->alpha(), 0.8f);
    EXPECT_FALSE(input->inputEnabled()) << "blocked while it fades in";
    clock.advance(0.3);
    EXPECT_TRUE(view->shown());
    EXPECT_TRUE(input->inputEnabled());
    view->Hide();
    clock.advance(0.2);
    EXPECT_FALSE(input->inputEnabled()) << "blocked while it fades out";
    clock.advance(0.3);
    EXPECT_FLOAT_EQ(view->group()->alpha(), 0.f);
    EXPECT_FALSE(view->group()->blocksRaycasts());
    EXPECT_TRUE(input->inputEnabled());
    EXPECT_TRUE(errors().empty()) << errors().front();
  }
}

TEST_F(OverlaysTest, TheInvitationHintSitsOverItsButtonAndItsFramePressesIt) {
  scene::Node* button = root->createChild("Invite");
  button->transform().setAnchors({0.f, 1.f}, {0.f, 1.f});
  button->transform().setPivot({0.f, 0.5f});
  button->transform().setSizeDelta({300.f, 74.f});
  button->transform().setAnchoredPosition({40.f, -55.f});
  auto* hint = make<InviteFtue>(InviteFtue::kTemplate);
  ASSERT_TRUE(hint);
  hint->SetTarget(button);
  int pressed = 0;
  auto sub = hint->OnTargetPressed.subscribe([&] { ++pressed; });
  hint->Show();
  clock.advance(0.5);
  ASSERT_TRUE(hint->shown());
  scene::Node* frame = hint->node().find("Target");
  const scene::Vec2 a = frame->transform().worldRect().center(), b = button->transform().worldRect().center();
  EXPECT_NEAR(a.x, b.x, 0.5f);
  EXPECT_NEAR(a.y, b.y, 0.5f);
  EXPECT_EQ(hint->node().find("Bubble/Title")->getComponent<scene::Text>()->text(), "INVITE PLAYERS");
  // The dimmer covers all but the frame: the button stays bright.
  float dimmed = 0.f;
  for (const char* piece : {"Top", "Bottom", "Left", "Right"}) {
    scene::Node* p = hint->node().find(std::string("Dimmer/") + piece);
    const scene::Rect overlap = p->transform().worldRect().intersect(button->transform().worldRect());
    EXPECT_FLOAT_EQ(overlap.w * overlap.h, 0.f) << piece;
    dimmed += p->transform().size().x * p->transform().size().y;
  }
  const scene::Vec2 all = hint->node().transform().size(), hole = frame->transform().size();
  EXPECT_NEAR(dimmed, all.x * all.y - hole.x * hole.y, 1.f);

  // The dimmer only puts the hint away; the frame also presses the button.
  press(hint->node().find("Dimmer"));
  clock.advance(0.5);
  EXPECT_FALSE(hint->shown());
  EXPECT_EQ(pressed, 0);
  hint->Show();
  clock.advance(0.5);
  press(frame);
  clock.advance(0.5);
  EXPECT_FALSE(hint->shown());
  EXPECT_EQ(pressed, 1);
}

TEST_F(OverlaysTest, TheCreateButtonsPulseStartsOnBStopsOnKAndNeverStacks) {
  scene::Node* n = root->createChild("Wave");
  n->addComponent<scene::CanvasGroup>()->setAlpha(0.f);
  auto* wave = n->addComponent<SearchPanelWave>();
  auto letter = [&](char c) { wave->OnKey(scene::KeyPress{scene::Key::Letter, c}); };
  letter('b');
  clock.advance(0.5);
  EXPECT_GT(wave->alpha(), 0.2f);
  EXPECT_LT(wave->alpha(), 0.95f);
  letter('b');  // a second start goes on with the first pulse
  clock.advance(0.5);
  EXPECT_NEAR(wave->alpha(), 1.f, 0.06f);
  clock.advance(0.5);
  EXPECT_GT(wave->alpha(), 0.2f);
  EXPECT_LT(wave->alpha(), 0.95f) << "back and forth";
  wave->OnKey(scene::KeyPress{scene::Key::Escape, 0});
  letter('x');
  EXPECT_TRUE(wave->running()) << "other keys do nothing";
  letter('k');
  EXPECT_FALSE(wave->running());
  EXPECT_FLOAT_EQ(wave->alpha(), 0.f);
  clock.advance(1.5);
  EXPECT_FLOAT_EQ(wave->alpha(), 0.f) << "nothing left running";
}

// The moment's row slides in from the panel's edge to 70 px inside the screen, and back 3 s after
// the call; on the left side mirrored.
TEST_F(OverlaysTest, AMomentsNotificationSlidesInOnEitherSideAndGoesAfterThreeSeconds) {
  link::Account::current() = link::Account{};
  auto* button = make<TeamNotifications>("Team/TeamNotifications");
  ASSERT_TRUE(button);
  NotificationsPanel* panel = button->panel();
  struct Case {
    TeamNotifications::Orientation side;
    float sign;  // where the row goes: left (-1) from the right edge, right (+1) from the left
  };
  for (const Case& c : {Case{TeamNotifications::Orientation::Right, -1.f}, Case{TeamNotifications::Orientation::Left, 1.f}}) {
    SCOPED_TRACE(c.sign < 0 ? "right" : "left");
    button->SetPanelOrientation(c.side);
    clock.step();
    panel->ShowAutoHide(link::NotificationBody{"n1", 4, 0, 7, "Aram", "LIONS", false});
    TeamNotification* row = panel->autoHideRow("n1");
    ASSERT_TRUE(row);
    EXPECT_NE(row->text().find("LIONS"), std::string::npos);
    const float w = row->node().transform().size().x;
    EXPECT_GT(w, 100.f);
    auto x = [&] { return row->node().transform().anchoredPosition().x; };
    clock.advance(0.55);
    EXPECT_NEAR(x(), c.sign * (70.f + w), 0.5f) << "slid in";
    // On screen, 70 units from its edge.
    const scene::Rect r = row->node().transform().worldRect();
    const scene::Rect screen = button->node().transform().worldRect();
    const float unit = r.w / w;
    const float margin = c.sign < 0 ? screen.x + screen.w - (r.x + r.w) : r.x - screen.x;
    EXPECT_NEAR(margin / unit, 70.f, 1.f);
    clock.advance(2.3);
    EXPECT_NEAR(x(), c.sign * (70.f + w), 0.5f) << "still shown before 3 s";
    clock.advance(0.45);
    ASSERT_TRUE(panel->autoHideRow("n1"));
    EXPECT_LT(std::abs(x()), std::abs(c.sign * (70.f + w))) << "on its way back";
    clock.advance(0.3);
    EXPECT_EQ(panel->autoHideRow("n1"), nullptr) << "back, unlisted and destroyed";
    EXPECT_EQ(panel->node().find("TeamNotification"), nullptr);
  }

  // The row's removal takes the moment's row with it at once.
  panel->ShowAutoHide(link::NotificationBody{"n2", 2, 0, 7, "Ani", "", false});
  clock.advance(0.2);
  ASSERT_TRUE(panel->autoHideRow("n2"));
  panel->RemoveRow("n2");
  clock.step();
  EXPECT_EQ(panel->autoHideRow("n2"), nullptr);
  EXPECT_EQ(panel->node().find("TeamNotification"), nullptr);
  EXPECT_TRUE(errors().empty()) << errors().front();
}

}  // namespace
}  // namespace tess::teams
