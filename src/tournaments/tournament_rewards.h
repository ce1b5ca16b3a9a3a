#pragma once
// The views of what a tournament pays for each place:
//
// - RewardAnimation: the dashboard player panel's hint of the reward of his place; every 3 s it
//   turns between the "your reward" label and the reward itself.
// - RewardItem: a row of the information screen's rewards list (one per place range): a cup, the
//   places, the chips and an optional VIP part, and a marker on the row of the player's place.
// - Reward_Manager with its rows Reward_Item: the rewards list of the older game-list panel.
//
// Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/event.h"
#include "platform/core/task.h"
#include "platform/render/sprites.h"
#include "platform/render/types.h"
#include "platform/scene/canvas.h"
#include "platform/scene/component.h"
#include "platform/scene/image.h"
#include "platform/scene/object.h"
#include "platform/scene/text.h"
#include "shell/views.h"
#include "tournaments/reward_ranges.h"

namespace tess::tournaments {

class RewardAnimation : public scene::Component {
 public:
  static constexpr float kStepSeconds = 3.f;
  static constexpr float kFadeSeconds = 0.3f;

  void SetText(const std::string& text);
  void StartAnimation();
  // One step: "Your" flips.
  void TriggerAnimation();

  bool your() const { return _your; }
  std::string text() const;
  bool running() const { return loop_.running(); }

 protected:
  void onCreated() override;

 private:
  Task loop();
  void apply(float seconds);

  bool _your = false;
  scene::Handle<scene::Text> text_;
  scene::Handle<scene::CanvasGroup> rewardGroup_, yourGroup_;
  TaskHandle loop_;
};

class RewardItem : public scene::Component, public shell::IInitializeableView {
 public:
  struct DataContainer : shell::IViewDataContainer {
    int index = 0;
    PlaceRange range;
    std::string reward;
    // The player's place in the row's tournament; unset: the open dashboard's.
    std::optional<std::int32_t> place;
  };
  // Template setting: the cups of rows 0 to 3 and, last, the one of every later row.
  std::vector<render::SpriteHandle> _cups;

  // The player's place, read when a row is filled (the tournament model's UserPosition when unset).
  static std::function<std::int32_t()>& playerPlace();

  void Initialize(const shell::IViewDataContainer* data) override;
  void ReInitialize(const shell::IViewDataContainer*) override {}
  void EnablePositionAndToolTip();

  std::string placeText() const;
  std::string chipsText() const;
  std::string vipText() const;
  bool vipShown() const;
  bool markerShown() const;
  std::size_t cupShown() const { return cup_; }

 protected:
  void onCreated() override;

 private:
  scene::Handle<scene::Image> cupImage_;
  scene::Handle<scene::Text> chips_, vip_, place_;
  scene::NodeHandle chipsContent_, vipContent_, marker_, tooltip_;
  std::size_t cup_ = 0;
};

class Reward_Manager : public scene::Component {
 public:
  static constexpr const char* kRowTemplate = "Tournament/RewardRow";
  static Reward_Manager* instance();

  std::vector<render::SpriteHandle> places_sprites;  // four
  std::vector<render::Color> colors;                 // four

  // The tournament's reward values (any JSON values, each kept as its JSON text), grouped.
  void InitScroller(const nlohmann::json& values);

  std::string Get_Reward(int row) const;
  std::string Get_Position(int row) const;
  render::Color Get_Place_Color(int row) const;
  render::SpriteHandle Get_Place_Image(int row) const;
  int rowCount() const { return static_cast<int>(rewardIndices.size()); }

  std::vector<std::string> rewards;
  std::vector<std::string> rewardIndices;
  std::vector<std::string> rewardCombined;

 protected:
  void onCreated() override;
  void onDestroy() override;

 private:
  scene::NodeHandle content_;
};

class Reward_Item : public scene::Component {
 public:
  void Reload(const Reward_Manager& list, int row);
  std::string rewardText() const;
  std::string placeText() const;

 protected:
  void onCreated() override;

 private:
  scene::Handle<scene::Text> reward_, place_;
  scene::Handle<scene::Image> image_;
};

}  // namespace tess::tournaments
