/*
 * Connects the team widgets to the rest of the client. The constructor fills the service tables
 * through which the notifications, the search, the game table and the tournaments reach each
 * other, and adds a hook that runs at the end of each frame. That hook notices a new lobby or a
 * new team dashboard and builds the team widgets into it: notifications and profile block for the
 * lobby, invite button and popup for the dashboard. Callbacks into widgets go through handles or
 * Instance() lookups that are checked on each call, because widgets can go away while the
 * callbacks remain. The destructor stops the hook before it empties service tables.
 */
#include "app/team_members_wiring.h"

#include "app/server_link.h"
#include "app/team_wiring.h"
#include "economy/instant_purchase.h"
#include "link/account.h"
#include "link/server_client.h"
#include "platform/core/log.h"
#include "platform/scene/image.h"
#include "platform/scene/node.h"
#include "platform/scene/template_library.h"
#include "platform/scene/world.h"
#include "shell/lobby.h"
#include "shell/popups.h"
#include "shell/user_info_panel.h"
#include "table/game_menu_manager.h"
#include "teams/invite_ftue.h"
#include "teams/invite_member_popup.h"
#include "teams/team_notifications.h"
#include "teams/team_screens.h"
#include "teams/team_search.h"
#include "teams/user_info_team.h"
#include "tournaments/tournament_model.h"

