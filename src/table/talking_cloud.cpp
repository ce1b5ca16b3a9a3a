/*
 * Draws a seat's speech cloud by setting a starting pose and then queueing tweens that share one
 * id. Both Talk overloads fill in the content and normally end in show, which resets the pose and
 * starts the appearance. When that completes, stage becomes kShown and, with autohide,
 * hideSequence runs, as it does from HideCloud. A blot word that joins a cloud already shown skips
 * show and sets the final pose directly. stage, kind_ and tempTalk carry the state between calls
 * and decide whether a word joins or replaces.
 */
#include "table/talking_cloud.h"

#include "localisation/texts.h"
#include "platform/core/log.h"
#include "platform/scene/transform_tweens.h"
#include "platform/tween/tween.h"
#include "table/look_tweens.h"
#include "table/durations.h"

namespace tess::table {
namespace {

constexpr float kContentFadeSeconds = durations::kCloudContentFade;
constexpr float kContentHideSeconds = durations::kCloudContentHide;
constexpr float kShadowSeconds = durations::kCloudShadow;
// The share of showTime that passes before the shadow starts to fade in: with the default 0.5 s it
// waits 0.35 s.
constexpr float kShadowDelayShare = 0.7f;

// Pictures are drawn in white and texts in black, so each fades out to its own colour with zero
// alpha and keeps its tint on the way.
const render::Color kClearWhite{1, 1, 1, 0};
const render::Color kClearBlack{0, 0, 0, 0};

scene::Handle<scene::Graphic> graphicOf(const scene::Handle<scene::Text>& t) { return {t.get()}; }
scene::Handle<scene::Graphic> graphicOf(const scene::Handle<scene::Image>& i) { return {i.get()}; }

void setColour(const scene::Handle<scene::Graphic>& g, render::Color c) {
  if (scene::Graphic* x = g.get()) x->setColor(c);
}

}  // namespace

// An unset canvas group is looked up on the cloud's own node. Both the group and the content start
// transparent, matching the initial stage kNone.
void TalkingCloud::onCreated() {
  if (!canvasGroup) canvasGroup = node().getComponent<scene::CanvasGroup>();
  if (scene::CanvasGroup* g = canvasGroup.get()) g->setAlpha(0.f);
  setContentAlpha(0.f);
}

std::string TalkingCloud::bidNumber(int cardNumber, bool isCapout) {
  std::string text = std::to_string(cardNumber);
  if (isCapout) text += " CP";
  return text;
}

bool TalkingCloud::isBlotWord(std::string_view word) {
  return word == "belot" || word == "rebelot" || word == "blot" || word == "reblot";
}

// The result views either a literal or the caller's own characters, so it must not outlive the
// argument.
std::string_view TalkingCloud::canonicalWord(std::string_view word) {
  if (word == "belot") return "blot";
  if (word == "rebelot") return "reblot";
  return word;
}

std::string TalkingCloud::lookUp(std::string_view word) { return LanguageManager::Gameplay_TalkString(canonicalWord(word)); }

// Reads the text object itself, so stacked words come back with their line break. Nothing clears
// the text or the kind on hiding: the last word is still returned at stage kNone.
std::string TalkingCloud::shownText() const {
  if (kind_ != Kind::Word) return {};
  const scene::Text* t = talkText.get();
  return t ? t->text() : std::string();
}

std::optional<TalkingCloud::Bid> TalkingCloud::shownBid() const {
  if (kind_ != Kind::Bid) return std::nullopt;
  return bid_;
}

// Sets the content of both kinds at once, so the caller need not know which one is active.
void TalkingCloud::setContentAlpha(float alpha) {
  setColour(graphicOf(talkText), render::Color(0, 0, 0, alpha));
  setColour(graphicOf(cardNumberText), render::Color(0, 0, 0, alpha));
  setColour(graphicOf(cardTypeImage), render::Color(1, 1, 1, alpha));
}

void TalkingCloud::Talk(int cardNumber, int cardType, bool isCapout, bool autohide) {
  bid_ = {cardNumber, cardType, isCapout};
  if (scene::Text* n = cardNumberText.get()) n->setText(bidNumber(cardNumber, isCapout));
  if (scene::Image* suit = cardTypeImage.get()) {
    // Valid suits are 0 to 4, the indexes of cardTypeSprites. For -1 or 5 the error is logged, the
    // image keeps its earlier sprite and the bid still appears.
    if (cardType >= 0 && cardType < static_cast<int>(cardTypeSprites.size())) {
      suit->setSprite(cardTypeSprites[static_cast<std::size_t>(cardType)]);
    } else {
      Log::error("TalkingCloud {}: a bid with suit {} has no picture", id, cardType);
    }
  }
  show(Kind::Bid, autohide);
}

void TalkingCloud::Talk(const std::string& talk, bool autohide) {
  // Only the new word has to be a blot word: "tierce" followed by "blot" stacks too. The same word
  // in another spelling, or a bid cloud, falls through to the plain path and replaces the content.
  if (isBlotWord(talk) && stage != kNone && canonicalWord(talk) != canonicalWord(tempTalk) && kind_ == Kind::Word) {
    scene::Text* text = talkText.get();
    const std::string word = lookUp(talk);
    // While appearing, both lines are rebuilt from tempTalk and the animation starts over. "belot"
    // then "rebelot" gives the blot text above the reblot text on the top seat, and the reverse
    // elsewhere.
    if (stage == kAppearing) {
      const std::string earlier = lookUp(tempTalk);
      if (text) text->setText(isTopPlayer ? earlier + "\n" + word : word + "\n" + earlier);
      show(Kind::Word, autohide);
    } else {
      // The kill comes before the pose is set: a hide under way would go on fading the cloud and
      // finally set stage to kNone.
      tween::kill(tweenId());
      const std::string shown = text ? text->text() : std::string();
      if (text) text->setText(isTopPlayer ? shown + "\n" + word : word + "\n" + shown);
      // The cloud stands fully shown with both words (it may have begun to hide), then hides as a
      // shown cloud does.
      if (scene::CanvasGroup* g = canvasGroup.get()) g->setAlpha(1.f);
      if (scene::Node* parent = cloudParentRect.get()) parent->transform().setLocalEulerAngles(endRotation);
      if (scene::Node* body = cloudRect.get()) body->transform().setSizeDelta(startSize);
      setColour(graphicOf(cloudShadowImage), render::Color::white());
      setContentAlpha(1.f);
      // The kill above also dropped any pending hide, so without autohide the cloud now stays
      // until HideCloud or another Talk.
      if (autohide) hideSequence();
    }
    return;
  }
  tempTalk = talk;
  if (scene::Text* t = talkText.get()) t->setText(lookUp(talk));
  show(Kind::Word, autohide);
}

void TalkingCloud::show(Kind kind, bool autohide) {
  kind_ = kind;
  stage = kAppearing;
  // A word cloud shows its text only, a bid cloud its number and suit only.
  if (scene::Text* t = talkText.get()) t->node().setActive(kind == Kind::Word);
  if (scene::Text* n = cardNumberText.get()) n->node().setActive(kind == Kind::Bid);
  if (scene::Image* suit = cardTypeImage.get()) suit->node().setActive(kind == Kind::Bid);
  const std::string id = tweenId();
  // Tweens of an earlier cloud must end before the pose is reset, or they would keep writing to
  // the same nodes.
  tween::kill(id);

  scene::Node* body = cloudRect.get();
  scene::Node* parent = cloudParentRect.get();
  if (body) body->transform().setSizeDelta({0, -50});
  if (parent) parent->transform().setLocalEulerAngles(startRotation);
  if (scene::CanvasGroup* g = canvasGroup.get()) g->setAlpha(0.f);
  setColour(graphicOf(cloudShadowImage), kClearWhite);

  if (body) scene::sizeTo(*body, startSize, showTime).setDelay(cloudScaleDelay).setEase(showEase).setId(id);
  if (parent) {
    scene::moveAnchored(*parent, {0, 0}, showTime).setDelay(cloudScaleDelay).setEase(showEase).setId(id);
    scene::rotateTo(*parent, endRotation, showTime).setEase(showEase).setId(id);
  }
  // The callbacks hold a handle and test it, because the component may be gone by the time a tween
  // completes.
  scene::Handle<TalkingCloud> self(this);
  auto shown = [self, autohide] {
    TalkingCloud* c = self.get();
    if (!c) return;
    c->stage = kShown;
    if (autohide) c->hideSequence();
  };
  tween::Tween fade = fadeGroup(canvasGroup, 1.f, showTime);
  if (fade) {
    fade.setEase(showEase).setId(id).onComplete(shown);
  } else {
    // A cloud without a canvas group is shown once its time has passed.
    tween::delay(lifetimeToken(), showTime).setId(id).onComplete(shown);
  }
  colorTo(graphicOf(cloudShadowImage), render::Color::white(), kShadowSeconds)
      .setDelay(showTime * kShadowDelayShare)
      .setId(id);

  // The content is made transparent now and fades in only after showTime, once the cloud itself
  // has appeared.
  setContentAlpha(0.f);
  if (kind == Kind::Word) {
    colorTo(graphicOf(talkText), render::Color::black(), kContentFadeSeconds).setDelay(showTime).setId(id);
  } else {
    colorTo(graphicOf(cardNumberText), render::Color::black(), kContentFadeSeconds).setDelay(showTime).setId(id);
    colorTo(graphicOf(cardTypeImage), render::Color::white(), kContentFadeSeconds).setDelay(showTime).setId(id);
  }
}

// Stage is kShown during the whole hide, so a blot word that comes meanwhile takes the joining
// branch of Talk and brings the cloud back.
void TalkingCloud::HideCloud() {
  stage = kShown;
  hideSequence();
}

void TalkingCloud::hideSequence() {
  const std::string id = tweenId();
  // The parent turns to the negated start angle: with the defaults it came in from 52.98 degrees
  // and leaves towards -52.98.
  if (scene::Node* parent = cloudParentRect.get())
    scene::rotateTo(*parent, startRotation * -1.f, showTime).setDelay(cloudHideDelay).setEase(showEase).setId(id);
  fadeGroup(canvasGroup, 0.f, showTime).setDelay(cloudHideDelay).setEase(showEase).setId(id);
  scene::Handle<TalkingCloud> self(this);
  auto gone = [self] {
    if (TalkingCloud* c = self.get()) c->stage = kNone;
  };
  // The end of the shadow's fade, not the group's, sets stage to kNone. Without a shadow image a
  // plain delay of the same total length does it.
  tween::Tween shadow = colorTo(graphicOf(cloudShadowImage), kClearWhite, kShadowSeconds);
  if (shadow) {
    shadow.setDelay(cloudHideDelay).setId(id).onComplete(gone);
  } else {
    tween::delay(lifetimeToken(), cloudHideDelay + kShadowSeconds).setId(id).onComplete(gone);
  }
  colorTo(graphicOf(talkText), kClearBlack, kContentHideSeconds).setDelay(cloudHideDelay).setId(id);
  colorTo(graphicOf(cardNumberText), kClearBlack, kContentHideSeconds).setDelay(cloudHideDelay).setId(id);
  colorTo(graphicOf(cardTypeImage), kClearWhite, kContentHideSeconds).setDelay(cloudHideDelay).setId(id);
}

}  // namespace tess::table
