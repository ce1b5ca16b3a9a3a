#pragma once
// The speech cloud of a seat (`TalkingCloud`): what the seat did in the bazar (a bid with its number
// and suit, "Pass", "Contra", "Recontra"), its greeting and its announcements, in the current
// language.
//
// A cloud appears (stage 1: the body grows, the parent turns upright, the cloud fades in, then its
// word or bid fades in), is shown (stage 2) and, when it hides by itself or is hidden, waits
// `cloudHideDelay`, turns away and fades (back to stage 0). Every tween of the cloud carries the id
// "cloud" + `id`, and a new cloud first kills the running ones.
//
// The two blot words stack: a "blot" or "reblot" (the server may spell them "belot" and "rebelot";
// both spellings are the same word here) that comes while the other one is up joins it on a second
// line, the earlier word above on the top seat's cloud and below elsewhere. Main thread.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/render/sprites.h"
#include "platform/scene/canvas.h"
#include "platform/scene/component.h"
#include "platform/scene/image.h"
#include "platform/scene/node.h"
#include "platform/scene/object.h"
#include "platform/scene/text.h"
#include "platform/tween/ease.h"

namespace tess::table {

class TalkingCloud : public scene::Component {
 public:
  enum Stage { kNone = 0, kAppearing = 1, kShown = 2 };

  // ---- from the seat's template ----
  int id = 0;
  scene::Handle<scene::Text> talkText;
  scene::Handle<scene::Text> cardNumberText;
  scene::Handle<scene::Image> cardTypeImage;
  std::array<render::SpriteHandle, 5> cardTypeSprites{};  // the four suits, then no trump
  scene::NodeHandle cloudRect;        // the body, which grows
  scene::NodeHandle cloudParentRect;  // its parent, which turns
  scene::Handle<scene::Image> cloudShadowImage;
  scene::Handle<scene::CanvasGroup> canvasGroup;
  float showTime = 0.5f;
  float cloudScaleDelay = 0.1f;
  float cloudHideDelay = 1.f;
  tween::Ease showEase = tween::Ease::OutBack;
  scene::Vec3 startRotation{0, 0, 52.98f};
  scene::Vec3 endRotation{0, 0, 0};
  scene::Vec2 startSize{56, 40};
  bool isTopPlayer = false;

  // ---- state ----
  int stage = kNone;
  std::string tempTalk;  // the last word shown

  // A bid: the number ("25 CP" with capout) and the suit's picture; stays unless `autohide`.
  void Talk(int cardNumber, int cardType, bool isCapout, bool autohide);
  // A word of the game texts (a word they do not know is shown as it came).
  void Talk(const std::string& talk, bool autohide);
  void HideCloud();

  // "cloud" + id.
  std::string tweenId() const { return "cloud" + std::to_string(id); }
  // The text a word cloud shows (empty for a bid cloud).
  std::string shownText() const;
  struct Bid {
    int number = 0;
    int suit = 0;
    bool capout = false;
  };
  // The bid a bid cloud shows (none for a word cloud).
  std::optional<Bid> shownBid() const;
  // The bid text ("12", "25 CP").
  static std::string bidNumber(int cardNumber, bool isCapout);
  // One of the two blot words, in either spelling.
  static bool isBlotWord(std::string_view word);
  // The word as the game texts know it: "belot" -> "blot", "rebelot" -> "reblot"; others unchanged.
  static std::string_view canonicalWord(std::string_view word);
  // The word in the current language.
  static std::string lookUp(std::string_view word);

 protected:
  void onCreated() override;

 private:
  enum class Kind { Word, Bid };
  void show(Kind kind, bool autohide);
  void hideSequence();
  void setContentAlpha(float alpha);

  Kind kind_ = Kind::Word;
  Bid bid_;
};

}  // namespace tess::table
