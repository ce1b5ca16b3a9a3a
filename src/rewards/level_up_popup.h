#pragma once
// The level-up popup (LevelUpPopUp): it counts through the levels reached, shows stars, leaves and
// a shine; OK turns the avatar away, brings in the chest and opens it, the chips fly to their
// counters (which count in what the level-up check held for them, red after 2.35 s, green after
// 4.35 s, gold after 6.35 s), then the popup fades and the badge check follows.
//
// Main thread; the count and the chest sequence are tasks of the popup.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/task.h"
#include "platform/scene/canvas.h"
#include "platform/scene/component.h"
#include "platform/scene/image.h"
#include "platform/scene/object.h"
#include "platform/scene/selectable.h"
#include "platform/scene/text.h"

namespace tess::scene {
class ComponentRegistry;
}
namespace tess::shell {
class Ribbon_Controller;
}

namespace tess::rewards {

class ChestController;
class Localization_LevelUp;

class LevelUpPopUp : public scene::Component {
 public:
  static constexpr float mainStarSize = 0.6f;
  static constexpr float secondStarSize = 0.45f;
  static constexpr float kRedDelay = 2.35f, kGreenDelay = 4.35f, kGoldDelay = 6.35f;
  // The levels reached are counted up from this long after the popup opens, one this often.
  static constexpr float kCountDelay = 0.2f;
  static constexpr float kCountStep = 0.4f;
  // OK turns the popup to its chest, which opens this long after.
  static constexpr float kChestOpenDelay = 2.9f;

  static LevelUpPopUp* Instance();

  // Runs when the popup has closed (the badge-reward check).
  std::function<void()> afterClose;

  // `levels`: the levels reached, in order, at least one; the chips: the sums over all of them.
  void Show(const std::vector<int>& levels, int redChips, int greenChips, int goldChips);
  void ChestTime();

  bool shown() const;
  std::string levelText() const;
  ChestController* chest() const { return chest_.get(); }
  bool shareShown() const;

 protected:
  void onCreated() override;
  void onDisable() override;

 private:
  void releaseHeld();

  scene::Handle<scene::Text> levelText_, reachText_;
  std::vector<scene::NodeHandle> stars_;
  scene::NodeHandle avatar_, chestBackground_, shine_;
  std::vector<scene::Handle<scene::Image>> leaves_;
  scene::Handle<ChestController> chest_;
  scene::Handle<scene::Button> okButton_, facebookButton_;
  scene::Handle<shell::Ribbon_Controller> ribbon_;
  scene::Handle<scene::CanvasGroup> group_;
  scene::Handle<Localization_LevelUp> texts_;
  int red_ = 0, green_ = 0, gold_ = 0;
  bool held_ = false;  // the chips are held on the counters until the chest pays them
  TaskHandle count_, chestSequence_;
  SubscriptionBag clicks_;
};

void registerLevelUpPopup(scene::ComponentRegistry& registry);

}  // namespace tess::rewards
