#include "table/emoji_show.h"

#include "platform/core/log.h"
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
  scene::stopTweens(*s);
  s->transform().setLocalScale({0, 0, 1});
  if (scene::Image* image = emojiImage.get()) image->setSprite(*picture);
  scene::scaleTo(*s, {kShownScale, kShownScale, 1}, kPopSeconds).setEase(tween::Ease::OutBack);
  hide_.stop();
  hide_ = startTask([](scene::NodeHandle target) -> Task {
    co_await WaitSeconds(kShownSeconds);
    if (scene::Node* n = target.get()) scene::scaleTo(*n, {0, 0, 1}, kPopSeconds).setEase(tween::Ease::InBack);
  }(scene::NodeHandle(s)));
}

}  // namespace tess::table
