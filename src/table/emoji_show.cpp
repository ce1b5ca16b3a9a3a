/*
 * Shows emoji on a seat and runs the panel that sends them. A click on the panel hands a number
 * counted from 1 to the send hook or the table message, or offers VIP to other players. ShowEmoji
 * takes such a number, finds its picture in the current set, then scales the spot up and, after a
 * wait, down again. The set registers itself when created, so until then every number is logged
 * and shows nothing.
 */
#include "table/emoji_show.h"

#include "link/account.h"
#include "platform/core/log.h"
#include "shell/popups.h"
#include "table/game_menu_manager.h"
#include "table/table_messages.h"
#include "platform/scene/transform_tweens.h"
#include "platform/tween/tween.h"

namespace tess::table {
namespace {

scene::Handle<Emojies>& current() {
  static scene::Handle<Emojies> handle;
  return handle;
}

}  // namespace

Emojies* Emojies::instance() { return current().get(); }

void Emojies::onCreated() { current() = scene::Handle<Emojies>(this); }

std::optional<render::SpriteHandle> Emojies::GetEmoji(int index) const {
  // Checked before the cast, since index 0 would wrap to a huge entry number. With 3 pictures, 1
  // to 3 pass and 3 reads entry 2.
  if (index < 1 || index > count()) return std::nullopt;
  return emojiSprites[static_cast<std::size_t>(index - 1)];
}

void EmojiShow::onCreated() {
  if (scene::Node* s = spot()) s->transform().setLocalScale({0, 0, 1});
}

scene::Node* EmojiShow::spot() const {
  if (scene::Node* n = emojiTransform.get()) return n;
  return &node();
}

void EmojiShow::ShowEmoji(int index) {
  const Emojies* set = Emojies::instance();
  std::optional<render::SpriteHandle> picture = set ? set->GetEmoji(index) : std::nullopt;
  if (!picture) {
    Log::error("EmojiShow: emoji {} is not one of the {} emoji; nothing is shown", index, set ? set->count() : 0);
    return;
  }
  scene::Node* s = spot();
  // A pop or shrink left from the previous emoji would go on changing the scale that is set next.
  scene::stopTweens(*s);
  s->transform().setLocalScale({0, 0, 1});
  if (scene::Image* image = emojiImage.get()) image->setSprite(*picture);
  scene::scaleTo(*s, {kShownScale, kShownScale, 1}, kPopSeconds).setEase(tween::Ease::OutBack);
  hide_.stop();
  // The spot is a parameter, not a capture: the coroutine keeps its parameters, while captures
  // would die with this temporary lambda at the first wait.
  hide_ = startTask([](scene::NodeHandle target) -> Task {
    co_await WaitSeconds(kShownSeconds);
    if (scene::Node* n = target.get()) scene::scaleTo(*n, {0, 0, 1}, kPopSeconds).setEase(tween::Ease::InBack);
  }(scene::NodeHandle(s)));
}

// ---- the panel ----------------------------------------------------------------------------------------

void EmojiPanel::onCreated() {
  shownY_ = node().transform().anchoredPosition().y;
  scene::Handle<EmojiPanel> self(this);
  for (std::size_t i = 0; i < emojiButtons.size(); ++i)
    if (scene::Button* b = emojiButtons[i].get())
      clicks_ += b->onClick.subscribe([self, id = static_cast<int>(i) + 1] {
        if (EmojiPanel* p = self.get()) p->OnEmojiClick(id);
      });
  // Waits below the screen until it is shown.
  const scene::Vec2 p = node().transform().anchoredPosition();
  // With a shown y of 0 and a height of 200 the panel waits at -200, which is also where hide()
  // slides it.
  node().transform().setAnchoredPosition({p.x, shownY_ - node().transform().size().y});
  node().setActive(false);
}

void EmojiPanel::OnEmojiClick(int index) {
  if (link::Account::current().isVIP) {
    if (sendEmoji) {
      sendEmoji(index);
    } else {
      TableMessages().sendEmoji(index);
    }
  } else {
    shell::PopUps::VIP_Required();
  }
  if (GameMenuManager* menu = GameMenuManager::instance()) {
    menu->HideEmojiPanel();
  } else {
    Hide();
  }
}

Task EmojiPanel::show(shell::Action beforeShow, shell::Action afterShow) {
  if (beforeShow) beforeShow();
  tween::Tween slide = scene::moveAnchoredY(node(), shownY_, kSlideSeconds).setId(animationId());
  co_await slide;
  if (afterShow) afterShow();
}

Task EmojiPanel::hide(shell::Action beforeHide, shell::Action afterHide) {
  if (beforeHide) beforeHide();
  tween::Tween slide =
      scene::moveAnchoredY(node(), shownY_ - node().transform().size().y, kSlideSeconds).setId(animationId());
  co_await slide;
  // Only after the slide, or the panel would vanish before moving out.
  node().setActive(false);
  if (afterHide) afterHide();
}

}  // namespace tess::table
