/*
 * Plays chip grants as popups: a manager makes a popup, holds the granted amounts on the wallet
 * counters, and the popup runs timed sequences that open a chest, scatter its chips, fly them to
 * the counters and then destroy the popup. Control passes from AddPopup through SetReward and Show
 * to the button press, which starts Collect and its sequence. The held amounts are the state
 * shared with the counters: the popup zeroes its record of a hold as it hands it back, so the
 * closing sequence and the destruction can both ask for a release without doubling it. Two colour
 * orders are in use, the popup's (red, green, yellow) and the ChipType values (red, yellow,
 * green), and typeOf converts between them.
 */
#include "rewards/add_resources.h"

#include <algorithm>
#include <memory>

#include "link/account.h"
#include "platform/core/log.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/graphic.h"
#include "platform/scene/node.h"
#include "platform/scene/particle_emitter.h"
#include "platform/scene/template_library.h"
#include "platform/tween/tween.h"
#include "rewards/chip_flight.h"
#include "shell/chip_counter.h"
#include "shell/node_tweens.h"

namespace tess::rewards {
namespace {

using shell::moveLocal;
using shell::moveWorld;
using shell::fadeTo;

// The manager behind instance(), set in onCreated. The popups reach it through this handle, so
// they test it for null before using it.
scene::Handle<MenuAddResourcesManager> g_manager;

// Colour index of the popup (red, green, yellow) and its name in the template.
constexpr const char* kColourNames[] = {"Red", "Green", "Yellow"};

// Looks up a node and logs a miss without stopping. Callers store the null result in a handle, and
// the later steps test that handle, so an incomplete template loses a part of the show rather than
// the whole popup.
scene::Node* need(scene::Node& root, std::string_view path) {
  scene::Node* n = root.find(path);
  if (!n) Log::error("add-resources popup: the template has no node \"{}\" under \"{}\"", path, root.name());
  return n;
}

// Logs a missing component separately from a missing node: need() has reported the node already,
// so a miss gives one message, not two.
template <class C>
scene::Handle<C> needComponent(scene::Node& root, std::string_view path) {
  scene::Node* n = need(root, path);
  C* c = n ? n->getComponent<C>() : nullptr;
  if (n && !c) Log::error("add-resources popup: \"{}\" lacks its component", path);
  return scene::Handle<C>(c);
}

// Reads the account's current balance for a hold made with Credit::InBalance. Any value other than
// Red or Green reads the yellow balance.
std::int32_t balanceOf(MenuAddResourcesManager::ChipType type) {
  const link::Account& a = link::Account::current();
  switch (type) {
    case MenuAddResourcesManager::ChipType::Red: return a.red;
    case MenuAddResourcesManager::ChipType::Green: return a.green;
    default: return a.yellow;
  }
}

}  // namespace

// ---- manager ------------------------------------------------------------------------------------

MenuAddResourcesManager* MenuAddResourcesManager::instance() { return g_manager.get(); }

void MenuAddResourcesManager::onCreated() {
  g_manager = scene::Handle<MenuAddResourcesManager>(this);
  // The order follows the ChipType values (Red 0, Yellow 1, Green 2), because collectPointFor
  // indexes this array with the enum. Putting green second, as the popup's arrays do, would send
  // green chips to the yellow point.
  ownPoints_[0] = node().find("RedCollect");
  ownPoints_[1] = node().find("YellowCollect");
  ownPoints_[2] = node().find("GreenCollect");
}

void MenuAddResourcesManager::onDestroy() {
  // Clears the handle only if it still names this manager, so the end of an older manager does not
  // unset a newer one.
  if (g_manager.get() == this) g_manager.reset();
}

shell::ChipCounter* MenuAddResourcesManager::counterOf(ChipType type) const { return counter ? counter(type) : nullptr; }

// Tries three places in turn: the collectPoint callback, the manager's own point for the colour,
// then the manager's node. A callback that returns nothing falls through to the next place, so
// there is a position to fly to in every case.
scene::Vec3 MenuAddResourcesManager::collectPointFor(ChipType type) const {
  if (collectPoint)
    if (auto p = collectPoint(type)) return *p;
  const scene::Node* n = ownPoints_[static_cast<std::size_t>(type)].get();
  return n ? n->transform().worldPosition() : node().transform().worldPosition();
}

// Returns null if the popup cannot be made. That check comes before any hold is taken, so a
// failure leaves no amount stuck on a counter. Negative amounts become 0, and a popup whose
// amounts are all 0 is still made and shown.
MenuAddResourcesPopup* MenuAddResourcesManager::AddPopup(int redAmount, int greenAmount, int yellowAmount, Credit credit) {
  redAmount = std::max(0, redAmount);
  greenAmount = std::max(0, greenAmount);
  yellowAmount = std::max(0, yellowAmount);
  scene::World* world = node().world();
  scene::Node* made = world ? scene::instantiate(*world, kPopupTemplate, &node()) : nullptr;
  MenuAddResourcesPopup* popup = made ? made->getComponent<MenuAddResourcesPopup>() : nullptr;
  if (!popup) {
    Log::error("add-resources: the popup cannot be made; the counters show the server's balances");
    if (made) made->destroy();
    return nullptr;
  }
  // Held from now until the chips land: a refresh that brings the credited balance meanwhile shows
  // the balance without them.
  std::array<bool, 3> held{false, false, false};
  // Listed in the popup's colour order, since held[c] is read by SetReward with the same index.
  // Each amount carries its ChipType, which is what the counters are looked up by.
  const std::array<std::pair<int, ChipType>, 3> colours{
      std::pair{redAmount, ChipType::Red}, std::pair{greenAmount, ChipType::Green}, std::pair{yellowAmount, ChipType::Yellow}};
  for (std::size_t c = 0; c < 3; ++c) {
    const auto [amount, type] = colours[c];
    shell::ChipCounter* k = counterOf(type);
    // A colour without an amount or a counter stays false in held, so the popup will not later
    // release something that was not held.
    if (amount <= 0 || !k) continue;
    // With InBalance the counter is also told the balance that already contains the amount. For a
    // balance of 800 and a grant of 300 it shows 500 until the chips fly.
    if (credit == Credit::InBalance) {
      k->holdCredited(amount, balanceOf(type));
    } else {
      k->hold(amount);
    }
    held[c] = true;
  }
  // The amounts must be set before Show and after the popup's onCreated, whose ResetValues puts
  // them back to 0.
  popup->SetReward(redAmount, greenAmount, yellowAmount, held);
  // The first sibling is drawn beneath the others, so a popup made earlier stays on top and is
  // tapped first.
  made->setAsFirstSibling();
  popup->Show();
  return popup;
}

void MenuAddResourcesManager::SetRedText(int amount) {
  if (shell::ChipCounter* k = counterOf(ChipType::Red)) k->show(amount);
}
void MenuAddResourcesManager::SetGreenText(int amount) {
  if (shell::ChipCounter* k = counterOf(ChipType::Green)) k->show(amount);
}
void MenuAddResourcesManager::SetYellowText(int amount) {
  if (shell::ChipCounter* k = counterOf(ChipType::Yellow)) k->show(amount);
}

// A value outside the enum, which a cast can produce, is logged and ends the task at once. With a
// valid colour but no counter the task still waits the full duration, so a caller's timing does
// not depend on the lobby being there.
Task MenuAddResourcesManager::CountUpChips(int startValue, int endValue, float duration, ChipType chipType) {
  if (chipType != ChipType::Red && chipType != ChipType::Yellow && chipType != ChipType::Green) {
    Log::error("Invalid chip type provided");
    co_return;
  }
  // The counter's own tween moves its shown value (through its holds); nothing else writes the text.
  if (shell::ChipCounter* k = counterOf(chipType)) k->countFrom(startValue, endValue, duration, tween::kDefaultEase);
  co_await WaitSeconds(duration);
}

// Pairs with Release: the caller must give back the same amounts it held. Amounts of 0 or less are
// skipped in both, as are colours without a counter.
void MenuAddResourcesManager::Hold(int red, int green, int yellow) {
  for (auto [amount, type] : {std::pair{red, ChipType::Red}, std::pair{green, ChipType::Green}, std::pair{yellow, ChipType::Yellow}})
    if (shell::ChipCounter* k = counterOf(type); k && amount > 0) k->hold(amount);
}

void MenuAddResourcesManager::Release(int red, int green, int yellow, float seconds) {
  for (auto [amount, type] : {std::pair{red, ChipType::Red}, std::pair{green, ChipType::Green}, std::pair{yellow, ChipType::Yellow}})
    if (shell::ChipCounter* k = counterOf(type); k && amount > 0) k->release(amount, 0.f, std::nullopt, seconds);
}

std::vector<MenuAddResourcesPopup*> MenuAddResourcesManager::popups() const {
  std::vector<MenuAddResourcesPopup*> out;
  // Goes through the node's direct children, where AddPopup puts the popups. One that is being
  // destroyed is left out, although it may still be among the children.
  for (scene::Node* c : node().children())
    if (auto* p = c->getComponent<MenuAddResourcesPopup>(); p && !c->destroying()) out.push_back(p);
  return out;
}

// ---- popup --------------------------------------------------------------------------------------

void MenuAddResourcesPopup::onCreated() {
  scene::Node& root = node();
  backgroundRawImage = needComponent<scene::Image>(root, "Background");
  chestPanelRect = need(root, "ChestPanel");
  ribbonRect = need(root, "ChestPanel/Ribbon");
  chestBodyRect = need(root, "ChestPanel/Chest/Picture");
  chestAnimation = needComponent<scene::AnimationPlayer>(root, "ChestPanel/Chest");
  chestHitZoneRect = need(root, "ChestPanel/HitZone");
  getRewardButton = needComponent<scene::Button>(root, "ChestPanel/HitZone");
  starParticleSystem = needComponent<scene::ParticleEmitter>(root, "ChestPanel/Stars");
  chestParticleSystem = needComponent<scene::ParticleEmitter>(root, "ChestPanel/ChestBurst");
  auto path = [](std::size_t colour, const char* what) {
    std::string p = "ChestPanel/";
    p.append(kColourNames[colour]).append(what);
    return p;
  };
  for (std::size_t c = 0; c < 3; ++c) {
    amountTexts_[c] = needComponent<scene::Text>(root, path(c, "Amount"));
    // Fills chips_ and initial_ side by side, so index j names the same chip in both. The laid-out
    // position has to be read here, before a flight moves the chip, because ResetValues puts the
    // chip back to it.
    if (scene::Node* list = need(root, path(c, "Chips")))
      for (scene::Node* chip : list->children()) {
        chips_[c].emplace_back(chip);
        const scene::Vec2 p = chip->transform().anchoredPosition();
        initial_[c].push_back({p.x, p.y, 0.f});
      }
    if (scene::Node* list = need(root, path(c, "Spots")))
      for (scene::Node* spot : list->children()) spots_[c].emplace_back(spot);
  }
  // The click handler captures a handle rather than this, so a press that arrives after the popup
  // has gone finds null and does nothing.
  scene::Handle<MenuAddResourcesPopup> self(this);
  if (scene::Button* b = getRewardButton.get())
    clicks_ += b->onClick.subscribe([self] {
      if (auto* p = self.get()) p->Collect();
    });
  ResetValues();
}

void MenuAddResourcesPopup::onDestroy() {
  // Covers a popup destroyed before its chips flew: what it still holds goes back to the counters.
  // After a normal close the held amounts are 0 and this does nothing.
  releaseAll();
  clicks_.clear();
}

scene::Node* MenuAddResourcesPopup::chip(int colour, int index) const {
  const auto& list = chips_[static_cast<std::size_t>(colour)];
  return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(index)].get() : nullptr;
}

