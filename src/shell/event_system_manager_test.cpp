/*
 * Drives a manager through counted calls and tokens and reads the result from a real event system,
 * so each test covers the whole path from block to enabled state. Where both matter, the
 * open-block count is checked beside the enabled flag, since input stays off for one block as for
 * two. Tests that destroy a node step the clock before looking at the outcome.
 */
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/input/event_system.h"
#include "shell/event_system_manager.h"
#include "shell/shell_test_world.h"

namespace tess {
namespace {

// Members are built in declaration order, so the event system exists before the manager is added
// to its node.
struct InputBlocker : shell_test::ShellWorld {
  input::EventSystem events{world};
  scene::Node* managers = scene.createRoot("Managers");
  EventSystemManager* manager = [this] {
    auto* m = managers->addComponent<EventSystemManager>();
    return m;
  }();
};

TEST_F(InputBlocker, OverlappingCallersKeepInputOffUntilTheLastTurnsItOn) {
  ASSERT_EQ(EventSystemManager::Instance(), manager);
  EXPECT_TRUE(events.enabled());
  manager->TurnOff();  // a popup fades in
  manager->TurnOff();  // a sign-in request starts meanwhile
  EXPECT_FALSE(events.enabled());
  manager->TurnOn();  // the popup has shown: the request still runs
  EXPECT_FALSE(events.enabled());
  EXPECT_EQ(manager->openBlocks(), 1);
  manager->TurnOn();  // the request answered
  EXPECT_TRUE(events.enabled());
}

TEST_F(InputBlocker, StrayTurnOnIsIgnoredAndCannotLiftAHeldBlock) {
  auto sink = std::make_shared<MemoryLogSink>();
  Log::addSink(sink);
  manager->TurnOn();
  EXPECT_TRUE(events.enabled());
  InputBlock request = manager->Block();
  // The counter is 0 while the set holds one id, so this call is refused and the sum stays 1.
  manager->TurnOn();  // some other caller's unmatched TurnOn
  Log::removeSink(sink);
  EXPECT_FALSE(events.enabled());
  EXPECT_TRUE(sink->contains("TurnOn without an open TurnOff"));
  request.release();
  EXPECT_TRUE(events.enabled());
  request.release();  // a second release closes nothing else
  manager->TurnOff();
  // The token's id is already 0, so the one counted TurnOff stays open.
  request.release();
  EXPECT_FALSE(events.enabled());
}

TEST_F(InputBlocker, BlockTokensCloseExactlyTheirOwnBlock) {
  {
    InputBlock a = manager->Block();
    InputBlock moved;
    {
      InputBlock b = manager->Block();
      // The id passes to moved and b is left with 0, so b's destructor leaves both blocks open.
      moved = std::move(b);
    }  // the moved-from token closes nothing
    EXPECT_EQ(manager->openBlocks(), 2);
    // The assignment first releases the id held by moved, then takes the 0 of the temporary: the
    // count goes from 2 to 1.
    moved = InputBlock();  // assigning over a held token releases it
    EXPECT_EQ(manager->openBlocks(), 1);
    EXPECT_FALSE(events.enabled());
  }
  EXPECT_TRUE(events.enabled());
}

TEST_F(InputBlocker, DestroyingTheManagerTurnsInputBackOnAndOutlivingTokensAreHarmless) {
  InputBlock held = manager->Block();
  manager->TurnOff();
  managers->destroy();
  clock.step();
  EXPECT_EQ(EventSystemManager::Instance(), nullptr);
  EXPECT_TRUE(events.enabled());
  // The token still carries a non-zero id, but the set that held it was emptied when the manager
  // went.
  held.release();
  EXPECT_TRUE(events.enabled());
}

TEST_F(InputBlocker, ASecondManagerReplacesTheFirstAndDestroysItsNode) {
  scene::NodeHandle first = managers->handle();
  auto* second = scene.createRoot("More")->addComponent<EventSystemManager>();
  EXPECT_EQ(EventSystemManager::Instance(), second);
  clock.step();
  EXPECT_FALSE(first.alive());
  second->TurnOff();
  EXPECT_FALSE(events.enabled());
}

TEST_F(InputBlocker, ManagersSurviveSingleSceneLoadsByDefault) { EXPECT_TRUE(managers->survivesSceneLoad()); }

}  // namespace
}  // namespace tess
