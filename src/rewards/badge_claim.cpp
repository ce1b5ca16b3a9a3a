/*
 * Plays the claims of badge levels reached: records are checked and sorted, their chips are held
 * on the wallet counters, and the rows are then claimed one after another. ShowClaim prepares
 * everything and starts claimAll, which scrolls to a row, waits for the player's tap in
 * BadgeRow::claim, and lets the claim view run its current-level and next-level panels. The panels
 * know nothing of the wallet: the flow gives them callbacks for the counters' positions and for
 * counting in. The flow's held totals tie it together: every release is subtracted from them, and
 * whatever is left is released at the end of the claims or when the flow is destroyed.
 */
#include "rewards/badge_claim.h"

#include <algorithm>
#include <map>
#include <set>

#include "link/account.h"
#include "localisation/texts.h"
#include "platform/core/log.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/graphic.h"
#include "platform/scene/node.h"
#include "platform/scene/scroll_rect.h"
#include "platform/scene/template_library.h"
#include "platform/tween/tween.h"
#include "rewards/badge_row.h"
#include "rewards/badge_view.h"
#include "rewards/badges_screen.h"
#include "shell/node_tweens.h"

namespace tess::rewards {
namespace {

using shell::moveWorld;
using shell::fadeTo;

namespace lm = LanguageManager;

// The flow behind instance(), set in onCreated and cleared in onDestroy if it still names that
// flow.
scene::Handle<BadgeClaimFlow> g_flow;

// Logs a missing node and returns null. The panels keep the result in handles that are tested at
// use, so a gap in a template drops that element from the claim.
scene::Node* need(scene::Node& root, std::string_view path) {
  scene::Node* n = root.find(path);
  if (!n) Log::error("badge claim: the template \"{}\" has no node \"{}\"", root.name(), path);
  return n;
}

// Reports a missing component only when the node itself exists, since need() has already logged a
// missing node.
template <class C>
scene::Handle<C> needComponent(scene::Node& root, std::string_view path) {
  scene::Node* n = need(root, path);
  C* c = n ? n->getComponent<C>() : nullptr;
  if (n && !c) Log::error("badge claim: \"{}\" of \"{}\" lacks its component", path, root.name());
  return scene::Handle<C>(c);
}

// A label missing from the template is skipped silently here, because binding has logged it
// already.
void write(const scene::Handle<scene::Text>& t, const std::string& text) {
  if (scene::Text* label = t.get()) label->setText(text);
}

std::string read(const scene::Handle<scene::Text>& t) { return t ? t->text() : std::string(); }

// Places `node` where `slot` is laid out (same parent kind: the row's level slots).
void placeAt(scene::Node& node, const scene::Node& slot, float scale) {
  auto& t = node.transform();
  const auto& at = slot.transform();
  // Anchors and pivot are copied before the position, because an anchored position is measured
  // from them. The same numbers under different anchors would put the node somewhere else.
  t.setAnchors(at.anchorMin(), at.anchorMax());
  t.setPivot(at.pivot());
  t.setAnchoredPosition(at.anchoredPosition());
  t.setLocalScale({scale, scale, 1.f});
  t.setLocalEulerAngles({0.f, 0.f, 0.f});
}

}  // namespace

// Takes the first entry of the colour and ignores later ones: red 100 followed by red 50 gives
// 100. A colour that is not listed, or a negative amount, gives 0.
int rewardChips(const std::vector<RewardData>& list, const char* colour) {
  for (const RewardData& r : list)
    if (r.type == colour) return std::max(0, r.chip);
  return 0;
}

// ---- the panel of the level just reached ----------------------------------------------------------

void CurrentBadgeRewardInfo::onCreated() { bind(); }

Badge* CurrentBadgeRewardInfo::badge() const { return _badge.get(); }

// Called from onCreated and again from the methods that need the nodes, so the panel can be set up
// whichever comes first. The guard matters beyond speed: a second pass would take moved positions
// for the initial ones and append the chips to the lists again.
void CurrentBadgeRewardInfo::bind() {
  if (bound_) return;
  bound_ = true;
  scene::Node& root = node();
  _badge = needComponent<Badge>(root, "BadgeHolder/Badge");
  badgeHolder_ = need(root, "BadgeHolder");
  _infoContent = need(root, "Info");
  _achievementInfoText = needComponent<scene::Text>(root, "Info/Achievement");
  _yourRewardText = needComponent<scene::Text>(root, "Info/YourRewards");
  _redChipsText = needComponent<scene::Text>(root, "Info/Rewards/RedChips");
  _yellowChipsText = needComponent<scene::Text>(root, "Info/Rewards/YellowChips");
  _claimButton = needComponent<scene::Button>(root, "ClaimButton");
  _claimButtonText = needComponent<scene::Text>(root, "ClaimButton/Label");
  // Remembered while the layout is untouched. SetInitialState returns the content and the button
  // to these positions after a claim has flown them away.
  if (scene::Node* n = _infoContent.get()) _infoContentInitialPosition = n->transform().anchoredPosition();
  if (scene::Button* b = _claimButton.get()) _claimButtonInitialPosition = b->node().transform().anchoredPosition();
  for (const bool red : {true, false}) {
    auto& list = red ? _countupIconRed : _countupIconYellow;
    // Counts up from 0 until a name is missing, so the numbering must have no gap: with Red0, Red1
    // and Red3 in the template, two red chips are used.
    for (int i = 0;; ++i) {
      std::string name = "CountUps/";
      name.append(red ? "Red" : "Yellow").append(std::to_string(i));
      scene::Node* chip = root.find(name);
      if (!chip) break;
      std::string riseName = name;
      riseName.append("Rise");
      scene::Node* rise = root.find(riseName);
      // The chip's matching Rise node gives the place it rises to. Without one the target is the
      // chip's own position, so it grows where it stands.
      const scene::Vec2 to = rise ? rise->transform().anchoredPosition() : chip->transform().anchoredPosition();
      list.push_back({{to.x, to.y, 0.f}, scene::Handle<scene::Image>(chip->getComponent<scene::Image>()), chip->transform().anchoredPosition()});
    }
  }
}

// Sets up the panel for one level. The texts show the amounts, while redAmount and yellowAmount
// are the numbers countUpChips later hands to countIn, so both must describe the same reward.
void CurrentBadgeRewardInfo::Initialize(const std::string& redChipsText, const std::string& yellowChipsText, int badgeLevel,
                                        const std::string& badgeType, scene::NodeHandle destination, int redAmount,
                                        int yellowAmount) {
  bind();
  write(_redChipsText, redChipsText);
  write(_yellowChipsText, yellowChipsText);
  _destinationTransform = std::move(destination);
  _redAmount = redAmount;
  _yellowAmount = yellowAmount;
  if (Badge* b = _badge.get()) {
    b->Initialize(badgeLevel, badgeType);
    // Centres the picture only while it sits in the holder. One that has moved to its slot in the
    // row would otherwise be pulled out of place.
    if (b->node().parent() == badgeHolder_.get()) b->node().transform().setAnchoredPosition({0.f, 0.f});
  }
  SetInitialState();
}

// Undoes everything ExecuteFlow does to the button, the info content and the chips, which lets one
// panel serve several levels in turn. Tweens are stopped before the values are set, so that none
// of them writes over the reset.
void CurrentBadgeRewardInfo::SetInitialState() {
  bind();
  if (scene::Button* b = _claimButton.get()) {
    tween::killTarget(b->node().lifetimeToken());
    b->node().transform().setAnchoredPosition(_claimButtonInitialPosition);
    b->node().transform().setLocalScale({1.f, 1.f, 1.f});
    b->setInteractable(true);
  }
  if (scene::Node* n = _infoContent.get()) {
    tween::killTarget(n->lifetimeToken());
    n->transform().setAnchoredPosition(_infoContentInitialPosition);
    n->transform().setLocalScale({1.f, 1.f, 1.f});
  }
  for (const auto* list : {&_countupIconRed, &_countupIconYellow})
    for (const CountUpChip& c : *list)
      if (scene::Image* img = c.image.get()) {
        tween::killTarget(img->node().lifetimeToken());
        img->node().transform().setAnchoredPosition(c.start);
        img->node().transform().setLocalScale({1.f, 1.f, 1.f});
        // The chips end a flight faded to transparent; without white at full alpha the next claim
        // would fly invisible chips.
        img->setColor(render::Color::white());
        img->node().setActive(false);
      }
}

// Takes over the picture that the row has made for the new level. A null badge, or a template
// without a holder, leaves the current picture in place.
void CurrentBadgeRewardInfo::SetBadgeReference(Badge* badge) {
  bind();
  scene::Node* holder = badgeHolder_.get();
  if (!badge || !holder) return;
  // The template's picture (or an earlier claim's, if it never flew) gives way; a picture that
  // flew to its slot stays there.
  Badge* old = _badge.get();
  // Being still in the holder tells a leftover picture from one that has become part of the row.
  // The test against the new badge keeps a repeated call from destroying the picture it was given.
  if (old && old != badge && old->node().parent() == holder) old->node().destroy();
  badge->node().setParent(holder);
  auto& t = badge->node().transform();
  // The picture arrives with the anchors, pivot and scale of its row slot, so all of them are
  // reset to centre it in the holder.
  t.setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  t.setPivot({0.5f, 0.5f});
  t.setAnchoredPosition({0.f, 0.f});
  t.setLocalScale({1.f, 1.f, 1.f});
  t.setLocalEulerAngles({0.f, 0.f, 0.f});
  _badge = scene::Handle<Badge>(badge);
}

void CurrentBadgeRewardInfo::Translate(const std::string& id, int currentCount) {
  bind();
  write(_achievementInfoText, lm::Badges_CurrentAchievementInfo(id, currentCount));
  write(_yourRewardText, lm::Badges_YourRewards());
  write(_claimButtonText, lm::Badges_ClaimButton());
}

void CurrentBadgeRewardInfo::SetCountUpImagesEnabled(bool enabled) {
  for (const auto* list : {&_countupIconRed, &_countupIconYellow})
    for (const CountUpChip& c : *list)
      if (scene::Image* img = c.image.get()) img->node().setActive(enabled);
}

// Reads a label by key: info, rewards, button, red or yellow. An unknown key gives an empty
// string, as does a missing label; the key itself must not be null.
std::string CurrentBadgeRewardInfo::text(const char* which) const {
  const std::string w = which;
  if (w == "info") return read(_achievementInfoText);
  if (w == "rewards") return read(_yourRewardText);
  if (w == "button") return read(_claimButtonText);
  if (w == "red") return read(_redChipsText);
  if (w == "yellow") return read(_yellowChipsText);
  return {};
}

// Runs two phases, each ending when its slowest task ends. First the button and the info leave
// while the badge grows and the chips rise; after a pause the badge flies to its slot while the
// chips fly to the counters. The chips must be made active first, since SetInitialState leaves
// them hidden.
Task CurrentBadgeRewardInfo::ExecuteFlow() {
  SetCountUpImagesEnabled(true);
  {
    TaskHandle a = startTask(hideClaimButton());
    TaskHandle b = startTask(hideInfoContent());
    TaskHandle c = startTask(scaleUpBadge());
    TaskHandle d = startTask(moveChipsUp());
    co_await WaitAll(a, b, c, d);
  }
  co_await WaitSeconds(kBeforeCountUp);
  {
    TaskHandle a = startTask(moveBadgeToDestination());
    TaskHandle b = startTask(countUpChips());
    co_await WaitAll(a, b);
  }
  SetCountUpImagesEnabled(false);
}

Task CurrentBadgeRewardInfo::hideClaimButton() {
  if (scene::Button* b = _claimButton.get()) {
    // Disabled before the movement starts, so the button cannot be pressed again while it shrinks.
    b->setInteractable(false);
    // The button shrinks towards the parent's position, or the panel's own if there is no parent.
    // The wait below runs even without a button, which keeps the length of the phase the same.
    const scene::Vec3 to = node().parent() ? node().parent()->transform().worldPosition() : node().transform().worldPosition();
    moveWorld(&b->node(), to, kHideButton);
    shell::scaleTo(&b->node(), {0.f, 0.f, 1.f}, kHideButton);
  }
  co_await WaitSeconds(kHideButton);
}

Task CurrentBadgeRewardInfo::hideInfoContent() {
  if (scene::Node* n = _infoContent.get()) {
    const scene::Vec3 to = node().parent() ? node().parent()->transform().worldPosition() : node().transform().worldPosition();
    moveWorld(n, to, kHideInfo);
    shell::scaleTo(n, {0.f, 0.f, 1.f}, kHideInfo);
  }
  co_await WaitSeconds(kHideInfo);
}

Task CurrentBadgeRewardInfo::scaleUpBadge() {
  // Waits on the tween itself, so without a badge this part ends at once and the phase lasts as
  // long as the others.
  if (Badge* b = _badge.get()) co_await shell::scaleTo(&b->node(), {kBadgeGrow, kBadgeGrow, 1.f}, kScaleUp).setEase(tween::Ease::OutBack);
}

Task CurrentBadgeRewardInfo::moveBadgeToDestination() {
  if (Badge* b = _badge.get()) {
    // Takes back the growth of scaleUpBadge during the flight. The final scale of the slot is
    // applied later, when BadgeRow::claim places the picture in the row.
    shell::scaleTo(&b->node(), {1.f, 1.f, 1.f}, kToDestination);
    // The target is read once, at the start of the flight, so the list should not scroll
    // meanwhile. With no destination the badge shrinks in place.
    if (scene::Node* d = _destinationTransform.get()) moveWorld(&b->node(), d->transform().worldPosition(), kToDestination);
  }
  co_await WaitSeconds(kToDestination);
}

// Takes the chip by value: the copy lives in the task and does not depend on the panel's list
// while the task is suspended.
Task CurrentBadgeRewardInfo::MoveUpChip(CountUpChip chip) {
  scene::Image* img = chip.image.get();
  if (!img) co_return;
  shell::moveAnchored(&img->node(), {chip.position.x, chip.position.y}, kChipMove);
  co_await shell::scaleTo(&img->node(), {kChipGrow, kChipGrow, 1.f}, kChipsRise);
}

Task CurrentBadgeRewardInfo::moveChipsUp() {
  // Starts all chips together without keeping their handles; the wait below covers the length of
  // their growth.
  for (const auto* list : {&_countupIconRed, &_countupIconYellow})
    for (const CountUpChip& c : *list) startTask(MoveUpChip(c));
  co_await WaitSeconds(kChipsRise);
}

Task CurrentBadgeRewardInfo::CountUpChipTo(CountUpChip chip, scene::Vec3 destination) {
  scene::Image* img = chip.image.get();
  if (!img) co_return;
  scene::Handle<scene::Image> h = chip.image;
  co_await moveWorld(&img->node(), destination, kCountUp);
  // The image is looked up again through the handle after the wait, because it may have been
  // destroyed during the flight.
  if (scene::Image* i = h.get()) co_await fadeTo(i, 0.f, kChipFade);
}

Task CurrentBadgeRewardInfo::countUpChips() {
  for (const bool red : {true, false}) {
    // One target per colour, asked for when the flight starts. Without a counterPoint callback the
    // chips fly to the world origin.
    const scene::Vec3 to = counterPoint ? counterPoint(red) : scene::Vec3{};
    for (const CountUpChip& c : red ? _countupIconRed : _countupIconYellow) startTask(CountUpChipTo(c, to));
  }
  // The server credited the level: the counters count in what the claim held of it.
  if (countIn) countIn(_redAmount, _yellowAmount);
  co_await WaitSeconds(kCountUp);
}

// ---- the panel of the next level -------------------------------------------------------------------

void NextBadgeRewardInfo::onCreated() { bind(); }

Badge* NextBadgeRewardInfo::badge() const { return _badge.get(); }

// Binds once, like the other panel. The canvas group is fetched without a log message, and the
// code that uses it accepts that it may be missing.
void NextBadgeRewardInfo::bind() {
  if (bound_) return;
  bound_ = true;
  scene::Node& root = node();
  _canvasGroup = scene::Handle<scene::CanvasGroup>(root.getComponent<scene::CanvasGroup>());
  _badge = needComponent<Badge>(root, "BadgeHolder/Badge");
  _rewardInfo = need(root, "Info");
  _nextAchievementText = needComponent<scene::Text>(root, "Info/Title");
  _achievementDescriptionText = needComponent<scene::Text>(root, "Info/Description");
  _redChipsText = needComponent<scene::Text>(root, "Info/Rewards/RedChips");
  _yellowChipsText = needComponent<scene::Text>(root, "Info/Rewards/YellowChips");
}

// Leaves the panel transparent and lowered, which is the state ExecuteFlow starts from. Only the
// vertical position changes; the laid-out horizontal one is kept.
void NextBadgeRewardInfo::Initialize(const std::string& redChipsText, const std::string& yellowChipsText, int badgeLevel,
                                     const std::string& badgeType) {
  bind();
  write(_redChipsText, redChipsText);
  write(_yellowChipsText, yellowChipsText);
  if (Badge* b = _badge.get()) b->Initialize(badgeLevel, badgeType);
  if (scene::CanvasGroup* g = _canvasGroup.get()) g->setAlpha(0.f);
  // The badge's parent is moved rather than the badge, so the picture keeps its place inside its
  // box. ExecuteFlow animates the same two nodes.
  for (scene::Node* n : {_badge ? _badge->node().parent() : nullptr, _rewardInfo.get()})
    if (n) n->transform().setAnchoredPosition({n->transform().anchoredPosition().x, kBelow});
}

void NextBadgeRewardInfo::Translate(const std::string& id, int nextLevelCount) {
  bind();
  write(_achievementDescriptionText, lm::Badges_Description(id, nextLevelCount));
  write(_nextAchievementText, lm::Badges_NextBadgeText());
}

std::string NextBadgeRewardInfo::text(const char* which) const {
  const std::string w = which;
  if (w == "description") return read(_achievementDescriptionText);
  if (w == "title") return read(_nextAchievementText);
  if (w == "red") return read(_redChipsText);
  if (w == "yellow") return read(_yellowChipsText);
  return {};
}

// Rises and fades in, stays for kShown, then sinks and fades out. Movement and fade start together
// and may differ in length, hence the wait for the longer of the two. It ends lowered and
// transparent, ready for another run.
Task NextBadgeRewardInfo::ExecuteFlow() {
  scene::Node* badgeBox = _badge ? _badge->node().parent() : nullptr;
  scene::Node* info = _rewardInfo.get();
  shell::moveAnchoredY(badgeBox, 0.f, kRise);
  shell::moveAnchoredY(info, 0.f, kRise);
  shell::fadeCanvasGroup(_canvasGroup, 1.f, kFadeIn);
  co_await WaitSeconds(std::max(kRise, kFadeIn));
  co_await WaitSeconds(kShown);
  shell::moveAnchoredY(badgeBox, kBelow, kDown);
  shell::moveAnchoredY(info, kBelow, kDown);
  shell::fadeCanvasGroup(_canvasGroup, 0.f, kFadeOut);
  co_await WaitSeconds(std::max(kDown, kFadeOut));
}

// ---- the claim view ------------------------------------------------------------------------------

void Claim::onCreated() { bind(); }

void Claim::bind() {
  if (bound_) return;
  bound_ = true;
  scene::Node& root = node();
  _canvas = scene::Handle<scene::CanvasGroup>(root.getComponent<scene::CanvasGroup>());
  _currentBadgeReward = needComponent<CurrentBadgeRewardInfo>(root, "Current");
  _nextBadgeReward = needComponent<NextBadgeRewardInfo>(root, "Next");
  _dimmer = needComponent<scene::Image>(root, "Dimmer");
}

void Claim::AddBadge(Badge* badge) {
  bind();
  if (CurrentBadgeRewardInfo* c = _currentBadgeReward.get()) c->SetBadgeReference(badge);
}

void Claim::InitializeCurrentBadgeReward(const std::string& redChipsText, const std::string& yellowChipsText, int badgeLevel,
                                         const std::string& badgeType, scene::NodeHandle destination, int redAmount,
                                         int yellowAmount) {
  bind();
  if (CurrentBadgeRewardInfo* c = _currentBadgeReward.get())
    c->Initialize(redChipsText, yellowChipsText, badgeLevel, badgeType, std::move(destination), redAmount, yellowAmount);
}

void Claim::InitializeNextBadgeReward(const std::string& redChipsText, const std::string& yellowChipsText, int badgeLevel,
                                      const std::string& badgeType) {
  bind();
  if (NextBadgeRewardInfo* n = _nextBadgeReward.get()) n->Initialize(redChipsText, yellowChipsText, badgeLevel, badgeType);
}

// Note the order of the counts: the next level's comes first, although the current panel is filled
// first.
void Claim::Translate(const std::string& id, int nextLevelCount, int currentLevelCount) {
  bind();
  if (CurrentBadgeRewardInfo* c = _currentBadgeReward.get()) c->Translate(id, currentLevelCount);
  if (NextBadgeRewardInfo* n = _nextBadgeReward.get()) n->Translate(id, nextLevelCount);
}

void Claim::Show() {
  bind();
  node().setActive(true);
  if (scene::CanvasGroup* g = _canvas.get()) g->setAlpha(1.f);
  if (scene::Image* d = _dimmer.get()) {
    // A fade left from an earlier claim is stopped before the dimmer goes opaque, or it would go
    // on clearing it. Only the alpha is changed, so the template's tint stays.
    tween::killTarget(d->node().lifetimeToken());
    render::Color c = d->color();
    c.a = 1.f;
    d->setColor(c);
  }
}

void Claim::Hide() { node().setActive(false); }

bool Claim::shown() const { return node().activeInHierarchy(); }
float Claim::dimmerAlpha() const { return _dimmer ? _dimmer->color().a : 0.f; }

Task Claim::ShowReward() {
  // Not awaited: the dimmer clears while the panel plays its flow.
  fadeTo(_dimmer.get(), 0.f, kDimmerClear);
  if (CurrentBadgeRewardInfo* c = _currentBadgeReward.get()) {
    // The flow is started as a task of the panel, which owns the nodes it animates, and this task
    // waits for its end.
    TaskHandle flow = c->startTask(c->ExecuteFlow());
    co_await flow;
  }
}

Task Claim::ShowNextReward() {
  // Awaited, unlike the fade in ShowReward: the dimmer is fully back before the next panel rises,
  // and it clears again once that panel has gone.
  co_await fadeTo(_dimmer.get(), 1.f, kDimmerNext);
  if (NextBadgeRewardInfo* n = _nextBadgeReward.get()) {
    TaskHandle flow = n->startTask(n->ExecuteFlow());
    co_await flow;
  }
  co_await fadeTo(_dimmer.get(), 0.f, kDimmerNext);
}

// ---- the row's side of a claim ---------------------------------------------------------------------

Claim* BadgeRow::ensureClaim() {
  // One view serves all claims of the row. It is made on first use and reused afterwards, which
  // also means the claim button is subscribed to once and a later level does not add a second
  // listener.
  if (Claim* c = _claim.get()) return c;
  scene::World* world = node().world();
  scene::Node* made = world ? scene::instantiate(*world, "views/BadgeClaim", &node()) : nullptr;
  Claim* c = made ? made->getComponent<Claim>() : nullptr;
  if (!c) {
    Log::error("badge row: the claim view of \"{}\" cannot be made", badgeName);
    return nullptr;
  }
  made->setAsLastSibling();
  _claim = scene::Handle<Claim>(c);
  if (CurrentBadgeRewardInfo* cur = c->current())
    if (scene::Button* b = cur->claimButton()) {
      scene::Handle<BadgeRow> self(this);
      claimClicks_ += b->onClick.subscribe([self] {
        if (BadgeRow* r = self.get()) r->ClaimButtonListener();
      });
    }
  // Kept hidden until InitializeClaim has filled the panels and calls Show.
  c->Hide();
  return c;
}

// Makes the picture of the new level, puts it on its slot and then hands it to the claim view,
// which moves it into its holder. If the view cannot be made, the picture simply stays on the
// slot. Call it before InitializeClaim, which initialises the badge the view holds at that moment.
void BadgeRow::AddBadge(int newLevel, const std::string& type) {
  bind();
  scene::Node* container = _container.get();
  scene::World* world = container ? container->world() : nullptr;
  scene::Node* made = world ? scene::instantiate(*world, "views/Badge", container) : nullptr;
  Badge* badge = made ? made->getComponent<Badge>() : nullptr;
  if (!badge) {
    Log::error("badge row: the badge picture of level {} of \"{}\" cannot be made", newLevel, type);
    return;
  }
  made->setName("Level" + std::to_string(newLevel));
  badge->Initialize(newLevel, type);
  // Levels count from 1 and slots from 0, so level 3 goes to slot 2.
  if (scene::Node* s = slot(newLevel - 1)) placeAt(*made, *s, kPictureScale);
  // Added at the end, because claim() takes the last picture as the one that has just flown.
  _badges.emplace_back(badge);
  if (Claim* c = ensureClaim()) c->AddBadge(badge);
}

void BadgeRow::InitializeClaim(const BadgeRewardData& data) {
  bind();
  _claimData = data;
  _currentProgress = data.currentProgress;
  // Must be cleared for every claim. A flag left from the row's previous level would let claim()
  // run on without waiting for a tap.
  _claimed = false;
  for (const auto& box : {_unlockedRectTransform, _lockedRectTransform})
    if (scene::Node* n = box.get()) {
      const scene::Vec2 p = n->transform().anchoredPosition();
      // Lowers both boxes by kClaimDrop from where they are now; moveBadgesUp later adds the same
      // distance to bring them back.
      n->transform().setAnchoredPosition({p.x, p.y - kClaimDrop});
    }
  if (BadgeRequirement* r = _requirement.get()) {
    // The requirement starts transparent and at scale 0, since claim() fades it in and scales it
    // up after the next level has been shown.
    if (auto* g = r->node().getComponent<scene::CanvasGroup>()) g->setAlpha(0.f);
    r->node().transform().setLocalScale({0.f, 0.f, 1.f});
  }
  Claim* c = ensureClaim();
  if (!c) return;
  const int red = rewardChips(data.reward, "red");
  const int yellow = rewardChips(data.reward, "yellow");
  c->InitializeCurrentBadgeReward(std::to_string(red), std::to_string(yellow), data.level, data.bage, slot(data.level - 1), red,
                                  yellow);
  // The next panel shows what the next level will pay.
  if (data.level + 1 <= kLevels)
    c->InitializeNextBadgeReward(std::to_string(rewardChips(data.nextLevel.reward, "red")),
                                 std::to_string(rewardChips(data.nextLevel.reward, "yellow")), data.level + 1, data.bage);
  c->Translate(data.bage, data.nextLevel.count, data.currentProgress);
  c->Show();
}

void BadgeRow::ClaimButtonListener() { _claimed = true; }

Claim* BadgeRow::claimView() const { return _claim.get(); }

Task BadgeRow::claim() {
  // Polls the flag that the claim button sets, so nothing on the row changes until the player
  // taps.
  co_await WaitUntil{[this] { return _claimed; }};
  // Progress is shown against the next level's count, and the level is raised here too, before the
  // reward plays. The check on level further down relies on this having happened.
  SetProgress(_currentProgress, _claimData.nextLevel.count);
  SetLevel(_claimData.level);
  Claim* c = _claim.get();
  if (c) {
    TaskHandle reward = c->startTask(c->ShowReward());
    co_await reward;
  }
  // The new picture stays in its level's slot.
  if (!_badges.empty())
    if (Badge* b = _badges.back().get())
      if (scene::Node* container = _container.get()) {
        // After its flight the picture still belongs to the claim view, and hiding the view would
        // hide it too. It therefore goes back under the row's container and takes the slot's exact
        // layout.
        b->node().setParent(container);
        if (scene::Node* s = slot(b->Level() - 1)) placeAt(b->node(), *s, kPictureScale);
      }
  // Level 5 has no level after it, so the claim ends here without the next panel and the
  // requirement.
  if (level > 4) {
    if (Claim* view = _claim.get()) view->Hide();
    co_return;
  }
  if (Claim* view = _claim.get()) {
    TaskHandle next = view->startTask(view->ShowNextReward());
    co_await next;
  }
  if (BadgeRequirement* r = _requirement.get()) {
    TaskHandle fade = r->startTask(r->FadeIn(kRequirementInSeconds));
    TaskHandle scale = r->startTask(r->ScaleUp(kRequirementInSeconds, tween::Ease::OutBack));
    TaskHandle boxes = startTask(moveBadgesUp());
    // The fade, the growth and the boxes run side by side, and the view is hidden once all three
    // are done.
    co_await WaitAll(fade, scale, boxes);
  } else {
    co_await moveBadgesUp();
  }
  if (Claim* view = _claim.get()) view->Hide();
}

Task BadgeRow::moveBadgesUp() {
  tween::Tween last;
  // Both boxes are started at once with the same duration, so waiting for the last tween covers
  // the other.
  for (const auto& box : {_unlockedRectTransform, _lockedRectTransform})
    if (scene::Node* n = box.get()) last = shell::moveAnchoredY(n, n->transform().anchoredPosition().y + kClaimDrop, kClaimDropSeconds);
  co_await last;
}

// ---- the claim flow ------------------------------------------------------------------------------

BadgeClaimFlow* BadgeClaimFlow::instance() { return g_flow.get(); }

void BadgeClaimFlow::onCreated() { g_flow = scene::Handle<BadgeClaimFlow>(this); }

void BadgeClaimFlow::onDestroy() {
  // A flow destroyed in the middle of its claims still gives back what it holds; otherwise the
  // counters would stay short by that amount.
  releaseHeld();
  if (g_flow.get() == this) g_flow.reset();
}

BadgesScreen* BadgeClaimFlow::screen() const { return node().getComponent<BadgesScreen>(); }

// Lists the queued claims as the row's id, a colon and the level, in playing order. The list is
// emptied when the last claim ends, not claim by claim.
std::vector<std::string> BadgeClaimFlow::pending() const {
  std::vector<std::string> out;
  for (const Entry& e : _rowsToClaim)
    if (BadgeRow* r = e.row.get()) out.push_back(r->Id() + ":" + std::to_string(e.record.level));
  return out;
}

// Takes one batch at a time: while claims are running a new batch is refused whole and logged. A
// batch with no valid record still runs through claimAll, which refreshes the rows and handles the
// overall level-up.
void BadgeClaimFlow::ShowClaim(std::vector<BadgeRewardData> levelUpDatas) {
  if (claiming_) {
    Log::error("badge claim: a claim is running; {} more records are not claimed now", levelUpDatas.size());
    return;
  }
  BadgesScreen* s = screen();
  if (!s) {
    Log::error("badge claim: no badges screen");
    return;
  }
  // 1. The overall level-up waits for the end.
  std::optional<BadgeRewardData> overall;
  std::vector<BadgeRewardData> records;
  for (BadgeRewardData& r : levelUpDatas) {
    if (r.overall()) {
      // The first overall record is kept and any further one is passed over without a message.
      if (!overall) overall = std::move(r);
      continue;
    }
    records.push_back(std::move(r));
  }
  // 2. Checked whole before anything changes: one row per badge, a level reached 1 to 5, each level
  // of a badge claimed once.
  _rowsToClaim.clear();
  std::set<std::pair<std::string, int>> seen;
  for (BadgeRewardData& r : records) {
    // Counts the matches instead of stopping at the first, so that a badge without a row and a
    // badge with two rows are both caught and the log can tell which it was.
    int matches = 0;
    BadgeRow* row = nullptr;
    for (const auto& h : s->rows())
      if (BadgeRow* candidate = h.get(); candidate && candidate->Id() == r.bage) {
        ++matches;
        row = candidate;
      }
    if (matches != 1) {
      Log::error("badge claim: \"{}\" has {} rows; its record is dropped", r.bage, matches);
      continue;
    }
    if (r.level < 1 || r.level > BadgeRow::kLevels) {
      Log::error("badge claim: \"{}\" reached level {}, which cannot be claimed; its record is dropped", r.bage, r.level);
      continue;
    }
    // The key is badge and level together: levels 2 and 3 of one badge both pass, while a second
    // level 2 is dropped. Records dropped by the checks above do not enter the set.
    if (!seen.insert({r.bage, r.level}).second) {
      Log::error("badge claim: level {} of \"{}\" is named twice; the second record is dropped", r.level, r.bage);
      continue;
    }
    // The record is moved away here, so it must not be read after this line. The flag marks the
    // row as not yet set up for this level.
    _rowsToClaim.push_back({scene::Handle<BadgeRow>(row), std::move(r), false});
  }
  // Has to come before the setup below, which prepares the first entry it meets for each row;
  // after sorting, that is the row's lowest level.
  SortRewards();
  // 3. The levels reached, the pictures and the claim views (a second level of a badge is set up
  // when the first one's claim has ended).
  link::Account& account = link::Account::current();
  std::set<const BadgeRow*> prepared;
  int red = 0, yellow = 0, green = 0;
  for (Entry& e : _rowsToClaim) {
    BadgeRow* row = e.row.get();
    auto& known = account.badgeLevelsDictionary[e.record.bage];
    // Raises the known level but does not lower it: with 3 known, a record for level 2 leaves 3.
    known = std::max(known, e.record.level);
    red += rewardChips(e.record.reward, "red");
    yellow += rewardChips(e.record.reward, "yellow");
    // A row met before is already set up for its lower level, and setting it up again would
    // overwrite that claim. The chips are summed above this line, so the later level is still
    // counted in the hold.
    if (!prepared.insert(row).second) continue;
    row->AddBadge(e.record.level, e.record.bage);
    row->InitializeClaim(e.record);
    e.initialized = true;
  }
  if (overall) {
    red += rewardChips(overall->reward, "red");
    yellow += rewardChips(overall->reward, "yellow");
    green += rewardChips(overall->reward, "green");
  }
  // The server credited every level when it answered the check: held until each level's chips land,
  // while the balances are asked for again.
  if (services.hold) services.hold(red, green, yellow);
  // The flow's own account of what it has held. Each release subtracts from it, so the remainder
  // is known at any moment: 300 red held and 100 counted in leaves 200.
  heldRed_ += red;
  heldGreen_ += green;
  heldYellow_ += yellow;
  if (services.refreshBalances) services.refreshBalances();
  // Set before the task is started, because claimAll clears it at its end.
  claiming_ = true;
  startTask(claimAll(std::move(overall)));
}

// Orders the claims from the top of the list down and, within a row, from the lower level up. With
// rows A and B, the records B2, A3, A2 become A2, A3, B2. A row the screen does not list sorts
// last.
void BadgeClaimFlow::SortRewards() {
  BadgesScreen* s = screen();
  if (!s) return;
  auto indexOf = [s](const BadgeRow* row) {
    const auto& rows = s->rows();
    for (std::size_t i = 0; i < rows.size(); ++i)
      if (rows[i].get() == row) return static_cast<int>(i);
    return static_cast<int>(rows.size());
  };
  std::stable_sort(_rowsToClaim.begin(), _rowsToClaim.end(), [&indexOf](const Entry& a, const Entry& b) {
    const int ia = indexOf(a.row.get()), ib = indexOf(b.row.get());
    if (ia != ib) return ia < ib;
    return a.record.level < b.record.level;
  });
}

void BadgeClaimFlow::releaseHeld() {
  if (heldRed_ == 0 && heldGreen_ == 0 && heldYellow_ == 0) return;
  if (services.release) services.release(heldRed_, heldGreen_, heldYellow_, kLevelUpCount);
  // Zeroed after the release, so a call at the end of the claims followed by one from onDestroy
  // gives the chips back once.
  heldRed_ = heldGreen_ = heldYellow_ = 0;
}

Task BadgeClaimFlow::claimAll(std::optional<BadgeRewardData> badgesLevelUpData) {
  BadgesScreen* s = screen();
  scene::ScrollRect* scroll = s ? s->scroll() : nullptr;
  if (services.setInput) services.setInput(false);
  // The scroll setting is remembered and put back after the last claim, so a list that did not
  // scroll vertically before is not switched on.
  const bool vertical = scroll ? scroll->vertical : true;
  if (scroll) {
    scroll->stopMovement();
    scroll->vertical = false;
  }
  scene::Handle<BadgeClaimFlow> self(this);
  for (std::size_t i = 0; i < _rowsToClaim.size(); ++i) {
    // The row is fetched again from its handle on each round, since earlier claims may have taken
    // many seconds and the row may have gone. Its chips then stay in the held totals for the
    // release at the end.
    BadgeRow* row = _rowsToClaim[i].row.get();
    if (!row) continue;
    // True for a further level of a badge that has just been claimed. Its setup had to wait, as
    // the row has one claim view and the previous level was using it.
    if (!_rowsToClaim[i].initialized) {
      row->AddBadge(_rowsToClaim[i].record.level, _rowsToClaim[i].record.bage);
      row->InitializeClaim(_rowsToClaim[i].record);
      _rowsToClaim[i].initialized = true;
    }
    if (Claim* c = row->claimView())
      if (CurrentBadgeRewardInfo* cur = c->current()) {
        cur->countIn = [self](int red, int yellow) {
          BadgeClaimFlow* f = self.get();
          if (!f) return;
          // Counts in at most what is still held. If a level pays 150 red and 100 are left, 100
          // are released, so the totals cannot fall below 0 and no chip is counted in twice.
          red = std::min(red, f->heldRed_);
          yellow = std::min(yellow, f->heldYellow_);
          f->heldRed_ -= red;
          f->heldYellow_ -= yellow;
          if (f->services.release) f->services.release(red, 0, yellow, CurrentBadgeRewardInfo::kCountUp);
        };
        cur->counterPoint = services.counterPoint;
      }
    co_await FocusBadgeToClaim(row);
    // Looked up again because the scrolling above takes time, during which the row may be
    // destroyed.
    if (BadgeRow* r = _rowsToClaim[i].row.get()) {
      TaskHandle claim = r->startTask(r->claim());
      co_await claim;
    }
  }
  if (scroll) scroll->vertical = vertical;
  if (services.setInput) services.setInput(true);
  _rowsToClaim.clear();
  if (services.refreshRows) services.refreshRows();
  if (badgesLevelUpData) {
    Badges::instance().ReInitializeAllowed = true;
    Badges::instance().SetLevel(badgesLevelUpData->level);
    // Runs before the final releaseHeld, so the overall reward is counted in by its own amounts
    // and that call finds just the remainder.
    AddLevelUpRewards(*badgesLevelUpData);
  }
  // What is still held (a row that went before its chips flew) is counted in now.
  releaseHeld();
  claiming_ = false;
}

Task BadgeClaimFlow::FocusBadgeToClaim(BadgeRow* row) {
  BadgesScreen* s = screen();
  scene::Node* content = s ? s->content() : nullptr;
  scene::ScrollRect* scroll = s ? s->scroll() : nullptr;
  if (!s || !content || !row) co_return;
  // A screen just shown lays its list out in the next frame.
  scene::NodeHandle laidOut(content);
  // Waits up to 10 frames for the content to get a height. It then goes on even without one, in
  // which case the clamp further down is skipped.
  for (int i = 0; i < 10 && laidOut && laidOut->transform().rect().h <= 0.f; ++i) co_await NextFrame{};
  if (!laidOut) co_return;
  const auto& rows = s->rows();
  int index = 0;
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (rows[i].get() == row) index = static_cast<int>(i);
  // The row's top at the top of the list's view: its distance from the content's top as laid out
  // (a fixed step per row would drift a lower row out of view when the rows' spacing differs).
  const scene::Rect rowRect = row->node().transform().rect();
  // Takes the middle of the row's top edge through world space into the content's own coordinates,
  // which works however deeply the row is nested.
  const scene::Vec2 rowTop = content->transform().worldToLocal(row->node().transform().localToWorld({rowRect.x + rowRect.w * 0.5f, rowRect.y + rowRect.h}));
  const scene::Rect contentRect = content->transform().rect();
  // The distance from the content's top edge down to the row's. With the content's top at 0 and
  // the row's at -300 the target is 300. The first row goes to 0, whatever space lies above it.
  float target = index == 0 ? 0.f : (contentRect.y + contentRect.h) - rowTop.y;
  // The visible height of the list (its viewport, which lies inside the scroll area).
  float viewportHeight = scroll ? scroll->node().transform().rect().h : 0.f;
  if (const scene::Node* v = scroll ? scroll->viewport.get() : nullptr; v && v->transform().rect().h > 0.f)
    viewportHeight = viewportHeight > 0.f ? std::min(viewportHeight, v->transform().rect().h) : v->transform().rect().h;
  // Keeps the list within its scroll range. For a content height of 1000 and a view of 600 the
  // limit is 400, so a row at 700 ends up lower in the view instead of leaving a gap below the
  // list. Content shorter than the view stays at 0.
  if (const float h = content->transform().rect().h; h > 0.f) target = std::clamp(target, 0.f, std::max(0.f, h - viewportHeight));
  scene::Handle<scene::ScrollRect> sh(scroll);
  scene::NodeHandle ch(content);
  // Moves the content directly instead of going through the scroll component, and reports the
  // normalised scroll position on every step for listeners that follow the list. Both lambdas hold
  // handles, so they cope with the screen closing during the scroll.
  co_await tween::to<float>(
      content->lifetimeToken(), [ch] { return ch ? ch->transform().anchoredPosition().y : 0.f; },
      [ch, sh](float y) {
        scene::Node* c = ch.get();
        if (!c) return;
        c->transform().setAnchoredPosition({c->transform().anchoredPosition().x, y});
        if (scene::ScrollRect* sr = sh.get()) Badges::instance().OnFocusBadgeToClaim.raise(sr->normalizedPosition().y);
      },
      target, kFocusSeconds);
}

// Counts in the overall level-up's chips, limited to what is still held. The totals are reduced
// before the release, so the releaseHeld that follows does not pay the same chips again.
void BadgeClaimFlow::AddLevelUpRewards(const BadgeRewardData& data) {
  int red = std::min(rewardChips(data.reward, "red"), heldRed_);
  int yellow = std::min(rewardChips(data.reward, "yellow"), heldYellow_);
  int green = std::min(rewardChips(data.reward, "green"), heldGreen_);
  heldRed_ -= red;
  heldYellow_ -= yellow;
  heldGreen_ -= green;
  if (services.release) services.release(red, green, yellow, kLevelUpCount);
}

void registerBadgeClaim(scene::ComponentRegistry& registry) {
  registry.add<Claim>("Claim");
  registry.add<CurrentBadgeRewardInfo>("CurrentBadgeRewardInfo");
  registry.add<NextBadgeRewardInfo>("NextBadgeRewardInfo");
  registry.add<BadgeClaimFlow>("BadgeClaimFlow");
}

}  // namespace tess::rewards