scene::Vec3 MenuAddResourcesPopup::initialPosition(int colour, int index) const {
  const auto& list = initial_[static_cast<std::size_t>(colour)];
  return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(index)] : scene::Vec3{};
}

std::string MenuAddResourcesPopup::amountText(int colour) const {
  const scene::Text* t = amountTexts_[static_cast<std::size_t>(colour)].get();
  return t && t->node().activeSelf() ? t->text() : std::string();
}

// Converts the popup's colour index to a ChipType. A plain cast would swap two colours: index 1 is
// green here, while the enum value 1 is Yellow.
MenuAddResourcesManager::ChipType MenuAddResourcesPopup::typeOf(int colour) const {
  switch (colour) {
    case 0: return MenuAddResourcesManager::ChipType::Red;
    case 1: return MenuAddResourcesManager::ChipType::Green;
    default: return MenuAddResourcesManager::ChipType::Yellow;
  }
}

// Puts the popup into its state before opening: transparent background, panel, ribbon and hit zone
// scaled to 0, texts and chips inactive. It also clears the amounts, so it must not run between
// SetReward and the collect.
void MenuAddResourcesPopup::ResetValues() {
  if (scene::Image* b = backgroundRawImage.get()) b->setColor({0.f, 0.f, 0.f, 0.f});
  for (const scene::NodeHandle& h : {chestPanelRect, ribbonRect, chestHitZoneRect})
    if (scene::Node* n = h.get()) n->transform().setLocalScale({0.f, 0.f, 1.f});
  if (scene::Node* n = chestPanelRect.get()) n->transform().setLocalEulerAngles({0.f, 0.f, 0.f});
  if (scene::Node* n = chestBodyRect.get()) n->transform().setLocalPosition({0.f, 0.f, 0.f});
  amounts_ = {0, 0, 0};
  for (std::size_t c = 0; c < 3; ++c) {
    if (scene::Text* t = amountTexts_[c].get()) {
      t->node().setActive(false);
      t->node().transform().setAnchoredPosition({0.f, 0.f});
    }
    for (std::size_t j = 0; j < chips_[c].size(); ++j) {
      scene::Node* chip = chips_[c][j].get();
      if (!chip) continue;
      // Stops a tween that may still be moving or fading the chip. Left running, it would
      // overwrite the position and colour set below on its next step.
      tween::killTarget(chip->lifetimeToken());
      if (auto* g = chip->getComponent<scene::Graphic>()) g->setColor(render::Color::white());
      chip->transform().setAnchoredPosition({initial_[c][j].x, initial_[c][j].y});
      chip->setActive(false);
    }
  }
  if (scene::Button* b = getRewardButton.get()) b->setInteractable(true);
}

