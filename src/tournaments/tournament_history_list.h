#pragma once
// The history panel's list: one row per past tournament (name, end date, reward, place) on the
// shell's recycling list; places 1, 2 and 3 have their own picture and colour, every other place the
// common one.
//
// Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/sprites.h"
#include "platform/scene/component.h"
#include "platform/scene/image.h"
#include "platform/scene/object.h"
#include "platform/scene/text.h"
#include "shell/scroll.h"
#include "tournaments/tournament_lobby.h"

namespace tess::tournaments {

// Entries 0, 1, 2 for places 1, 2, 3; entry 3 for every other place (0 included).
std::size_t historyPlaceEntry(std::int32_t place);

class History_Item : public scene::Component, public shell::IScrollItem {
 public:
  struct DataContainer : shell::IViewDataContainer {
    HistoryRow row;
  };
  // Template setting: the pictures of places 1, 2, 3 and of every other place.
  std::vector<render::SpriteHandle> places_sprites;

  scene::RectTransform& RectTransform() override { return node().transform(); }
  void Initialize(const shell::IViewDataContainer* data) override;
  void ReInitialize(const shell::IViewDataContainer* data) override { Initialize(data); }

  std::string nameText() const;
  std::string positionText() const;
  std::size_t placeEntry() const { return entry_; }

 protected:
  void onCreated() override;

 private:
  scene::Handle<scene::Text> name_, date_, reward_, position_, place_;
  scene::Handle<scene::Image> placeImage_;
  std::size_t entry_ = 3;
};

class History_Manager : public scene::Component {
 public:
  static constexpr const char* kRowTemplate = "Tournament/HistoryRow";
  void InitScroller(const std::vector<HistoryRow>& rows);
  int rowCount() const;

 protected:
  void onCreated() override;

 private:
  scene::Handle<shell::VerticalScrollView> list_;
};

}  // namespace tess::tournaments
