// The rewarded-video stand-in on the manual clock: a kind must be loaded to be ready and a show uses
// it up; a video watched to its end pays the reward of its kind, one closed before its end reports
// a close (its close button only shows after a while), and a show that cannot happen reports a
// failure; one outcome per show, always.

#include "platform/sdk/rewarded_video.h"

#include <gtest/gtest.h>

#include "platform/core/clock.h"
#include "platform/core/dispatcher.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"

namespace tess::sdk {
namespace {

struct RewardedVideoTest : ::testing::Test {
  RewardedVideoTest() {
    world.attach(engine);
    ads.Initialize({[this] { outcomes.push_back("red"); }, [this] { outcomes.push_back("gold"); },
                    [this] { outcomes.push_back("fast"); }, [this] { outcomes.push_back("failed"); },
                    [this] { outcomes.push_back("closed"); }});
  }

  // The overlay as its template makes it: a progress image, the seconds, the title and the close button.
  RewardedVideoOverlay* makeOverlay() {
    if (!canMake) return nullptr;
    scene::Node* n = scene.createRoot("RewardedVideo");
    n->setActive(false);
    auto* o = n->addComponent<RewardedVideoOverlay>();
    o->progressImage = n->createChild("Progress")->addComponent<scene::Image>();
    o->secondsText = n->createChild("Seconds")->addComponent<scene::Text>();
    o->titleText = n->createChild("Title")->addComponent<scene::Text>();
    o->closeButton = n->createChild("Close")->addComponent<scene::Button>();
    n->setActive(true);
    overlay = o;
    return o;
  }
  bool overlayShown() { return overlay.get() != nullptr && !overlay->destroying(); }

  Dispatcher dispatcher;
  Engine engine{EngineOptions{&dispatcher}};
  ManualClock clock{engine, 1.0 / 60.0};
  scene::World world;
  scene::Scene& scene = world.createScene("Ads");
  bool canMake = true;
  scene::Handle<RewardedVideoOverlay> overlay;
  RewardedVideoStandIn ads{[this] { return makeOverlay(); }};
  std::vector<std::string> outcomes;
  ScopedLogCapture log;
};

TEST_F(RewardedVideoTest, AVideoWatchedToItsEndPaysTheRewardOfItsKindOnce) {
  EXPECT_FALSE(ads.FastGameAvailable());
  ads.LoadFastGame();
  EXPECT_TRUE(ads.FastGameAvailable());
  EXPECT_FALSE(ads.RedChipsAvailable()) << "each kind is loaded on its own";
  ads.ShowFastGame();
  EXPECT_TRUE(ads.showing());
  EXPECT_FALSE(ads.FastGameAvailable()) << "used up by the show";
  ASSERT_TRUE(overlayShown());
  EXPECT_EQ(overlay->titleText->text(), "a fast game");
  EXPECT_EQ(overlay->secondsText->text(), "5");
  clock.advance(RewardedVideoOverlay::kClosableAfterSeconds - 0.1);
  EXPECT_FALSE(overlay->closeButton->node().activeSelf()) << "not closable yet";
  EXPECT_NEAR(overlay->progressImage->fillAmount(), 0.58f, 0.02f);
  clock.advance(0.2);
  EXPECT_TRUE(overlay->closeButton->node().activeSelf());
  EXPECT_TRUE(outcomes.empty());
  clock.advance(RewardedVideoOverlay::kVideoSeconds - RewardedVideoOverlay::kClosableAfterSeconds);
  EXPECT_EQ(outcomes, std::vector<std::string>{"fast"});
  EXPECT_FALSE(ads.showing());
  clock.advance(1.0);
  EXPECT_FALSE(overlayShown());
  EXPECT_EQ(outcomes, std::vector<std::string>{"fast"});

  for (auto [load, show, paid] : {std::tuple{&RewardedVideoStandIn::LoadRedChips, &RewardedVideoStandIn::ShowRedChips, "red"},
                                  std::tuple{&RewardedVideoStandIn::LoadGoldChips, &RewardedVideoStandIn::ShowGoldChips, "gold"}}) {
    outcomes.clear();
    (ads.*load)();
    (ads.*show)();
    clock.advance(RewardedVideoOverlay::kVideoSeconds + 0.1);
    EXPECT_EQ(outcomes, std::vector<std::string>{paid});
  }
}

TEST_F(RewardedVideoTest, ClosingBeforeTheEndIsASkipWithoutReward) {
  ads.LoadFastGame();
  ads.ShowFastGame();
  overlay->Close();
  EXPECT_TRUE(ads.showing()) << "before the close button shows, the video cannot be closed";
  clock.advance(RewardedVideoOverlay::kClosableAfterSeconds + 0.1);
  overlay->closeButton->onClick.raise();
  EXPECT_EQ(outcomes, std::vector<std::string>{"closed"});
  EXPECT_FALSE(ads.showing());
  clock.advance(RewardedVideoOverlay::kVideoSeconds);
  EXPECT_EQ(outcomes, std::vector<std::string>{"closed"}) << "no reward after the close";
}

TEST_F(RewardedVideoTest, AShowThatCannotHappenReportsAFailure) {
  struct Case {
    const char* name;
    std::function<void()> prepare;
  };
  const Case cases[] = {
      {"not loaded", [] {}},
      {"loads find nothing", [this] { ads.loadsFail = true; ads.LoadFastGame(); }},
      {"the show fails", [this] { ads.LoadFastGame(); ads.nextShowFails = true; }},
      {"no overlay", [this] { ads.LoadFastGame(); canMake = false; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    outcomes.clear();
    ads.loadsFail = false;
    canMake = true;
    c.prepare();
    ads.ShowFastGame();
    EXPECT_EQ(outcomes, std::vector<std::string>{"failed"});
    EXPECT_FALSE(ads.showing());
  }
  // A second show while one plays fails, and the first one still ends with its own outcome.
  outcomes.clear();
  canMake = true;
  ads.LoadFastGame();
  ads.LoadRedChips();
  ads.ShowFastGame();
  ads.ShowRedChips();
  EXPECT_EQ(outcomes, std::vector<std::string>{"failed"});
  clock.advance(RewardedVideoOverlay::kVideoSeconds + 0.1);
  EXPECT_EQ(outcomes, (std::vector<std::string>{"failed", "fast"}));
}

}  // namespace
}  // namespace tess::sdk
