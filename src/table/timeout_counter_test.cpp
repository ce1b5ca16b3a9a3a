#include "table/timeout_counter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include <memory>

#include "platform/audio/mixer.h"
#include "platform/scene/sound/audio_source.h"
#include "platform/tween/tween.h"
#include "shell/shell_test_world.h"

namespace tess::table {
namespace {

const render::Color kTurn = render::Color::rgb(0xF2CD4B);
const render::Color kOuter = render::Color::rgb(0x203040);
const render::Color kInner = render::Color::rgb(0x405060);

// A seat's timer with its rings, circles and three avatars, and the warning sound on a mixer that
// nobody drains, so a started warning stays "playing" until it is stopped.
// Outlives the world, whose audio source plays on it until the world is gone.
struct WithMixer {
  audio::Mixer mixer;
};

struct TimerTest : WithMixer, shell_test::ShellWorld {
  scene::Node* seat = scene.createRoot("Seat");
  TimeoutCounter* timer = nullptr;
  scene::Image* ring = nullptr;
  scene::Image* vipRing = nullptr;
  scene::Image* outer = nullptr;
  scene::Image* inner = nullptr;
  scene::Node* avatar = nullptr;
  scene::Node* vipAvatar = nullptr;
  scene::Node* botAvatar = nullptr;
  scene::Node* vipBackground = nullptr;

  TimerTest() {
    scene::AudioSource::setMixer(&mixer);
    scene::Node* sound = scene.createRoot("TimeoutSound");
    auto* source = sound->addComponent<scene::AudioSource>();
    auto clip = std::make_shared<audio::AudioClip>();
    clip->name = "Timeout";
    clip->samples.assign(static_cast<std::size_t>(audio::kMixRate) * audio::kChannels * 5, 0.25f);
    source->setClip(clip);
    sound->addComponent<TimeoutAudioSource>();
  }
  ~TimerTest() override { scene::AudioSource::setMixer(nullptr); }

  void make(bool isPlayer) {
    ring = seat->createChild("Ring")->addComponent<scene::Image>();
    vipRing = seat->createChild("VipRing")->addComponent<scene::Image>();
    outer = seat->createChild("Outer")->addComponent<scene::Image>();
    inner = seat->createChild("Inner")->addComponent<scene::Image>();
    avatar = seat->createChild("Avatar");
    vipAvatar = seat->createChild("VipAvatar");
    botAvatar = seat->createChild("BotAvatar");
    vipBackground = seat->createChild("VipBackground");
    scene::Node* host = seat->createChild("Timer");
    host->setActive(false);  // the settings go in before the component is created
    timer = host->addComponent<TimeoutCounter>();
    timer->timeoutSimpleImage = ring;
    timer->timeoutVIPImage = vipRing;
    timer->outerCircleImage = outer;
    timer->innerCircleImage = inner;
    timer->avatarRect = avatar;
    timer->vipAvatarRect = vipAvatar;
    timer->botAvatarRect = botAvatar;
    timer->vipTimeoutBackgroundGameobject = vipBackground;
    timer->endColor = kTurn;
    timer->outerColor = kOuter;
    timer->innerColor = kInner;
    timer->_isPlayer = isPlayer;
    timer->id = 3;
    host->setActive(true);
    outer->setColor(kOuter);
    inner->setColor(kInner);
  }

