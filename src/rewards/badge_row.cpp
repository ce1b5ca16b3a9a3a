/*
 * Finds the parts of a badge row in its node tree, fills them with level, progress, reward and
 * texts, and plays the fades and scales of the requirement line. The calls here that write to the
 * row run bind() first, so a row can be filled before onCreated has run. Initialize adds the level
 * pictures still missing, then goes through SetProgress, SetLevel and Translate. These share
 * badgeName and nextLevelCount, from which the texts are built again on a language change. A part
 * that was not found stays an empty handle, and writes to it are skipped.
 */
#include "rewards/badge_row.h"

#include <tuple>

#include "localisation/language.h"
#include "localisation/texts.h"
#include "platform/core/log.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/node.h"
#include "platform/scene/template_library.h"
#include "platform/scene/while_alive.h"
#include "rewards/badge_view.h"
#include "shell/node_tweens.h"

namespace tess::rewards {
namespace {

namespace lm = LanguageManager;

scene::Node* need(scene::Node& root, std::string_view path) {
  scene::Node* n = root.find(path);
  if (!n) Log::error("badge row: the template \"{}\" has no node \"{}\"", root.name(), path);
  return n;
}

// A missing node is logged by need() alone; the second message is for a node that exists without a
// C. Both cases give an empty handle, so the caller needs no check of its own.
template <class C>
scene::Handle<C> needComponent(scene::Node& root, std::string_view path) {
  scene::Node* n = need(root, path);
  C* c = n ? n->getComponent<C>() : nullptr;
  if (n && !c) Log::error("badge row: \"{}\" of \"{}\" lacks its component", path, root.name());
  return scene::Handle<C>(c);
}

void write(const scene::Handle<scene::Text>& t, const std::string& text) {
  if (scene::Text* label = t.get()) label->setText(text);
}

}  // namespace

// ---- requirement line ---------------------------------------------------------------------------

void BadgeRequirement::onCreated() { group_ = scene::Handle<scene::CanvasGroup>(node().getComponent<scene::CanvasGroup>()); }

// The fades work on group_, which onCreated looks up, while the scales work on the node itself.
// All four tasks end only after their awaited tween, so a caller can play them one after another.
Task BadgeRequirement::FadeIn(float duration) { co_await shell::fadeCanvasGroup(group_, 1.f, duration); }
Task BadgeRequirement::FadeOut(float duration) { co_await shell::fadeCanvasGroup(group_, 0.f, duration); }
Task BadgeRequirement::ScaleUp(float duration, tween::Ease ease) {
  co_await shell::scaleTo(&node(), {1.f, 1.f, 1.f}, duration).setEase(ease);
}
Task BadgeRequirement::ScaleDown(float duration, tween::Ease ease) {
  co_await shell::scaleTo(&node(), {0.f, 0.f, 1.f}, duration).setEase(ease);
}

// ---- row ----------------------------------------------------------------------------------------

void BadgeRow::onCreated() { bind(); }

// Runs once: a second pass would append the slots and stars again and break the rule that index i
// belongs to level i + 1.
void BadgeRow::bind() {
  if (bound_) return;
  bound_ = true;
  scene::Node& root = node();
  _container = need(root, "Levels");
  // Without "Levels" the list stays empty and slot() gives null for every index. With it, a
  // missing slot still takes its place as an empty handle, so later slots keep their index.
  if (scene::Node* levels = _container.get())
    for (int i = 0; i < kLevels; ++i) levelImages.emplace_back(need(*levels, "Slot" + std::to_string(i)));
  _unlockedRectTransform = need(root, "Unlocked");
  _lockedRectTransform = need(root, "Locked");
  badgeNameText = needComponent<scene::Text>(root, "Unlocked/Title");
  descriptionText = needComponent<scene::Text>(root, "Unlocked/Description");
  for (int i = 0; i < kLevels; ++i) starImages.push_back(needComponent<scene::Image>(root, "Locked/Stars/Star" + std::to_string(i)));
  redReward_ = need(root, "Locked/Rewards/Red");
  yellowReward_ = need(root, "Locked/Rewards/Yellow");
  redChipRewardText = needComponent<scene::Text>(root, "Locked/Rewards/Red/Amount");
  yellowChipRewardText = needComponent<scene::Text>(root, "Locked/Rewards/Yellow/Amount");
  _requirement = needComponent<BadgeRequirement>(root, "Requirement");
  progressSlider = needComponent<scene::Slider>(root, "Requirement/Progress");
  progressText_ = needComponent<scene::Text>(root, "Requirement/Count");
  // Every star starts unearned, so SetLevel has only the earned ones to colour.
  for (const auto& s : starImages)
    if (scene::Image* star = s.get()) star->setColor(unearnedStarColor);
  scene::Handle<BadgeRow> self(this);
  languageChange_ = LanguageManager::OnLanguageChange().subscribe(scene::whileAlive(self, &BadgeRow::Translate));
}

// Can be called again on a filled row: only levels above BadgesCount() get a picture. With 2
// pictures, a newLevel of 4 makes levels 3 and 4; a newLevel of 7 stops at 5.
void BadgeRow::Initialize(int newLevel, int currentProgress, int requiredProgress, const std::string& type) {
  bind();
  // Stored before SetProgress, which builds the description from it.
  badgeName = type;
  _currentProgress = currentProgress;
  scene::Node* container = _container.get();
  scene::World* world = container ? container->world() : nullptr;
  for (int l = BadgesCount() + 1; l <= newLevel && l <= kLevels; ++l) {
    scene::Node* made = world ? scene::instantiate(*world, "views/Badge", container) : nullptr;
    Badge* badge = made ? made->getComponent<Badge>() : nullptr;
    // Stops instead of skipping, because the number of pictures stands for the highest level
    // drawn. If level 3 failed and 4 were still added to a row of 2, the next call would count 3
    // and never make level 3.
    if (!badge) {
      Log::error("badge row: the badge picture of level {} of \"{}\" cannot be made", l, type);
      break;
    }
    made->setName("Level" + std::to_string(l));
    badge->Initialize(l, type);
    // The picture is a child of the container, not of the slot, so it copies the slot's anchors,
    // pivot and position. The position comes last because it is measured from the anchors and
    // pivot.
    if (scene::Node* slotNode = slot(l - 1)) {
      auto& t = made->transform();
      const auto& at = slotNode->transform();
      t.setAnchors(at.anchorMin(), at.anchorMax());
      t.setPivot(at.pivot());
      t.setAnchoredPosition(at.anchoredPosition());
      t.setLocalScale({kPictureScale, kPictureScale, 1.f});
    }
    _badges.emplace_back(badge);
  }
  SetProgress(currentProgress, requiredProgress);
  SetLevel(newLevel);
  Translate();
}

// The range test comes before the cast, where a negative index would turn into a huge one.
scene::Node* BadgeRow::slot(int index) const {
  return index >= 0 && index < static_cast<int>(levelImages.size()) ? levelImages[static_cast<std::size_t>(index)].get() : nullptr;
}

void BadgeRow::SetProgress(int current, int required) {
  bind();
  // A count of 3 out of 4 gives 0.75. A required count of 0 or less shows a full bar and avoids a
  // division by zero.
  if (scene::Slider* s = progressSlider.get()) s->setValue(required > 0 ? static_cast<float>(current) / static_cast<float>(required) : 1.f, false);
  write(progressText_, std::to_string(current) + "/" + std::to_string(required));
  nextLevelCount = required;
  write(descriptionText, lm::Badges_Description(badgeName, required));
}

// Level 3 colours stars 0 to 2 and returns before the last block; a level below 1 is stored but
// changes nothing on screen.
void BadgeRow::SetLevel(int newLevel) {
  bind();
  level = newLevel;
  if (newLevel < 1) return;
  for (int i = 0; i < newLevel && i < static_cast<int>(starImages.size()); ++i)
    if (scene::Image* star = starImages[static_cast<std::size_t>(i)].get()) star->setColor(commonColor);
  if (newLevel < kLevels) return;
  // The count and the bar are switched off on their own nodes too, so activating the requirement
  // line alone would not bring them back.
  if (scene::Text* t = progressText_.get()) t->node().setActive(false);
  if (scene::Slider* s = progressSlider.get()) s->node().setActive(false);
  if (BadgeRequirement* r = _requirement.get()) r->node().setActive(false);
  // Each box keeps its own horizontal place (the row's layout has them side by side).
  for (const auto& box : {_unlockedRectTransform, _lockedRectTransform})
    if (scene::Node* n = box.get()) n->transform().setAnchoredPosition({n->transform().anchoredPosition().x, 0.f});
}

// A colour of 0 is hidden; a later non-zero amount writes it and shows it again (a refresh's
// reward may have a colour the last one had not).
void BadgeRow::SetReward(int red, int yellow) {
  bind();
  // The tuples hold pointers so that the loop works on the row's own handles. With red 50 and
  // yellow 0, red reads "50" and is shown, while yellow is hidden with its former text left in
  // place; rewardShown() tells whether that text counts.
  for (auto [amount, text, holder] : {std::tuple{red, &redChipRewardText, &redReward_}, std::tuple{yellow, &yellowChipRewardText, &yellowReward_}}) {
    if (amount != 0) write(*text, std::to_string(amount));
    if (scene::Node* n = holder->get()) n->setActive(amount != 0);
  }
}

void BadgeRow::Translate() {
  bind();
  write(badgeNameText, lm::Badges_Title(badgeName));
  write(descriptionText, lm::Badges_Description(badgeName, nextLevelCount));
}

// These readers do not call bind(): on a row not yet bound they give blank, zero or false.
std::string BadgeRow::title() const { return badgeNameText ? badgeNameText->text() : std::string(); }
std::string BadgeRow::description() const { return descriptionText ? descriptionText->text() : std::string(); }
std::string BadgeRow::progressText() const { return progressText_ ? progressText_->text() : std::string(); }
float BadgeRow::progressValue() const { return progressSlider ? progressSlider->value() : 0.f; }
// Hidden parents count here, whereas requirementShown() and rewardShown() look only at the node's
// own switch.
bool BadgeRow::progressShown() const {
  return progressSlider && progressSlider->node().activeInHierarchy() && progressText_ && progressText_->node().activeInHierarchy();
}
bool BadgeRow::requirementShown() const { return _requirement && _requirement->node().activeSelf(); }
std::string BadgeRow::rewardText(bool red) const {
  const auto& t = red ? redChipRewardText : yellowChipRewardText;
  return t ? t->text() : std::string();
}
bool BadgeRow::rewardShown(bool red) const {
  const scene::Node* n = (red ? redReward_ : yellowReward_).get();
  return n && n->activeSelf();
}
// Compares with the present commonColor, so changing that colour after SetLevel makes stars
// already coloured drop out of the count.
int BadgeRow::colouredStars() const {
  int n = 0;
  for (const auto& s : starImages)
    if (const scene::Image* star = s.get(); star && star->color() == commonColor) ++n;
  return n;
}

void registerBadgeRow(scene::ComponentRegistry& registry) {
  registry.add<BadgeRow>("BadgeRow");
  registry.add<BadgeRequirement>("BadgeRequirement");
}

}  // namespace tess::rewards