void MenuAddResourcesPopup::SetReward(int redAmount, int greenAmount, int yellowAmount, std::array<bool, 3> held) {
  amounts_ = {redAmount, greenAmount, yellowAmount};
  for (std::size_t c = 0; c < 3; ++c) {
    // Records what this popup must give back, which can be less than what it shows. Amounts 100,
    // 50, 5 with held true, false, true are recorded as 100, 0, 5, while all three texts are still
    // written.
    held_[c] = held[c] ? amounts_[c] : 0;
    if (amounts_[c] > 0)
      if (scene::Text* t = amountTexts_[c].get()) {
        std::string text = "+";
        text.append(std::to_string(amounts_[c]));
        t->setText(text);
      }
  }
}

void MenuAddResourcesPopup::Show() {
  // A second Show replaces the opening under way, so two sequences do not drive the same nodes.
  stopTask(opening_);
  opening_ = startTask(openingSequence());
}

void MenuAddResourcesPopup::Hide() { startTask(closingSequence()); }

Task MenuAddResourcesPopup::openingSequence() {
  scene::Handle<MenuAddResourcesPopup> self(this);
  if (scene::Image* b = backgroundRawImage.get()) fadeTo(b, kBackgroundAlpha, kOpenSeconds).setEase(tween::Ease::InExpo);
  if (scene::Node* panel = chestPanelRect.get()) {
    // The hit zone is a child of the panel, so at full local scale it still grows with the panel,
    // and the button can be pressed before the opening has finished.
    if (scene::Node* hit = chestHitZoneRect.get()) hit->transform().setLocalScale({1.f, 1.f, 1.f});
    shell::scaleTo(panel, {kPanelScale, kPanelScale, 1.f}, kOpenSeconds).setEase(tween::Ease::InExpo);
    // A turn of 360 degrees ends in the upright look, and the stars play when it completes. The
    // callback goes through a handle because the popup may be gone by then.
    shell::rotateZTo(panel, 360.f, kOpenSeconds).setEase(tween::Ease::InExpo).onComplete([self] {
      if (auto* p = self.get())
        if (auto* s = p->starParticleSystem.get()) s->play();
    });
  }
  co_await WaitSeconds(kRibbonDelay);
  if (scene::Node* r = ribbonRect.get()) {
    r->transform().setLocalScale({0.f, 1.f, 1.f});
    shell::scaleTo(r, {1.f, 1.f, 1.f}, 0.5f).setEase(tween::Ease::OutBack);
  }
  co_await WaitSeconds(kChestDelay);
  if (auto* a = chestAnimation.get()) a->play("chest_start");
  co_await WaitSeconds(kShakeDelay);
  if (auto* a = chestAnimation.get()) a->play("chest_shake");
}

