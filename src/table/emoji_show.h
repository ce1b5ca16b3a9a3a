#pragma once
// Emoji at the table: `Emojies` holds the emoji pictures (numbered from 1), `EmojiShow` is a seat's
// spot where an emoji a player sent pops up for 6 s, and `EmojiPanel` is the bottom panel from which
// the local player sends one (VIP players only; the others are offered VIP).
//
// Emoji numbers come from other players through the server: a number below 1 or above the set
// shows nothing and is logged. Main thread.

#include <functional>
#include <optional>
#include <vector>

#include "platform/render/sprites.h"
#include "platform/scene/component.h"
#include "platform/scene/image.h"
#include "platform/scene/node.h"
#include "platform/scene/object.h"
#include "platform/scene/selectable.h"
#include "shell/views.h"
#include "table/durations.h"

namespace tess::table {

class Emojies : public scene::Component {
 public:
  // The one made last that is still alive.
  static Emojies* instance();

  std::vector<render::SpriteHandle> emojiSprites;  // emoji 1 is entry 0

  // The picture of emoji `index` (1 to the number of pictures); none for any other number.
  std::optional<render::SpriteHandle> GetEmoji(int index) const;
  int count() const { return static_cast<int>(emojiSprites.size()); }

 protected:
  void onCreated() override;
};

class EmojiShow : public scene::Component {
 public:
  static constexpr float kShownScale = 1.233776f;
  static constexpr float kPopSeconds = durations::kEmojiPop;
  static constexpr float kShownSeconds = durations::kEmojiShown;

  scene::NodeHandle emojiTransform;  // the spot that pops (this node when not set)
  scene::Handle<scene::Image> emojiImage;

  // Pops emoji `index` up on the spot for 6 s; a second emoji restarts the 6 s.
  void ShowEmoji(int index);
  bool showing() const { return hide_.running(); }

 protected:
  void onCreated() override;

 private:
  scene::Node* spot() const;
  TaskHandle hide_;
};

// A bottom panel that slides up from below the screen and back. Its buttons are listed in the
// template in emoji order: button i sends emoji i + 1.
class EmojiPanel : public shell::BaseView {
 public:
  static constexpr float kSlideSeconds = durations::kEmojiPanelSlide;

  std::vector<scene::Handle<scene::Button>> emojiButtons;
  // Where sending goes; the table's message to the server unless set (tests).
  std::function<bool(int emojiId)> sendEmoji;

  void OnEmojiClick(int index);

 protected:
  void onCreated() override;
  Task show(shell::Action beforeShow, shell::Action afterShow) override;
  Task hide(shell::Action beforeHide, shell::Action afterHide) override;

 private:
  float shownY_ = 0;
  SubscriptionBag clicks_;
};

}  // namespace tess::table
