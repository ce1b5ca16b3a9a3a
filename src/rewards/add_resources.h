#pragma once
// The add-resources popup: chips the server granted outside a purchase (a gift of chips, a VIP
// pack's bonus). A chest on a dimmed background with a "+N" per colour; a tap bursts it, the chips
// scatter and fly one colour after another (red, green, gold) into the wallet counters, which count
// in as they land. `MenuAddResourcesManager` is the lobby's one entry point for these popups, and
// for the plain count-ups of the wallet counters that the badge rewards use.
//
// Nothing is credited here: the server has credited the chips, and the manager holds each popup's
// amounts on the counters (ChipCounter holds) from the moment it is made until its chips land, so a
// balance refresh meanwhile never shows them early and they are never counted twice.
//
// Main thread; the sequences are tasks of the popup, which owns its tweens.

#include <array>
#include <functional>
#include <optional>
#include <random>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/task.h"
#include "platform/scene/animation_player.h"
#include "platform/scene/component.h"
#include "platform/scene/image.h"
#include "platform/scene/math.h"
#include "platform/scene/object.h"
#include "platform/scene/selectable.h"
#include "platform/scene/text.h"

namespace tess::scene {
class ComponentRegistry;
class ParticleEmitter;
}  // namespace tess::scene
namespace tess::shell {
class ChipCounter;
}

namespace tess::rewards {

class MenuAddResourcesPopup;

class MenuAddResourcesManager : public scene::Component {
 public:
  enum class ChipType { Red = 0, Yellow = 1, Green = 2 };
  // Whether the account's balances already include a popup's amounts (a sign-in's notifications)
  // or the server credited them and a refresh will bring them (a grant fetched in the lobby).
  enum class Credit { Pending, InBalance };
  static constexpr const char* kPopupTemplate = "views/AddResourcesPopup";

  static MenuAddResourcesManager* instance();

  // Where a colour's chips fly to (world position of its wallet counter); the manager's own points
  // when unset or nothing (a counter that is not on screen).
  std::function<std::optional<scene::Vec3>(ChipType)> collectPoint;
  // The wallet counter of a colour (the lobby's); nothing when there is no lobby.
  std::function<shell::ChipCounter*(ChipType)> counter;
  std::mt19937* random = nullptr;

  // Makes a popup for the amounts (each held on its counter), beneath the popups already shown,
  // and opens it. Amounts below 0 count as 0.
  MenuAddResourcesPopup* AddPopup(int redAmount, int greenAmount, int yellowAmount, Credit credit = Credit::Pending);
  // The wallet counter of that colour shows the amount (through its holds).
  void SetRedText(int amount);
  void SetGreenText(int amount);
  void SetYellowText(int amount);
  // Counts the wallet counter of `chipType` from `startValue` to `endValue` over `duration`
  // (an integer count, default ease); the balances are not changed. Ends when the count ends.
  Task CountUpChips(int startValue, int endValue, float duration, ChipType chipType);

  // Chips of a reward on their way to the counters (the badge claims): held on the counters until
  // released, then counted in over `seconds`.
  void Hold(int red, int green, int yellow);
  void Release(int red, int green, int yellow, float seconds);

  std::vector<MenuAddResourcesPopup*> popups() const;
  scene::Vec3 collectPointFor(ChipType type) const;

 protected:
  void onCreated() override;
  void onDestroy() override;

 private:
  friend class MenuAddResourcesPopup;
  shell::ChipCounter* counterOf(ChipType type) const;
  std::array<scene::NodeHandle, 3> ownPoints_;  // Red, Yellow, Green
};

class MenuAddResourcesPopup : public scene::Component {
 public:
  static constexpr float kBackgroundAlpha = 0.7f;
  static constexpr float kPanelScale = 0.62f;
  static constexpr float kCountSeconds = 0.7f;
  // The opening: the background darkens and the panel grows in this long; the ribbon follows this
  // long after the start, the chest after the ribbon, and the chest starts to shake after this.
  static constexpr float kOpenSeconds = 0.5f;
  static constexpr float kRibbonDelay = 0.3f;
  static constexpr float kChestDelay = 0.1f;
  static constexpr float kShakeDelay = 0.8f;
  static constexpr float kOpeningSeconds = kRibbonDelay + kChestDelay + kShakeDelay;
  // Where each colour's amount text rises to (red, green, yellow).
  static constexpr std::array<float, 3> kTextRise{55.f, 195.f, 325.f};

  // The amounts and where they go; a colour above 0 shows "+amount". `held` amounts are let go on
  // the counters as that colour's chips fly (or when the popup goes before they did).
  void SetReward(int redAmount, int greenAmount, int yellowAmount, std::array<bool, 3> held);
  void Show();
  void Hide();
  void ResetValues();
  // The collect button's press.
  void Collect();

  bool collecting() const { return collecting_; }
  // "+N" of a colour (0 red, 1 green, 2 yellow), empty while hidden.
  std::string amountText(int colour) const;
  scene::Button* collectButton() const { return getRewardButton.get(); }
  // The colours whose chips have been sent off, in order (0 red, 1 green, 2 yellow).
  const std::vector<int>& sentOff() const { return sentOff_; }
  int chipCount(int colour) const { return static_cast<int>(chips_[static_cast<std::size_t>(colour)].size()); }
  scene::Node* chip(int colour, int index) const;
  scene::Vec3 initialPosition(int colour, int index) const;

 protected:
  void onCreated() override;
  void onDestroy() override;

 private:
  Task openingSequence();
  Task collectSequence();
  Task closingSequence();
  void release(int colour);
  void releaseAll();
  MenuAddResourcesManager::ChipType typeOf(int colour) const;

  scene::Handle<scene::Image> backgroundRawImage;
  scene::NodeHandle chestPanelRect, ribbonRect, chestBodyRect, chestHitZoneRect;
  scene::Handle<scene::Button> getRewardButton;
  scene::Handle<scene::ParticleEmitter> starParticleSystem, chestParticleSystem;
  scene::Handle<scene::AnimationPlayer> chestAnimation;
  // Index 0 red, 1 green, 2 yellow.
  std::array<scene::Handle<scene::Text>, 3> amountTexts_;
  std::array<std::vector<scene::NodeHandle>, 3> chips_, spots_;
  std::array<std::vector<scene::Vec3>, 3> initial_;
  std::array<int, 3> amounts_{0, 0, 0};
  std::array<int, 3> held_{0, 0, 0};
  std::vector<int> sentOff_;
  bool collecting_ = false;
  TaskHandle opening_, sequence_;
  SubscriptionBag clicks_;
};

void registerAddResources(scene::ComponentRegistry& registry);

}  // namespace tess::rewards