void MenuAddResourcesPopup::Collect() {
  // Lets one press through. The flag is set before anything else happens, so a second press in the
  // same step cannot start a second sequence, which the button's disabled state alone might not
  // prevent.
  if (collecting_) return;
  collecting_ = true;
  stopTask(opening_);
  // The opening may be cut short: the panel takes its opened look at once.
  if (scene::Node* panel = chestPanelRect.get()) {
    // The tweens are stopped before the final values are set; the other way round, a live tween
    // would pull the panel back to its half-open state. The ribbon and the background below follow
    // the same order.
    tween::killTarget(panel->lifetimeToken());
    panel->transform().setLocalScale({kPanelScale, kPanelScale, 1.f});
    panel->transform().setLocalEulerAngles({0.f, 0.f, 0.f});
  }
  if (scene::Node* r = ribbonRect.get()) {
    tween::killTarget(r->lifetimeToken());
    r->transform().setLocalScale({1.f, 1.f, 1.f});
  }
  if (scene::Image* b = backgroundRawImage.get()) {
    tween::killTarget(b->node().lifetimeToken());
    b->setColor({0.f, 0.f, 0.f, kBackgroundAlpha});
  }
  if (scene::Button* b = getRewardButton.get()) b->setInteractable(false);
  sequence_ = startTask(collectSequence());
}