namespace tess::app {

namespace {
// Climbs to the topmost node, from which the scene paths are searched. Null in gives null out, so
// a missing lobby needs no check by the caller.
scene::Node* rootOf(scene::Node* n) {
  while (n && n->parent()) n = n->parent();
  return n;
}

void toast(const std::string& text) { shell::PopUps::ShowToast(text); }

// Every step hands null on to the next, so the single check of popup covers a missing root, layer,
// world, template and component.
void showRedChips(scene::Node* root) {
  scene::Node* layer = root ? root->find("PopupCanvas/PopupsLayer") : nullptr;
  scene::World* world = layer ? layer->world() : nullptr;
  scene::Node* made = world ? scene::instantiate(*world, economy::InstantPurchasePopupRed::kTemplate, layer) : nullptr;
  auto* popup = made ? made->getComponent<economy::InstantPurchasePopupRed>() : nullptr;
  if (!popup) {
    Log::error("teams: the red-chips popup cannot be made");
    // The node may exist without the expected component; it is destroyed so that no half-made
    // popup stays on the layer.
    if (made) made->destroy();
    return;
  }
  popup->Initialize();
  popup->Show();
}
}  // namespace

// The service tables keep references to the team objects and to this one, so teams, the link and
// the engine must outlive the wiring.
TeamMembersWiring::TeamMembersWiring(Engine& engine, ServerLink& link, TeamWiring& teams,
                                     tournaments::Tournament& tournaments)
    : link_(link), teams_(teams) {
  auto& n = teams::teamNotificationsServices();
  n.requests = &teams.requests();
  n.updateTeamMembers = [&teams] { teams.game().UpdateTeamMembers(); };
  n.toast = toast;
  auto& s = teams::teamSearchServices();
  s.level = [] { return link::Account::current().level; };
  s.toast = toast;
  // The lobby is looked up when the popup is wanted, not now: lobby_ is filled later, by bindNew.
  s.showRedChipsPopup = [this] { showRedChips(rootOf(lobby_ ? &lobby_->node() : nullptr)); };

  // Page 1 after every welcome: nothing sent while the connection was down is lost.
  gateOpened_ = link.hub().onSetWaitingScreen.subscribe([](bool shown) {
    // The event fires for both showing and hiding; only hiding means that the connection is ready
    // for a fetch.
    if (shown) return;
    if (auto* b = teams::TeamNotifications::Instance()) b->Refetch();
  });

  // At a table the gift panel hides the button while it is open.
  auto& table = table::GameMenuManager::services();
  table.teamNotifications = [] {
    auto* b = teams::TeamNotifications::Instance();
    return b && b->NotificationsCount() > 0;
  };
  table.showTeamNotificationsButton = [](bool shown) {
    if (auto* b = teams::TeamNotifications::Instance()) shown ? b->ShowButton() : b->HideButton();
  };
  tournaments.services.hideTeamNotificationsButton = [] {
    if (auto* b = teams::TeamNotifications::Instance()) b->HideButton();
  };
  tournaments.services.showTeamNotificationsButton = [] {
    if (auto* b = teams::TeamNotifications::Instance()) b->ShowButton();
  };
  // The lobby is bound before the dashboard. Both calls run every frame and return early when
  // nothing new has appeared, so the cost is a few pointer checks.
  hook_ = engine.addHook(FramePhase::EndOfFrame, [this](const Time&) {
    bindNew();
    bindDashboard();
  });
}

// A dashboard made since the last frame gets its invite button and the invitation popup.
void TeamMembersWiring::bindDashboard() {
  // The host or its dashboard may not exist yet, in which case the next frame tries again.
  teams::TeamScreens* host = teams::TeamScreens::instance();
  shell::BaseScreen* dashboard = host ? host->screen(teams::TeamScreen::Dashboard) : nullptr;
  if (!dashboard || dashboard_.get() == &dashboard->node()) return;
  // Remembered before the parts are made, so a failure below is logged once for this dashboard and
  // not on every frame.
  dashboard_ = scene::NodeHandle(&dashboard->node());
  scene::World* world = dashboard->node().world();
  scene::Node* bar = dashboard->node().find("Tabs/Buttons");
  if (!world || !bar) {
    Log::error("teams: the dashboard has no tab bar for the invite button");
    return;
  }
  scene::Node* popupNode = scene::instantiate(*world, "Team/InviteMemberPopup", &dashboard->node());
  auto* popup = popupNode ? popupNode->getComponent<teams::InviteMemberPopup>() : nullptr;
  scene::Node* button = scene::instantiate(*world, "Team/InviteButton", bar);
  auto* press = button ? button->getComponent<scene::Button>() : nullptr;
  if (!popup || !press) {
    Log::error("teams: the invitation popup or its button cannot be made");
    return;
  }
  popup->toast = toast;
  // The popup belongs to the dashboard and can vanish with it, so the click goes through a handle
  // that is checked on each press.
  scene::Handle<teams::InviteMemberPopup> handle(popup);
  dashboardClicks_ = press->onClick.subscribe([handle] {
    if (auto* p = handle.get()) p->Show();
  });
  // The hint comes last because it needs both the finished button and the popup that it opens.
  if (teams::inviteHintWanted(teams_.game().MembersCount())) showInviteHint(*dashboard, *button, handle);
}

// The hint over the invite button; pressing the button (or the hint's frame over it) opens the
// invitation and puts the hint away.
void TeamMembersWiring::showInviteHint(shell::BaseScreen& dashboard, scene::Node& button,
                                       scene::Handle<teams::InviteMemberPopup> popup) {
  // Uses the dashboard's world without a check, since bindDashboard has already made sure that
  // there is one.
  scene::Node* made = scene::instantiate(*dashboard.node().world(), teams::InviteFtue::kTemplate, &dashboard.node());
  auto* hint = made ? made->getComponent<teams::InviteFtue>() : nullptr;
  auto* press = button.getComponent<scene::Button>();
  if (!hint || !press) {
    Log::error("teams: the invitation hint cannot be made");
    if (made) made->destroy();
    return;
  }
  // The target is set before Show(), so the hint has its button from the moment it appears.
  hint->SetTarget(&button);
  scene::Handle<teams::InviteFtue> h(hint);
  hintClicks_ = hint->OnTargetPressed.subscribe([popup] {
    if (auto* p = popup.get()) p->Show();
  });
  // A second subscription on the same button: the first one opens the popup, this one puts the
  // hint away. The alpha check makes later presses, with the hint already gone, do nothing here.
  hintButtonClicks_ = press->onClick.subscribe([h] {
    if (auto* x = h.get(); x && x->group() && x->group()->alpha() > 0.f) x->Hide();
  });
  hint->Show();
}

// The hook goes first, so that no frame can bind new widgets while the services are being emptied.
// The emptied tables held callbacks that refer to the team game and to this object.
TeamMembersWiring::~TeamMembersWiring() {
  hook_.reset();
  teams::teamNotificationsServices() = {};
  teams::teamSearchServices() = {};
  table::GameMenuManager::services().teamNotifications = {};
  table::GameMenuManager::services().showTeamNotificationsButton = {};
}

void TeamMembersWiring::bindNew() {
  shell::MenuManager* lobby = shell::MenuManager::Instance();
  if (!lobby || lobby_.get() == lobby) return;
  // Stored before the building starts, so each lobby is tried once even if a part of it cannot be
  // made. A new lobby differs from the stored one and is built again.
  lobby_ = lobby;
  scene::Node* root = rootOf(&lobby->node());
  scene::World* world = root->world();
  if (!world) return;

  // The notifications' button and panel.
  if (scene::Node* holder = root->find(kNotificationsNode)) {
    scene::Node* made = scene::instantiate(*world, "Team/TeamNotifications", holder);
    if (auto* b = made ? made->getComponent<teams::TeamNotifications>() : nullptr) {
      // The notifications receive the address of the hub's event, so the hub has to outlive them.
      b->Initialize(&link_.hub().OnTeamNotification);
    } else {
      Log::error("teams: the notifications cannot be made");
    }
  } else {
    Log::error("teams: the scene has no node {} for the notifications", kNotificationsNode);
  }
  // Called with true on entering a table and false on returning to the lobby. The widget is looked
  // up on each call, and a missing one is passed over.
  lobby->services.teamGameEntry = [](bool toTable) {
    auto* b = teams::TeamNotifications::Instance();
    if (!b) return;
    using O = teams::TeamNotifications::Orientation;
    b->SetPanelOrientation(toTable ? O::Left : O::Right);
    toTable ? b->HideButtonGlow() : b->ShowButtonGlow();
  };

  // The profile's team block and its firing confirmation.
  scene::Node* profileNode = root->find(kProfileNode);
  // The panel component and its "Team" node are both required, because the block is built under
  // the node and driven through the component's services.
  auto* profile = profileNode ? profileNode->getComponent<shell::UserInfoPanel>() : nullptr;
  scene::Node* teamNode = profileNode ? profileNode->find("Team") : nullptr;
  if (!profile || !teamNode) {
    Log::error("teams: the profile panel has no team block at {}/Team", kProfileNode);
    return;
  }
  // The old children are switched off before the new block is made under the same node; done
  // afterwards, this loop would hide the new block too.
  for (scene::Node* old : teamNode->children()) old->setActive(false);
  // The block draws its own card beside the panel.
  if (auto* card = teamNode->getComponent<scene::Image>()) card->setColor(render::Color(0.f, 0.f, 0.f, 0.f));
  teamNode->transform().setSizeDelta({520.f, 680.f});
  scene::Node* made = scene::instantiate(*world, "Team/UserInfoTeam", teamNode);
  auto* block = made ? made->getComponent<teams::UserInfoTeam>() : nullptr;
  if (!block) {
    Log::error("teams: the profile's team block cannot be made");
    return;
  }
  scene::Node* kick = scene::instantiate(*world, "Team/KickPlayerPopup", profileNode);
  if (auto* popup = kick ? kick->getComponent<teams::KickPlayerPopup>() : nullptr) block->_kickPlayerPopup = popup;
  // The callbacks are kept by the panel and the block, which refer to each other, so each side
  // holds a handle to the other and checks it before use.
  scene::Handle<shell::UserInfoPanel> panel(profile);
  block->closePanel = [panel] {
    if (auto* p = panel.get()) p->Close();
  };
  block->inGame = [] { return shell::MenuManager::inGame; };
  block->toast = toast;
  scene::Handle<teams::UserInfoTeam> blockHandle(block);
  profile->services.showTeam = [blockHandle](const std::optional<link::TeamUserInfoData>& team) {
    // A player without team data still initialises the block, with a default summary, so nothing
    // of the previously shown player remains.
    if (auto* b = blockHandle.get()) b->Initialize(team.value_or(link::TeamUserInfoData{}));
  };
  profile->services.showTeamMember = [blockHandle](const link::TeamMemberInfo& member) {
    if (auto* b = blockHandle.get()) b->Initialize(member);
  };
}

}  // namespace tess::app
