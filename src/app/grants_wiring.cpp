// Chips the server grants outside a purchase, in the session: the add-resources popups made in the
// lobby beneath its top bar (so the counters the chips fly to stay in view), the popup hub's
// resource lists handed to them with the VIP packs' bonuses, and a grant fetched after event 36
// (held on the counters, the balances asked for again, counted in as the chips land).
#include "app/session_wiring.h"
#include "link/account.h"
#include "platform/core/log.h"
#include "platform/scene/node.h"
#include "platform/scene/selectable.h"
#include "platform/scene/template_library.h"
#include "rewards/add_resources.h"
#include "rewards/chip_decorations.h"
#include "shell/chip_counter.h"
#include "shell/lobby.h"
#include "shell/popups.h"

namespace tess::app {
namespace {

using ChipType = rewards::MenuAddResourcesManager::ChipType;

shell::ChipCounter* walletCounter(ChipType type) {
  shell::MenuManager* m = shell::MenuManager::Instance();
  if (!m) return nullptr;
  switch (type) {
    case ChipType::Red: return &m->redCounter();
    case ChipType::Green: return &m->greenCounter();
    case ChipType::Yellow: return &m->yellowCounter();
  }
  return nullptr;
}

std::optional<scene::Vec3> walletPoint(ChipType type) {
  shell::MenuManager* m = shell::MenuManager::Instance();
  if (!m) return std::nullopt;
  const scene::Text* text = nullptr;
  switch (type) {
    case ChipType::Red: text = m->redChipsText.get(); break;
    case ChipType::Green: text = m->greenChipsText.get(); break;
    case ChipType::Yellow: text = m->yellowChipsText.get(); break;
  }
  // A counter that is not on screen: the manager's own point.
  if (!text || !text->node().activeInHierarchy()) return std::nullopt;
  return text->node().transform().worldPosition();
}

}  // namespace

void SessionWiring::bindAddResources(shell::MenuManager& lobby) {
  if (!rewards::MenuAddResourcesManager::instance()) {
    scene::Node* top = lobby.upperPanelCanvas.get();
    scene::Node* parent = top ? top->parent() : nullptr;
    scene::World* world = parent ? parent->world() : nullptr;
    scene::Node* made = world ? scene::instantiate(*world, "views/AddResources", parent) : nullptr;
    if (!made) {
      Log::error("add-resources: the popups' layer cannot be made");
      return;
    }
    // Beneath the top bar: its counters stay bright over the popup's dimming.
    made->setSiblingIndex(top->siblingIndex());
  }
  if (rewards::MenuAddResourcesManager* m = rewards::MenuAddResourcesManager::instance()) {
    m->counter = walletCounter;
    m->collectPoint = walletPoint;
  }
  // The red chip of the top bar bounces once a minute.
  scene::Node* redChip = lobby.redChipsText ? lobby.redChipsText->node().parent() : nullptr;
  redChip = redChip ? redChip->findChild("Chip") : nullptr;
  if (redChip && !redChip->getComponent<rewards::RedChipBounce>()) redChip->addComponent<rewards::RedChipBounce>();
  bindVipGold(lobby);
}

// A VIP pack bought in the store: its gold bonus bursts from the pack's button and flies to the gold
// counter once the server has credited the purchase.
void SessionWiring::bindVipGold(shell::MenuManager& lobby) {
  scene::Node* screen = lobby.buyChipsRect.get();
  scene::Node* card = screen ? screen->findChild("Card") : nullptr;
  scene::Node* store = card ? card->findChild("BuyChipsStore") : nullptr;
  if (!store || store->findChild("GoldChips")) return;
  scene::World* world = store->world();
  scene::Node* made = world ? scene::instantiate(*world, "views/GoldChips", store) : nullptr;
  auto* gold = made ? made->getComponent<rewards::GoldChipAnimation>() : nullptr;
  if (!gold) {
    Log::error("store: the gold chips of a VIP pack cannot be made");
    return;
  }
  gold->startPoint = [this] { return vipPressedAt_; };
  gold->collectPoint = [] { return walletPoint(ChipType::Yellow); };
  vipGoldSubs_.clear();
  for (int i = 0; i < 3; ++i) {
    scene::Node* buy = store->find("Content/VIP/Period" + std::to_string(i) + "/Buy");
    scene::Button* button = buy ? buy->getComponent<scene::Button>() : nullptr;
    if (!button) continue;
    scene::NodeHandle at(buy);
    vipGoldSubs_ += button->onClick.subscribe([this, at, i] {
      if (scene::Node* n = at.get()) vipPressedAt_ = n->transform().worldPosition();
      vipPressedGold_ = 0;
      if (const shell::VipPack* pack = shell::MenuManager::GetVipPackById(i + 1))
        if (const auto it = pack->bonus.find("yellow"); it != pack->bonus.end()) vipPressedGold_ = std::max(0, it->second);
    });
  }
  vipGoldSubs_ += link_.hub().onBuyChips.subscribe([this](int, int, int, bool fromVip) {
    if (!fromVip || vipPressedGold_ <= 0) return;
    rewards::GoldChipAnimation::ShowChips(vipPressedGold_);
    vipPressedGold_ = 0;
  });
}

void SessionWiring::bindGrants(shell::PopUps& popups) {
  auto& s = popups.services;
  s.addResources = [](shell::ChipAmounts chips, bool inBalance) {
    rewards::MenuAddResourcesManager* m = rewards::MenuAddResourcesManager::instance();
    if (!m) {
      Log::warning("add-resources: no popup layer; the counters show the server's balances");
      return;
    }
    m->AddPopup(chips.red, chips.green, chips.yellow,
                inBalance ? rewards::MenuAddResourcesManager::Credit::InBalance : rewards::MenuAddResourcesManager::Credit::Pending);
  };
  s.vipPackBonus = [](int id) -> std::optional<shell::ChipAmounts> {
    const shell::VipPack* pack = shell::MenuManager::GetVipPackById(id);
    if (!pack) return std::nullopt;
    auto amount = [pack](const char* colour) {
      const auto it = pack->bonus.find(colour);
      return it == pack->bonus.end() ? 0 : std::max(0, it->second);
    };
    return shell::ChipAmounts{amount("red"), amount("green"), amount("yellow")};
  };
}

void SessionWiring::showGrants(const nlohmann::json& notifications) {
  // Each usable grant opens its popup, which holds its chips on the counters; then the balances the
  // server credited are asked for, and each popup counts them in as its chips land.
  Log::info("charge: {} notifications", notifications.size());
  shell::PopUps::AddResources(notifications);
  requests_->post_refreshBalances({});
}

}  // namespace tess::app