Task MenuAddResourcesPopup::collectSequence() {
  if (auto* a = chestAnimation.get()) {
    a->stop();
    a->play("chest_blow");
  }
  co_await WaitSeconds(1.25);
  if (auto* s = chestParticleSystem.get()) s->play();
  MenuAddResourcesManager* manager = MenuAddResourcesManager::instance();
  std::mt19937 fallback{std::random_device{}()};
  // Uses the manager's generator when one is set, which makes the scatter repeatable for a given
  // seed. Otherwise a freshly seeded local one serves this sequence.
  std::mt19937& random = manager && manager->random ? *manager->random : fallback;
  std::uniform_real_distribution<float> spread(ChipFlight::kSpreadMin, ChipFlight::kSpreadMax);
  for (std::size_t c = 0; c < 3; ++c) {
    if (amounts_[c] <= 0) continue;
    for (std::size_t j = 0; j < chips_[c].size(); ++j) {
      scene::Node* chip = chips_[c][j].get();
      if (!chip) continue;
      chip->setActive(true);
      const auto& spots = spots_[c];
      // Chips beyond the number of spots share the last one: with 3 spots, chips 2, 3 and 4 all go
      // to spot 2. Without spots the chip becomes visible but stays where it is.
      scene::Node* spot = spots.empty() ? nullptr : spots[std::min(j, spots.size() - 1)].get();
      if (spot) moveLocal(chip, spot->transform().localPosition(), spread(random)).setEase(tween::Ease::OutExpo);
    }
    if (scene::Text* t = amountTexts_[c].get()) {
      t->node().setActive(true);
      shell::moveAnchoredY(&t->node(), kTextRise[c], 0.8f).setEase(tween::Ease::OutQuart);
    }
  }
  co_await WaitSeconds(ChipFlight::kSpreadWait);
  for (std::size_t c = 0; c < 3; ++c) {
    if (amounts_[c] <= 0) continue;
    // The counter counts in what this popup held while its chips fly there.
    release(static_cast<int>(c));
    sentOff_.push_back(static_cast<int>(c));
    const scene::Vec3 to = manager ? manager->collectPointFor(typeOf(static_cast<int>(c))) : scene::Vec3{};
    // Drawn once per colour, so the chips of one colour leave at an even pace. The wait inside the
    // loop also makes the next colour start after the last chip of this one has been sent.
    const float pause = std::uniform_real_distribution<float>(ChipFlight::kPauseMin, ChipFlight::kPauseMax)(random);
    for (const scene::NodeHandle& handle : chips_[c]) {
      scene::Node* chip = handle.get();
      if (!chip) continue;
      // Ends the scatter tween before the flight begins, or both would write the chip's position.
      // It must come before the two new tweens, as they run on the same chip.
      tween::killTarget(chip->lifetimeToken());
      moveWorld(chip, to, ChipFlight::kFlySeconds).setEase(tween::Ease::OutCubic);
      if (auto* g = chip->getComponent<scene::Graphic>()) fadeTo(g, 0.f, ChipFlight::kFadeSeconds).setDelay(ChipFlight::kFadeDelay);
      co_await WaitSeconds(pause);
    }
  }
  co_await closingSequence();
}

