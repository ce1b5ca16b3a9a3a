// The UI widgets on the manual clock: the countdown (with a pause that really stops it), the input
// validators, press feedback, the spinning toggle and the button loader.
#include "shell/widgets.h"

#include <gtest/gtest.h>

#include "platform/scene/image.h"
#include "platform/scene/input_field.h"
#include "platform/scene/node.h"
#include "shell/shell_test_world.h"

namespace tess::shell {
namespace {

struct WidgetsTest : shell_test::ShellWorld {
  scene::Node* root = scene.createRoot("Root");
};

// Each case lists the remaining time that every tick must report, so this checks both the number
// of ticks and their values.
TEST_F(WidgetsTest, CountdownTicksAtOnceThenEachIntervalAndEndsAfterTheLast) {
  struct Case {
    float duration, interval;
    std::vector<float> ticks;
  };
  // The value is what is left after the interval is taken off. 2.5 s at an interval of 1 gives
  // 1.5, 0.5 and then -0.5: the tick that reaches zero or passes it is still delivered, and it is
  // the last. A duration of zero or less gives no tick.
  const std::vector<Case> cases = {
      {3.f, 1.f, {2.f, 1.f, 0.f}},
      {2.5f, 1.f, {1.5f, 0.5f, -0.5f}},
      {0.f, 1.f, {}},
      {-2.f, 1.f, {}},
  };
  for (const auto& c : cases) {
    std::vector<float> ticks;
    // The callback writes to `ticks` by reference, so `ticks` is declared first and outlives the
    // timer.
    CountDownTimer timer(c.duration, c.interval, *root, [&](float t) { ticks.push_back(t); });
    timer.Start();
    if (!c.ticks.empty()) {
      EXPECT_EQ(ticks.size(), 1u) << "the first tick comes inside Start";
    }
    // With n ticks at 0, 1, ... n - 1 seconds, this stops half a second after the point where one
    // more would come. For 3 s the ticks fall at 0, 1 and 2 and the clock reaches 3.5, so a fourth
    // would be caught.
    clock.advance(static_cast<double>(c.ticks.size()) + 0.5);
    EXPECT_EQ(ticks, c.ticks) << c.duration;
    clock.advance(1.0);
    EXPECT_FALSE(timer.running());
  }
}

TEST_F(WidgetsTest, APausedCountdownStopsCountingUntilResumed) {
  std::vector<float> ticks;
  CountDownTimer timer(10.f, 1.f, *root, [&](float t) { ticks.push_back(t); });
  timer.Start();
  // One tick comes inside Start (9) and one a second later (8); the extra 0.05 s keeps the check
  // off the tick's exact moment.
  clock.advance(1.05);
  ASSERT_EQ(ticks, (std::vector<float>{9.f, 8.f}));
  timer.Pause();
  clock.advance(5.0);
  EXPECT_EQ(ticks.size(), 2u) << "no tick and nothing taken off while paused";
  timer.Resume();
  // The count goes on from 8 to 7. Had the five paused seconds been taken off, the value would be
  // far lower.
  clock.advance(1.05);
  EXPECT_EQ(ticks.back(), 7.f);
  timer.Stop();
  clock.advance(3.0);
  EXPECT_EQ(ticks.back(), 7.f);
  // The callback is empty here, so the timer must also be constructible and stoppable without one.
  CountDownTimer never(5.f, 1.f, *root, {});
  never.Stop();  // before Start: nothing
}

TEST_F(WidgetsTest, ACountdownEndsWithItsHost) {
  scene::Node* host = root->createChild("Host");
  std::vector<float> ticks;
  CountDownTimer timer(10.f, 1.f, *host, [&](float t) { ticks.push_back(t); });
  timer.Start();
  // The single tick expected below is the one from Start; switching the host off ends the rest
  // without a call to Stop.
  host->setActive(false);
  clock.advance(3.0);
  EXPECT_EQ(ticks.size(), 1u);
}

TEST_F(WidgetsTest, EmptinessValidationTreatsBlankTextAsEmptyAndAFormShowsEveryWarning) {
  // Each validator gets a warning node and border of its own, so the form check can tell which
  // field reacted.
  auto field = [&](const char* name) {
    scene::Node* n = root->createChild(name);
    n->addComponent<scene::InputField>();
    auto* v = n->addComponent<ValidateInputEmptiness>();
    v->warningGameobject = root->createChild(std::string(name) + "Warning");
    v->borderImage = n->addComponent<scene::Image>();
    return v;
  };
  auto* a = field("A");
  auto* b = field("B");
  // One character that is not blank is enough: " x " passes with its spaces, while spaces and tabs
  // alone fail.
  for (auto [text, valid] : std::vector<std::pair<std::string, bool>>{{"", false}, {" ", false}, {" \t ", false}, {"x", true}, {" x ", true}}) {
    a->inputField()->setText(text);
    EXPECT_EQ(a->Validate(), valid) << "'" << text << "'";
    EXPECT_EQ(a->warningGameobject->activeSelf(), !valid);
  }
  a->inputField()->setText("");
  b->inputField()->setText(" ");
  // Both fields are bad and `a` comes first, so a form check that stopped at its first failure
  // would never validate `b`.
  EXPECT_FALSE(ValidateForm({{"a", a}, {"b", b}}, nullptr));
  EXPECT_TRUE(a->warningGameobject->activeSelf());
  EXPECT_TRUE(b->warningGameobject->activeSelf()) << "every empty field shows its warning";
  // No Validate call follows: the change of text alone has to hide the warning.
  b->inputField()->setText("ok");
  EXPECT_FALSE(b->warningGameobject->activeSelf()) << "typing hides the warning";
}

TEST_F(WidgetsTest, PressColourFollowsTheFinger) {
  auto* img = root->addComponent<scene::Image>();
  img->setColor(render::Color::white());
  auto* swap = root->addComponent<OnTriggerSwapColor>();
  swap->graphic = img;
  swap->downColor = render::Color::black();
  clock.step();
  scene::PointerEvent e;
  swap->onPointerDown(e);
  EXPECT_EQ(img->color(), render::Color::black());
  swap->onPointerExit(e);
  EXPECT_EQ(img->color(), render::Color::white()) << "slid out";
  // There is no second pointer down here, so the component must remember the press while the
  // finger is outside.
  swap->onPointerEnter(e);
  EXPECT_EQ(img->color(), render::Color::black()) << "slid back in";
  swap->onPointerUp(e);
  EXPECT_EQ(img->color(), render::Color::white());
}

TEST_F(WidgetsTest, RandomToggleRaisesItsEventBeforeItFadesAndSpins) {
  auto* green = root->createChild("Green")->addComponent<scene::Image>();
  auto* grey = root->createChild("Grey")->addComponent<scene::Image>();
  auto* toggle = root->addComponent<RandomToggle>();
  toggle->_greenImage = green;
  toggle->_grayImage = grey;
  green->setAlpha(0.f);
  std::vector<std::string> order;
  // The alpha check sits inside the handler because only there can it show that listeners run
  // before the fade has begun.
  auto sub = toggle->ValueChange.subscribe([&](bool on) {
    order.push_back(on ? "on" : "off");
    EXPECT_EQ(green->alpha(), 0.f) << "nothing has moved yet";
  });
  toggle->OnValueChange(true);
  EXPECT_EQ(order, std::vector<std::string>{"on"});
  clock.advance(1.2);
  EXPECT_FLOAT_EQ(green->alpha(), 1.f);
  EXPECT_FLOAT_EQ(grey->alpha(), 0.f);
  // The full turn reads as 360, not wrapped to 0, and the tolerance allows for rounding in the
  // spin.
  EXPECT_NEAR(root->transform().localEulerAngles().z, 360.f, 0.5f);
}

TEST_F(WidgetsTest, ButtonLoaderHidingDuringAFillLetsTheFillFinish) {
  auto* img = root->addComponent<scene::Image>();
  auto* loader = root->addComponent<ButtonLoader>();
  loader->_loader = img;
  loader->ResetLoader();
  loader->StartLoading();
  clock.advance(0.1);
  // Hide comes 0.1 s into the fill. Had it stopped the fill as well, the amount would stay where
  // it was then and not reach 0.5.
  loader->Hide();
  clock.advance(0.4);
  EXPECT_FLOAT_EQ(img->fillAmount(), 0.5f);
  EXPECT_FLOAT_EQ(img->alpha(), 0.f);
  bool done = false;
  loader->CompleteLoading().onComplete([&] { done = true; });
  clock.advance(0.4);
  EXPECT_TRUE(done);
  EXPECT_FLOAT_EQ(img->fillAmount(), 1.f);
  loader->ResetLoader();
  EXPECT_EQ(img->fillAmount(), 0.f);
  // Comparing the whole colour also covers the alpha, which Hide had taken to 0.
  EXPECT_EQ(img->color(), render::Color::white());
}

TEST_F(WidgetsTest, UiResetRestoresTheSavedLook) {
  auto* img = root->addComponent<scene::Image>();
  auto* reset = root->addComponent<UI_Reset>();
  root->transform().setAnchoredPosition({10, 20});
  img->setColor(render::Color::black());
  // Save comes after the position and black are set and before the changes below. Scale and
  // raycast target were not set until then, so Load must bring back their defaults, (1, 1, 1) and
  // true.
  reset->Save();
  root->transform().setAnchoredPosition({-5, 0});
  root->transform().setLocalScale({2, 2, 1});
  img->setColor(render::Color::white());
  img->setRaycastTarget(false);
  reset->Load();
  EXPECT_EQ(root->transform().anchoredPosition(), (scene::Vec2{10, 20}));
  EXPECT_EQ(root->transform().localScale(), (scene::Vec3{1, 1, 1}));
  EXPECT_EQ(img->color(), render::Color::black());
  EXPECT_TRUE(img->raycastTarget());
}

}  // namespace
}  // namespace tess::shell
