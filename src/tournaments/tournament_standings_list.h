#pragma once
// The game list's standings: up to 300 rows around the player on the shell's recycling list, each
// with its place, name, points and games of the tournament's games, and the picture and colour of
// its place class (the first three reward groups, a later rewarded group, no reward). The list opens
// with the player's row in view.
//
// Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/sprites.h"
#include "platform/render/types.h"
#include "platform/scene/component.h"
#include "platform/scene/image.h"
#include "platform/scene/object.h"
#include "platform/scene/text.h"
#include "shell/scroll.h"
#include "tournaments/reward_ranges.h"
#include "tournaments/tournament_lobby.h"

namespace tess::tournaments {

class Position_Item : public scene::Component, public shell::IScrollItem {
 public:
  struct DataContainer : shell::IViewDataContainer {
    StandingsRows::Row row;
    std::int32_t maxGames = 0;
    int placeClass = -1;
    bool mine = false;
  };

  // Template setting: the pictures of the classes 0, 1, 2 and of any later rewarded group.
  std::vector<render::SpriteHandle> places_sprites;

  scene::RectTransform& RectTransform() override { return node().transform(); }
  void Initialize(const shell::IViewDataContainer* data) override;
  void ReInitialize(const shell::IViewDataContainer* data) override { Initialize(data); }

  std::string placeText() const { return parts_read(place_); }
  std::string nameText() const { return parts_read(name_); }
  bool marked() const;
  int placeClass() const { return class_; }

 protected:
  void onCreated() override;

 private:
  static std::string parts_read(const scene::Handle<scene::Text>& t);
  scene::Handle<scene::Text> name_, points_, games_, place_;
  scene::Handle<scene::Image> picture_;
  scene::NodeHandle marker_;
  int class_ = -1;
};

class Position_Manager : public scene::Component {
 public:
  static constexpr const char* kRowTemplate = "Tournament/PositionRow";

  // Rows of `standings`, classes from the tournament's reward groups.
  void InitScroller(const StandingsRows& standings, const RewardRanges& groups);
  int rowCount() const;
  // Back to the first row (the scroll-up button).
  void Scroll_Up();
  // The row index shown with the player's row, or -1.
  int userRow() const { return userRow_; }

 protected:
  void onCreated() override;

 private:
  scene::Handle<shell::VerticalScrollView> list_;
  int userRow_ = -1;
};

}  // namespace tess::tournaments