Task MenuAddResourcesPopup::closingSequence() {
  co_await WaitSeconds(1.0);
  if (scene::Image* b = backgroundRawImage.get()) fadeTo(b, 0.f, 0.3f).setEase(tween::Ease::InExpo);
  if (scene::Node* panel = chestPanelRect.get()) shell::scaleTo(panel, {0.f, 0.f, 1.f}, 0.3f).setEase(tween::Ease::InBack);
  // Gone once the fade has shown (a popup destroyed in the same step would never show its fade).
  co_await WaitSeconds(0.3);
  // Gives back what has not been released yet, as when Hide closes the popup without a collect.
  releaseAll();
  node().destroy();
}

void MenuAddResourcesPopup::release(int colour) {
  const std::size_t c = static_cast<std::size_t>(colour);
  const int amount = held_[c];
  // Zeroed before the counter is looked up, so a later releaseAll skips this colour.
  held_[c] = 0;
  MenuAddResourcesManager* manager = MenuAddResourcesManager::instance();
  shell::ChipCounter* k = manager ? manager->counterOf(typeOf(colour)) : nullptr;
  if (!k) return;
  // Released or not, the counter counts to the balance it was last given (the server's).
  k->release(amount, 0.f, std::nullopt, kCountSeconds);
}

void MenuAddResourcesPopup::releaseAll() {
  for (int c = 0; c < 3; ++c)
    if (held_[static_cast<std::size_t>(c)] > 0) release(c);
}

void registerAddResources(scene::ComponentRegistry& registry) {
  registry.add<MenuAddResourcesManager>("MenuAddResourcesManager");
  registry.add<MenuAddResourcesPopup>("MenuAddResourcesPopup");
}

}  // namespace tess::rewards
