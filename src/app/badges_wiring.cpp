// The badges in the session: the badges screen's list made in the lobby's badges card, the badge
// popups made over the popup layer, the profile panel's strip, and the badge-reward answers
// handed to the popups (kept until the popups exist).
#include "app/session_wiring.h"
#include "app/team_wiring.h"
#include "platform/core/log.h"
#include "platform/scene/node.h"
#include "platform/scene/template_library.h"
#include "rewards/badge_popup.h"
#include "rewards/badge_view.h"
#include "rewards/badges.h"
#include "rewards/badges_screen.h"
#include "shell/lobby.h"
#include "shell/user_info_panel.h"
#include "teams/team_game.h"

namespace tess::app {
namespace {

// Until the rows are built, the configured ids decide; once there is at least one row, only the
// rows do, so an id that is configured but has no row is then unknown.
bool knownBadge(const std::string& id) {
  const auto& rows = rewards::Badges::instance().rows();
  if (rows.empty()) {
    const auto& ids = rewards::BadgeConfig::badgeIds();
    return std::find(ids.begin(), ids.end(), id) != ids.end();
  }
  return std::any_of(rows.begin(), rows.end(), [&id](const rewards::BadgeRowData& r) { return r.bage == id; });
}

}  // namespace

// May run again for another lobby: the list and the popups are made only where absent, while the
// handlers are assigned anew each time.
void SessionWiring::bindBadges(shell::MenuManager& lobby) {
  scene::Node* page = lobby.badgesRect.get();
  scene::Node* card = page ? page->findChild("Card") : nullptr;
  scene::World* world = card ? card->world() : nullptr;
  if (card && !card->findChild("BadgesList")) {
    scene::Node* list = world ? scene::instantiate(*world, "views/BadgesList", card) : nullptr;
    if (!list) Log::error("badges: the badges screen's list cannot be made");
    // The back button stays above the list.
    if (scene::Node* back = card->findChild("Back")) back->setAsLastSibling();
  }
  // The popup layer is outside the lobby's own node, so the search climbs to the topmost parent
  // and goes down from there by path.
  if (!rewards::BadgePopupManager::instance()) {
    scene::Node* root = &lobby.node();
    while (root->parent()) root = root->parent();
    scene::Node* layer = root->find("PopupCanvas/PopupsLayer");
    scene::World* popupWorld = layer ? layer->world() : nullptr;
    if (!popupWorld || !scene::instantiate(*popupWorld, "views/BadgePopups", layer))
      Log::error("badges: the badge popups cannot be made");
  }
  // Asked for again because the instance may have come into being just above; it is still null if
  // the popups could not be made.
  if (rewards::BadgePopupManager* m = rewards::BadgePopupManager::instance()) {
    m->knownBadge = knownBadge;
    m->switchScreen = [](const std::string& name) { shell::MenuManager::StaticSwitchMenuElement(name); };
    // The flag is raised before the request goes out, so it is already set when the reply is
    // handled.
    m->refresh = [this](bool overall) {
      if (overall) rewards::Badges::instance().ReInitializeAllowed = true;
      requests_->post_getUserBadges();
    };
  }
  // Must come before the kept rewards are handed over: without a claim handler showBadgeRewards
  // would only store them again.
  bindClaims();
  if (pendingBadgeRewards_) {
    // Moved out and the slot emptied first, so that anything showBadgeRewards stores during the
    // call is not wiped afterwards.
    nlohmann::json claims = std::move(*pendingBadgeRewards_);
    pendingBadgeRewards_.reset();
    showBadgeRewards(claims);
  }
}

// Popups alone are not enough: the records also wait while the claim handler is unset, and
// bindBadges later passes them back through here.
void SessionWiring::showBadgeRewards(const nlohmann::json& claims) {
  rewards::BadgePopupManager* m = rewards::BadgePopupManager::instance();
  if (!m || !m->claim) {
    Log::info("badges: {} badge records wait for the lobby", claims.is_array() ? claims.size() : 0);
    pendingBadgeRewards_ = claims;
    return;
  }
  m->ParseRewards(claims);
}

// The strip's press handler holds a handle, not a reference, so a press after the panel is gone
// does nothing.
void SessionWiring::bindBadgeStrip(shell::UserInfoPanel& profile) {
  scene::Handle<shell::UserInfoPanel> panel(&profile);
  profile.services.showBadges = [panel](scene::Node& strip, const std::map<std::string, std::int32_t>& levels) {
    rewards::SetUserInfoBadges(strip, levels, [panel](const std::string& id) {
      if (shell::UserInfoPanel* p = panel.get()) p->OnBadgePressed(id);
    });
  };
  profile.services.focusBadge = [](const std::string& id) {
    if (rewards::BadgesScreen* screen = rewards::BadgesScreen::instance()) screen->SetFocusedRow(id);
  };
  profile.services.teamsScreenOpen = [this] { return teams_->game().IsOpened(); };
}

}  // namespace tess::app
