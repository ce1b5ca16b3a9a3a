#pragma once
// The player's session on top of the server link: the hub's requests, the sign-in with the desktop's
// game-services identity, the answers to the search for a table, the welcome task, and the ties of
// all of them to the screens of the scene "Main" (the loading screen, the login-failed popup, the
// popup hub and the lobby controller), made again whenever a new "Main" appears.

#include <memory>
#include <optional>

#include "app/gift_wiring.h"
#include "app/server_link.h"
#include "app/tournament_wiring.h"
#include "link/hub_requests.h"
#include "link/room_search.h"
#include "link/settings.h"
#include "link/sign_in.h"
#include "link/social_manager.h"
#include "economy/store.h"
#include "platform/sdk/social_standins.h"
#include "platform/sdk/standin_store.h"
#include "platform/core/engine.h"
#include "platform/core/event.h"
#include "platform/render/sprites.h"
#include "platform/scene/object.h"
#include "platform/storage/preferences.h"
#include "rewards/wheel_data.h"
#include "shell/event_system_manager.h"

namespace tess::shell {
class MenuManager;
class PopUps;
class UserInfoPanel;
class FriendsPopup;
}  // namespace tess::shell

namespace tess::rewards {
class Wheel_Controller;
class Wheel_PopUP;
class LevelUpPopUp;
}  // namespace tess::rewards

namespace tess::app {

class TeamWiring;
class TeamMembersWiring;

class SessionWiring {
 public:
  // `platformAccounts` keeps the sessions of the desktop's stand-ins for the platform's accounts (the
  // game-services identity of a guest, the social networks' sessions); it outlives the session.
  // `storeTransactions` keeps the store's unfinished purchases (a file readable by the user alone);
  // without it they are kept in memory.
  // `tableSession`: the client's table session, whose current tournament the tournaments' wiring
  // sets; it outlives the session.
  SessionWiring(Engine& engine, ServerLink& link, link::Settings& settings, table::TableSession& tableSession,
                const render::SpriteRegistry& sprites,
                Preferences& platformAccounts, Preferences* storeTransactions = nullptr);
  ~SessionWiring();
  SessionWiring(const SessionWiring&) = delete;
  SessionWiring& operator=(const SessionWiring&) = delete;

  link::HubRequests& requests() { return *requests_; }
  TournamentWiring& tournaments() { return *tournaments_; }
  GiftWiring& gifts() { return *gifts_; }
  TeamWiring& teams() { return *teams_; }
  link::SignIn& signIn() { return *signIn_; }
  link::SocialManager& social() { return *social_; }
  link::RoomSearchEvents& rooms() { return rooms_; }
  economy::IAPManager& store() { return *iap_; }
  sdk::StandInStore& standInStore() { return *standInStore_; }

  // Ties the live lobby controller and popup hub to the session when they are new.
  void bindNew();

 private:
  void setInput(bool enabled);
  void makeStore(Preferences* storeTransactions);
  sdk::StoreSheet* makeStoreSheet() const;
  void makeStoreScreen(shell::MenuManager& lobby) const;
  // The lobby's wheel: its data into the wheel, the opening, the prize's end back to the lobby.
  void bindWheel(shell::MenuManager& lobby);
  // The badges screen's list in the lobby's badges card, the badge popups over the popup layer,
  // the profile panel's strip; the badge-reward answers that came before them.
  void bindBadges(shell::MenuManager& lobby);
  void showBadgeRewards(const nlohmann::json& claims);
  // The add-resources popups beneath the lobby's top bar; the hub's resource lists handed to them;
  // a grant fetched after event 36 shown and its balances asked for.
  void bindAddResources(shell::MenuManager& lobby);
  void bindVipGold(shell::MenuManager& lobby);
  void bindGrants(shell::PopUps& popups);
  void showGrants(const nlohmann::json& notifications);
  // The badge popup's claim: the claim on the badges screen, its chips held and the balances asked for.
  void bindClaims();
  void bindBadgeStrip(shell::UserInfoPanel& profile);
  render::BitmapPtr defaultAvatar(int gender) const;

  ServerLink& link_;
  link::Settings& settings_;
  const render::SpriteRegistry& sprites_;
  Preferences& platformAccounts_;
  std::unique_ptr<link::HubRequests> requests_;
  std::unique_ptr<TournamentWiring> tournaments_;
  std::unique_ptr<GiftWiring> gifts_;
  std::unique_ptr<link::SignIn> signIn_;
  std::unique_ptr<TeamWiring> teams_;
  std::unique_ptr<TeamMembersWiring> teamMembers_;
  // The social networks' stand-ins: against the local test server they sign in through its
  // stand-in provider; against any other server they report "not available".
  std::unique_ptr<sdk::StandInProvider> socialProvider_;
  std::unique_ptr<sdk::StandInOkPlugin> okPlugin_;
  std::unique_ptr<sdk::StandInFacebookSdk> facebook_;
  std::unique_ptr<sdk::StandInVkSdk> vk_;
  std::unique_ptr<link::SocialManager> social_;
  // The store: our stand-in of a platform store (backed by the local test server only) and the
  // purchase flow over it.
  MemoryPreferences memoryTransactions_;
  std::unique_ptr<sdk::StandInStore> standInStore_;
  std::unique_ptr<economy::IAPManager> iap_;
  link::RoomSearchEvents rooms_;
  InputBlock inputBlock_;
  scene::Handle<shell::MenuManager> lobby_;
  scene::Handle<shell::PopUps> popups_;
  scene::Handle<shell::UserInfoPanel> profile_;
  scene::Handle<rewards::Wheel_Controller> wheel_;
  scene::Handle<rewards::Wheel_PopUP> wheelPopup_;
  scene::Handle<rewards::LevelUpPopUp> levelUp_;
  SubscriptionBag wheelSubs_;
  std::optional<rewards::WheelData> wheelData_;
  std::optional<nlohmann::json> pendingBadgeRewards_;
  // The gold chips of a VIP pack bought in the store: where its button was and what it pays in gold.
  SubscriptionBag vipGoldSubs_;
  std::optional<scene::Vec3> vipPressedAt_;
  int vipPressedGold_ = 0;
  scene::Handle<shell::FriendsPopup> friends_;
  Subscription hook_;
  SubscriptionBag subs_;
  Subscription userPopups_;
  Subscription registration_;
};

}  // namespace tess::app
