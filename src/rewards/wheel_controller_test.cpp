// The wheel's controller on its template, on a manual clock: one spin at a time, one report per
// roll, a reply during a roll drawn only when its popup has closed, and the winner resting under
// the pointer with the pointer ticking on the way.
#include "rewards/wheel.h"

#include <gtest/gtest.h>

#include "platform/scene/canvas.h"
#include "platform/scene/component_registry.h"
#include "rewards/rewards_texts.h"
#include "rewards/wheel_popup.h"
#include "shell/view_components.h"
#include "testing/headless_world.h"

namespace tess::rewards {
namespace {

WheelData roll(int segment, const std::string& firstText = "100") {
  WheelData d;
  d.allowed = true;
  d.segment = segment;
  for (int i = 0; i < 12; ++i) d.sectors[static_cast<std::size_t>(i)] = {RewardType::red, std::to_string(100 * (i + 1))};
  d.sectors[0].text = firstText;
  d.sectors[3] = {RewardType::discount, "x2"};
  return d;
}

struct WheelControllerTest : ::testing::Test, tess::testing::HeadlessWorld {
  WheelControllerTest() : HeadlessWorld({.frameSeconds = 1.0 / 60.0}) {}
  scene::Scene& scene = world.createScene("Test");
  Wheel_Controller* wheel = nullptr;
  int reports = 0;
  std::function<void(bool)> answer;

  void SetUp() override {
    scene::registerSceneComponents(registry);
    shell::registerViewComponents(registry);
    registerRewardsTexts(registry);
    registerWheelComponents(registry);
    registerWheelPopup(registry);
    scene::Node* canvas = scene.createRoot("Canvas");
    canvas->addComponent<scene::Canvas>();
    scene::TemplateError error;
    scene::Node* made = templates.instantiate("views/WheelScreen", canvas, &error);
    ASSERT_NE(made, nullptr) << error.text();
    clock.step(1);
    wheel = made->getComponent<Wheel_Controller>();
    ASSERT_NE(wheel, nullptr);
    wheel->pickIndex = [](int) { return 4; };  // offset +3
    wheel->sendRolled = [this](std::function<void(bool)> done) {
      ++reports;
      answer = std::move(done);
    };
  }
  void run(double seconds) { clock.advance(seconds); }
};

TEST_F(WheelControllerTest, OneSpinAndOneReportPerRollAndAReplyDuringARollWaitsForTheClose) {
  int finished = 0;
  auto sub = Wheel_Controller::OnWheelFinish.subscribe([&] { ++finished; });
  wheel->Stop();
  EXPECT_EQ(reports, 0) << "a stop before a spin sends nothing";
  ASSERT_TRUE(wheel->Init(roll(5), 2.f));
  EXPECT_EQ(wheel->state(), Wheel_Controller::State::Idle);
  EXPECT_EQ(wheel->sector(3)->shownText()->text(), "x2");
  EXPECT_EQ(wheel->sector(3)->shownText()->node().name(), "big") << "a text starting with x in the large style";
  EXPECT_EQ(wheel->sector(4)->shownText()->node().name(), "small");
  wheel->StartGrow();
  run(1.0);
  wheel->Spin();
  run(1.5);
  EXPECT_EQ(wheel->state(), Wheel_Controller::State::Spinning);
  const double before = wheel->motion().angle();
  wheel->Spin();  // a second press does not restart the spin
  run(0.1);
  EXPECT_EQ(wheel->state(), Wheel_Controller::State::Spinning);
  EXPECT_NE(wheel->motion().angle(), before);

  // A new roll's data while this one runs is kept for later.
  EXPECT_FALSE(wheel->Init(roll(9, "777"), 2.f));
  EXPECT_TRUE(wheel->hasPendingData());
  EXPECT_EQ(wheel->data().segment, 5);

  wheel->Stop();
  const float finalAngle = wheel->motion().finalAngle();
  run(0.2);
  wheel->Stop();
  EXPECT_EQ(reports, 1) << "one report per roll";
  EXPECT_FLOAT_EQ(wheel->motion().finalAngle(), finalAngle) << "no turns added by a second stop";
  bool reported = false;
  wheel->WhenReported([&](bool delivered) { reported = delivered; });
  answer(true);
  EXPECT_TRUE(reported);
  run(6.0);
  EXPECT_EQ(wheel->motion().phase(), WheelMotion::Phase::Resting);
  run(2.5);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(wheel->state(), Wheel_Controller::State::Finished);
  // The winner rests under the pointer, the offset beside it.
  double winner = std::fmod(wheel->motion().rotation() + 30.0 * 5, 360.0);
  if (winner < 0) winner += 360.0;
  EXPECT_NEAR(winner, 87.0, 1e-3);

  wheel->OnRewardEndEvent();
  EXPECT_EQ(wheel->state(), Wheel_Controller::State::Idle) << "the kept roll is drawn: idle again";
  EXPECT_FALSE(wheel->hasPendingData());
  EXPECT_EQ(wheel->data().segment, 9);
  EXPECT_EQ(wheel->sector(0)->shownText()->text(), "777");
  EXPECT_EQ(wheel->report(), Wheel_Controller::Report::None);
  wheel->Spin();
  EXPECT_EQ(wheel->state(), Wheel_Controller::State::Spinning) << "the next roll spins";
}

}  // namespace
}  // namespace tess::rewards
