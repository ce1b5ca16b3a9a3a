// The ads manager with the stand-in network on the manual clock: the waiting screen while a video
// plays, the server's report after a watched one, nothing after a closed one, and the no-ads popup
// (with the fast-game popup hidden) when no video can be shown.

#include "economy/ads.h"

#include <gtest/gtest.h>

#include "platform/core/clock.h"
#include "platform/core/dispatcher.h"
#include "platform/core/engine.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"

namespace tess::economy {
namespace {

struct AdsTest : ::testing::Test {
  AdsTest() { world.attach(engine); }

  sdk::RewardedVideoOverlay* makeOverlay() {
    scene::Node* n = scene.createRoot("Video");
    n->setActive(false);
    auto* o = n->addComponent<sdk::RewardedVideoOverlay>();
    o->closeButton = n->createChild("Close")->addComponent<scene::Button>();
    n->setActive(true);
    overlay = o;
    return o;
  }
  AdsServices services() {
    AdsServices s;
    s.setWaitingScreen = [this](bool shown) { calls.push_back(shown ? "waiting on" : "waiting off"); };
    s.hideFastGamePopup = [this] { calls.push_back("hide fast popup"); };
    s.showNoAds = [this] { calls.push_back("no ads"); };
    s.redChipsViewed = [this] { calls.push_back("red viewed"); };
    s.goldChipsViewed = [this] { calls.push_back("gold viewed"); };
    s.fastGameViewed = [this] { calls.push_back("fast viewed"); };
    return s;
  }

  Dispatcher dispatcher;
  Engine engine{EngineOptions{&dispatcher}};
  ManualClock clock{engine, 1.0 / 60.0};
  scene::World world;
  scene::Scene& scene = world.createScene("Ads");
  scene::Handle<sdk::RewardedVideoOverlay> overlay;
  sdk::RewardedVideoStandIn network{[this] { return makeOverlay(); }};
  std::vector<std::string> calls;
  AdsManager ads{network, services()};
};

TEST_F(AdsTest, AWatchedFastGameVideoIsReportedAfterTheWaitingScreenComesDown) {
  ads.LoadFastGame();
  ads.ShowFastGame();
  EXPECT_EQ(calls, std::vector<std::string>{"waiting on"});
  clock.advance(sdk::RewardedVideoOverlay::kVideoSeconds + 0.1);
  EXPECT_EQ(calls, (std::vector<std::string>{"waiting on", "waiting off", "fast viewed"}));
}

TEST_F(AdsTest, AClosedVideoOnlyLowersTheWaitingScreen) {
  ads.LoadRedChips();
  ads.ShowRedChips();
  clock.advance(sdk::RewardedVideoOverlay::kClosableAfterSeconds + 0.1);
  overlay->Close();
  EXPECT_EQ(calls, (std::vector<std::string>{"waiting on", "waiting off"}));
}

TEST_F(AdsTest, WithoutAVideoOrWhenItFailsTheNoAdsPopupShowsAndTheFastGamePopupHides) {
  ads.ShowGoldChips();
  EXPECT_EQ(calls, (std::vector<std::string>{"hide fast popup", "no ads"}));
  calls.clear();
  ads.LoadFastGame();
  network.nextShowFails = true;
  ads.ShowFastGame();
  EXPECT_EQ(calls, (std::vector<std::string>{"waiting on", "waiting off", "hide fast popup", "no ads"}));
}

}  // namespace
}  // namespace tess::economy