  static float scaleOf(const scene::Node* n) { return n->transform().localScale().x; }
};

MATCHER_P(IsColour, expected, "") {
  return std::abs(arg.r - expected.r) < 1e-4f && std::abs(arg.g - expected.g) < 1e-4f &&
         std::abs(arg.b - expected.b) < 1e-4f && std::abs(arg.a - expected.a) < 1e-4f;
}

TEST_F(TimerTest, TheRingEmptiesOverTheTurnTimeAndTheSeatReturnsToRest) {
  make(false);
  EXPECT_EQ(ring->fillAmount(), 0.f);
  EXPECT_FALSE(vipBackground->activeSelf());

  timer->Timeout(2.03f, false, false);  // usable time: 2 s
  EXPECT_TRUE(timer->isTimerActive);
  EXPECT_FLOAT_EQ(ring->fillAmount(), 1.f);
  clock.advance(0.5);
  EXPECT_NEAR(ring->fillAmount(), 0.75f, 1e-3);
  EXPECT_THAT(outer->color(), IsColour(kTurn));  // the circles took the turn's colour over 0.2 s
  EXPECT_THAT(inner->color(), IsColour(kTurn));
  EXPECT_NEAR(scaleOf(avatar), TimeoutCounter::kGrownScale, 1e-3);
  clock.advance(1.0);
  EXPECT_NEAR(ring->fillAmount(), 0.25f, 1e-3);
  EXPECT_TRUE(timer->isTimerActive);

  clock.advance(0.5);  // the fill reaches 0 in this frame; the countdown ends in the next
  EXPECT_NEAR(ring->fillAmount(), 0.f, 1e-6);
  clock.step();
  EXPECT_FALSE(timer->isTimerActive);
  EXPECT_EQ(ring->fillAmount(), 0.f);
  clock.advance(0.35);
  EXPECT_THAT(outer->color(), IsColour(kOuter));
  EXPECT_THAT(inner->color(), IsColour(kInner));
  EXPECT_FLOAT_EQ(scaleOf(avatar), 1.f);
}

TEST_F(TimerTest, ATurnOfNoUsableTimeShowsAnEmptyRingAndEndsAtTheNextFrame) {
  make(false);
  for (float time : {0.03f, 0.01f, 0.f, -2.f}) {
    SCOPED_TRACE(time);
    timer->Timeout(time, false, false);
    // No division by a span of zero or less: the ring is empty at once, never above 1 or below 0.
    EXPECT_EQ(ring->fillAmount(), 0.f);
    EXPECT_TRUE(timer->isTimerActive);
    clock.step();
    EXPECT_FALSE(timer->isTimerActive);
    EXPECT_EQ(ring->fillAmount(), 0.f);
  }
}

TEST_F(TimerTest, TheWarningSoundsOnceInTheLastSecondsOfTheLocalPlayersTurnOnly) {
  // The local player's seat: a 3 s turn warns once 0.984 s have passed, and only once.
  make(true);
  timer->Timeout(3.f, false, false);
  clock.advance(0.9);
  EXPECT_FALSE(TimeoutAudioSource::playing());
  clock.advance(0.15);
  EXPECT_TRUE(TimeoutAudioSource::playing());
  TimeoutAudioSource::Stop();
  clock.advance(1.5);
  EXPECT_FALSE(TimeoutAudioSource::playing());
  // The countdown's end leaves a playing warning alone; only TimeoutAudioSource::Stop ends it.
  timer->Timeout(1.5f, false, false);  // 2.016 s or less: the warning comes in the first frame
  EXPECT_TRUE(TimeoutAudioSource::playing());
  clock.advance(2.0);
  EXPECT_FALSE(timer->isTimerActive);
  EXPECT_TRUE(TimeoutAudioSource::playing());
  timer->StopTimer();
  EXPECT_TRUE(TimeoutAudioSource::playing());
  TimeoutAudioSource::Stop();
}

TEST_F(TimerTest, ARemoteSeatNeverWarns) {
  make(false);
  timer->Timeout(1.f, false, false);
  clock.advance(1.5);
  EXPECT_FALSE(TimeoutAudioSource::playing());
}

TEST_F(TimerTest, ASecondTimeoutRestartsFromAFullRingWithoutTheFirstEndSteps) {
  make(false);
  timer->Timeout(4.03f, false, false);
  clock.advance(2.0);
  EXPECT_NEAR(ring->fillAmount(), 0.5f, 1e-3);
  timer->Timeout(1.03f, false, false);
  EXPECT_FLOAT_EQ(ring->fillAmount(), 1.f);
  clock.step();
  EXPECT_TRUE(timer->isTimerActive);
  EXPECT_NEAR(scaleOf(avatar), TimeoutCounter::kGrownScale, 0.15);
  clock.advance(0.5);
  EXPECT_NEAR(ring->fillAmount(), 0.5f, 0.06);
  // The first countdown's 4 s would have ended here; the second one still runs.
  clock.advance(0.4);
  EXPECT_TRUE(timer->isTimerActive);
  clock.advance(0.3);
  EXPECT_FALSE(timer->isTimerActive);
}

TEST_F(TimerTest, StopEndsTheCountdownAtItsNextFrameAndTwoStopsActAsOne) {
  make(false);
  timer->Timeout(5.f, false, false);
  clock.advance(1.0);
  timer->StopTimer();
  timer->StopTimer();
  EXPECT_FALSE(timer->isTimerActive);
  clock.step();
  EXPECT_EQ(ring->fillAmount(), 0.f);
  clock.advance(0.5);
  EXPECT_THAT(outer->color(), IsColour(kOuter));
  EXPECT_FLOAT_EQ(scaleOf(avatar), 1.f);
  // A stop while nothing counts is dropped when the next countdown starts.
  timer->StopTimer();
  timer->Timeout(2.f, false, false);
  clock.advance(0.5);
  EXPECT_TRUE(timer->isTimerActive);
  EXPECT_GT(ring->fillAmount(), 0.6f);
}

TEST_F(TimerTest, TheAvatarStaysGrownWhileTheAvatarMenuIsOpen) {
  make(false);
  timer->isAvatarMenuOpen = true;
  timer->Timeout(0.5f, false, false);
  clock.advance(1.0);
  EXPECT_FALSE(timer->isTimerActive);
  EXPECT_NEAR(scaleOf(avatar), TimeoutCounter::kGrownScale, 1e-3);
  timer->isAvatarMenuOpen = false;
  timer->ScaleDownAvatar();
  clock.advance(0.5);
  EXPECT_FLOAT_EQ(scaleOf(avatar), 1.f);
}

TEST_F(TimerTest, ABotSeatKeepsItsCirclesAndGrowsOnlyTheBotAvatar) {
  make(false);
  timer->Timeout(1.f, true, false);
  clock.advance(0.5);
  EXPECT_THAT(outer->color(), IsColour(kOuter));
  EXPECT_THAT(inner->color(), IsColour(kInner));
  EXPECT_NEAR(scaleOf(botAvatar), TimeoutCounter::kGrownScale, 1e-3);
  EXPECT_FLOAT_EQ(scaleOf(avatar), 1.f);
  clock.advance(1.0);
  EXPECT_FLOAT_EQ(scaleOf(botAvatar), 1.f);
}

TEST_F(TimerTest, AVipSeatDrawsTheVipRingOverItsBackground) {
  make(false);
  timer->Timeout(2.03f, false, true);
  EXPECT_TRUE(vipBackground->activeSelf());
  clock.advance(1.0);
  EXPECT_NEAR(vipRing->fillAmount(), 0.5f, 1e-3);
  EXPECT_NEAR(scaleOf(vipAvatar), TimeoutCounter::kGrownScale, 1e-3);
  EXPECT_THAT(outer->color(), IsColour(kOuter));
  timer->StopTimer();
  EXPECT_FALSE(vipBackground->activeSelf());
  clock.step();
  EXPECT_EQ(vipRing->fillAmount(), 0.f);
}

}  // namespace
}  // namespace tess::table
