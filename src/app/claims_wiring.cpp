// The badge popup's claim in the session: the claim flow on the badges screen, its chips held on
// the wallet counters (the server credited them with the check's answer) and the balances and rows
// asked for again; the top bar and the screen's back button take no touch while it runs.
#include "app/session_wiring.h"
#include "platform/core/log.h"
#include "platform/scene/node.h"
#include "platform/scene/selectable.h"
#include "rewards/add_resources.h"
#include "rewards/badge_claim.h"
#include "rewards/badge_popup.h"
#include "rewards/badges.h"
#include "rewards/badges_screen.h"
#include "shell/lobby.h"
#include "shell/upper_panel.h"

namespace tess::app {
namespace {

scene::Vec3 counterPoint(bool red) {
  shell::MenuManager* m = shell::MenuManager::Instance();
  const scene::Text* t = m ? (red ? m->redChipsText : m->yellowChipsText).get() : nullptr;
  return t ? t->node().transform().worldPosition() : scene::Vec3{};
}

void setClaimInput(bool enabled) {
  if (shell::UpperPanel* panel = shell::UpperPanel::instance()) panel->SetGraphicRaycasterEnabled(enabled);
  rewards::BadgesScreen* screen = rewards::BadgesScreen::instance();
  scene::Node* card = screen ? screen->node().parent() : nullptr;
  scene::Node* back = card ? card->findChild("Back") : nullptr;
  if (scene::Button* b = back ? back->getComponent<scene::Button>() : nullptr) b->setInteractable(enabled);
}

}  // namespace

void SessionWiring::bindClaims() {
  rewards::BadgePopupManager* m = rewards::BadgePopupManager::instance();
  if (!m) return;
  m->claim = [this](const std::vector<rewards::BadgeRewardData>& records) {
    rewards::BadgesScreen* screen = rewards::BadgesScreen::instance();
    rewards::BadgeClaimFlow* flow = rewards::BadgeClaimFlow::instance();
    if (screen && (!flow || &flow->node() != &screen->node())) flow = screen->node().addComponent<rewards::BadgeClaimFlow>();
    if (!flow) {
      // No screen to claim on: the rows and balances as the server has them.
      Log::error("badge claim: no badges screen; the rows and balances are refreshed");
      for (const rewards::BadgeRewardData& r : records)
        if (r.overall()) {
          rewards::Badges::instance().ReInitializeAllowed = true;
          rewards::Badges::instance().SetLevel(r.level);
        }
      requests_->post_getUserBadges();
      requests_->post_refreshBalances({});
      return;
    }
    auto& s = flow->services;
    s.hold = [](int red, int green, int yellow) {
      if (auto* chips = rewards::MenuAddResourcesManager::instance()) chips->Hold(red, green, yellow);
    };
    s.release = [](int red, int green, int yellow, float seconds) {
      if (auto* chips = rewards::MenuAddResourcesManager::instance()) chips->Release(red, green, yellow, seconds);
    };
    s.refreshBalances = [this] { requests_->post_refreshBalances({}); };
    s.refreshRows = [this] { requests_->post_getUserBadges(); };
    s.counterPoint = counterPoint;
    s.setInput = setClaimInput;
    flow->ShowClaim(records);
  };
}

}  // namespace tess::app
