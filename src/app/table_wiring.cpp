/*
 * Joins the card table to the server hub, the lobby, the profile panel and the popups, mainly by
 * filling their service callbacks with lambdas. Server events pass through the handlers to the
 * live table controller, and its moves go out through the sender. The constructor registers the
 * handlers and an end-of-frame hook that binds a controller, lobby or panel this object has not
 * bound yet. The hub requests arrive later through setRequests, which binds the views again and
 * rebuilds the panels. Callbacks look the live table or lobby up when they run, since either may
 * be missing or replaced.
 */
#include "app/table_wiring.h"

#include "app/table_panels_wiring.h"
#include "link/room_type.h"
#include "link/welcome.h"

#include "platform/core/log.h"
#include "platform/scene/template_library.h"
#include "platform/scene/world.h"

#include "link/account.h"
#include "link/hub_requests.h"
#include "link/settings.h"
#include "shell/friends_popup.h"
#include "shell/lobby.h"
#include "shell/popups.h"
#include "shell/user_info_panel.h"
#include "table/game_end.h"
#include "table/game_manager.h"
#include "table/gameplay_cards.h"
#include "tournaments/tournament_manager.h"

namespace tess::app {

// The size is read before the bitmap is moved into the sprite, because the move leaves `picture`
// null. A 4 by 4 bitmap gets the source {0, 0, 4, 4}, which is the shape seatPicture() accepts as
// a whole picture.
render::SpriteHandle pictureSprite(render::BitmapPtr picture, std::string name) {
  if (!picture) return nullptr;
  render::Sprite s;
  s.name = std::move(name);
  s.source = {0, 0, static_cast<float>(picture->width()), static_cast<float>(picture->height())};
  s.bitmap = std::move(picture);
  return std::make_shared<const render::Sprite>(std::move(s));
}

TableWiring::TableWiring(Engine& engine, link::FrontEndManager& hub, table::TableSession& session,
                         Dispatcher& mainThread)
    : hub_(hub), session_(session), sender_(table::TableMessages(&hub)), engine_(engine), mainThread_(mainThread) {
  table::TableEventHandlersEnvironment env;
  // shared_from_this() needs a hub that a shared_ptr already owns, so a hub on the stack cannot be
  // passed here.
  env.hub = hub.shared_from_this();
  env.dispatcher = &mainThread;
  // Looked up at each use, so the handlers can be registered before a table exists and follow one
  // that is made later.
  env.controller = []() -> table::TableEvents* { return table::GameManager::instance(); };
  env.session = &session_;
  env.downloadAvatar = [](const std::string& url, int userId, int gender) {
    if (table::GameManager* g = table::GameManager::instance()) g->DownloadUserAvatar(url, userId, gender);
  };
  // After a game the fast-game popup learns when the next video may be watched.
  env.requestFastGameData = [this, alive = lifetime_.token()] {
    // The token is tested first: requests_ is a member and may be read only while this object
    // lives. It is null until setRequests() supplies it.
    if (!alive.expired() && requests_) requests_->post_getFastGameData();
  };
  // A rejoined game names its tournament (or none): the next game's search and the partner's replay
  // after its end name the same one.
  env.setCurrentTournament = [](const std::string& id) { tournaments::TournamentManager::SetCurrentId(id); };
  handlers_ = table::TableEventHandlers::create(std::move(env));
  handlers_->registerHandlers();
  hook_ = engine.addHook(FramePhase::EndOfFrame, [this](const Time&) { bindNew(); });
  // requests_ is still null here, so the after-game offers do nothing until setRequests() binds
  // the views again.
  bindViews();
}

TableWiring::~TableWiring() {
  // The hook goes first, so no later end of frame can bind a table to this session and sender
  // again.
  hook_.reset();
  // The welcome goes on without the table that is about to go.
  if (panels_ && requests_) link::installWelcomeTask(hub_, *requests_, mainThread_);
  // Dropped only after the welcome task above was installed anew, because the earlier task's
  // hand-over reads panels_.
  panels_.reset();
  if (table::GameManager* g = bound_.get()) {
    g->setSender(nullptr);
    // Another wiring may have given this table its own session in the meantime; that session is
    // left in place.
    if (&g->session() == &session_) g->clearSession();
  }
  // These services are reached through the classes and not through one table, so they would keep
  // the lambdas after this object is gone. The after-game offers also hold a plain pointer to the
  // hub's requests.
  table::GameEnd::services().goMenuFromGame = {};
  table::GameEnd::services().showMessage = {};
  table::GameEnd::services().signedInWithFacebook = {};
  table::GameEnd::services().afterGameOffers = {};
  table::GameEnd::services().showBalances = {};
  table::GameEnd::services().countBalance = {};
  table::GameEnd::services().addExperience = {};
  table::GameEnd::services().showUpperPanel = {};
  table::GameEnd::services().chipsTarget = {};
  table::GameEnd::services().experienceTarget = {};
  table::GameMenuManager::services().leaveLobby = {};
  table::GameMenuManager::services().goMenuFromGame = {};
  table::GameMenuManager::services().showPlayerPanel = {};
  if (shell::UserInfoPanel* panel = profile_.get()) {
    panel->services.findSeat = {};
    panel->services.markReported = {};
    panel->services.roomId = {};
  }
}

// Runs at every end of frame, so each part compares the live object with the handle kept from last
// time and binds only when they differ. With two wirings each has its own handles, so a table
// already bound by one is still new to the other and moves to its session.
void TableWiring::bindNew() {
  // An id of 0 means that no player is known yet; the session then keeps the id it has.
  if (const int id = hub_.playerId(); id != 0) session_.playerId = id;
  if (shell::MenuManager* lobby = shell::MenuManager::Instance(); lobby && lobby_.get() != lobby) {
    lobby_ = lobby;
    bindLobby(*lobby);
  }
  if (shell::UserInfoPanel* panel = shell::UserInfoPanel::instance(); panel && profile_.get() != panel) {
    profile_ = panel;
    bindProfilePanel(*panel);
  }
  table::GameManager* game = table::GameManager::instance();
  if (!game || bound_.get() == game) return;
  game->setSender(&sender_);
  game->setSession(session_);
  bound_ = game;
  // The player's own picture, which the lobby set before this table was made.
  game->setPlayerAvatar(pictureSprite(link::Account::current().avatar, "avatar/player"));
}

namespace {

// The picture a seat shows, when it is a whole picture of its own (not a part of a sprite sheet).
render::BitmapPtr seatPicture(const table::User& seat) {
  const scene::Image* image = seat.avatarSimpleImage.get();
  const render::SpriteHandle sprite = image ? image->sprite() : nullptr;
  if (!sprite || !sprite->bitmap) return nullptr;
  // The exact float comparison works because pictureSprite() makes the source with the same casts.
  // On a 64 by 64 bitmap the source {0, 0, 64, 64} counts as whole, while {0, 0, 32, 64} or {32,
  // 0, 64, 64} gives null.
  const bool whole = sprite->source.x == 0 && sprite->source.y == 0 &&
                     sprite->source.w == static_cast<float>(sprite->bitmap->width()) &&
                     sprite->source.h == static_cast<float>(sprite->bitmap->height());
  return whole ? sprite->bitmap : nullptr;
}

// Searches the left, top and right seats only, so the player's own id at the bottom seat finds
// nothing. The id 0 is refused up front, or a seat whose id is 0 would match it.
table::User* otherSeat(int userId) {
  table::GameManager* g = table::GameManager::instance();
  if (!g || userId == 0) return nullptr;
  for (table::User* u : {g->LeftUser(), g->TopUser(), g->RightUser()})
    if (u && u->id == userId) return u;
  return nullptr;
}

}  // namespace

void TableWiring::bindProfilePanel(shell::UserInfoPanel& panel) {
  panel.services.findSeat = [](int userId) -> std::optional<shell::UserInfoSeat> {
    const table::User* u = otherSeat(userId);
    if (!u) return std::nullopt;
    const table::GameManager* g = table::GameManager::instance();
    return shell::UserInfoSeat{u->id, u->Reported, g && u == g->TopUser()};
  };
  panel.services.markReported = [](int userId) {
    // Marks the live seat itself, so the next findSeat for this user returns the mark. A user who
    // has left the table is skipped.
    if (table::User* u = otherSeat(userId)) u->Reported = true;
  };
  panel.services.roomId = [] {
    const table::GameManager* g = table::GameManager::instance();
    return g ? g->RoomId() : std::string();
  };
}

// Runs from the constructor and again from each setRequests(). Every assignment replaces the
// earlier callback, so repeating it adds no second one.
void TableWiring::bindViews() {
  // Another seat's avatar opens that player's profile.
  profileRequested_ = table::User::onProfileRequested().subscribe([](const table::User& u) {
    shell::UserInfoPanel* panel = shell::UserInfoPanel::instance();
    if (!panel) {
      Log::error("table: no profile panel to show user {}", u.id);
      return;
    }
    std::optional<link::TeamUserInfoData> team;
    // The team is passed on only when it has an id; otherwise the panel gets an empty optional
    // instead of blank team data.
    if (u._teamUserInfoData.teamId) team = u._teamUserInfoData;
    const std::map<std::string, std::int32_t> badges(u.badgeLevelsDictionary.begin(), u.badgeLevelsDictionary.end());
    panel->ShowUserPanel(u.id, u.username, u.displayName(), u.total, u.level, seatPicture(u), u.isVIP, badges, u.rate,
                         team);
  });
  // The table menu's and the game end's ways back go through the lobby.
  auto& menu = table::GameMenuManager::services();
  menu.showPlayerPanel = [] {
    if (shell::UserInfoPanel* panel = shell::UserInfoPanel::instance()) panel->ShowPlayerPanel();
  };
  menu.leaveLobby = [] { shell::MenuManager::LeaveLobby(); };
  menu.goMenuFromGame = [] { shell::MenuManager::GoMenuFromGame(); };
  auto& end = table::GameEnd::services();
  end.goMenuFromGame = [] { shell::MenuManager::GoMenuFromGame(); };
  end.showMessage = [](const std::string& text) { shell::PopUps::ShowToast(text); };
  end.signedInWithFacebook = [] {
    const link::Settings* s = link::Settings::instance();
    return s && s->authType == link::Settings::AuthorizationType::FB;
  };
  // The lobby's balances and experience follow the game end's count-ups.
  end.showBalances = [](int red, int green) {
    if (shell::MenuManager* m = shell::MenuManager::Instance()) {
      // The flag picks the balance: true is red, false is green. showBalances(500, 20) sets red to
      // 500 and green to 20.
      m->SetChipsText(true, red);
      m->SetChipsText(false, green);
    }
  };
  end.countBalance = [](bool red, int from, int to, float seconds) {
    if (shell::MenuManager* m = shell::MenuManager::Instance()) m->CountUpChips(red, from, to, seconds);
  };
  end.addExperience = [](int exp, int edge) {
    if (shell::MenuManager* m = shell::MenuManager::Instance()) m->SmoothAddXp(exp, edge);
  };
  // The upper panel shows over the table while the chips and the experience fly to it.
  end.showUpperPanel = [](bool shown) {
    shell::MenuManager* m = shell::MenuManager::Instance();
    if (!m) return;
    if (shown) {
      m->ShowUpperPanel();
    } else {
      m->HideUpperPanel();
    }
  };
  end.chipsTarget = [](bool red) {
    const shell::MenuManager* m = shell::MenuManager::Instance();
    return m ? m->upperPanelChipsPosition(red) : scene::Vec3{};
  };
  end.experienceTarget = [] {
    const shell::MenuManager* m = shell::MenuManager::Instance();
    return m ? m->upperPanelExperiencePosition() : scene::Vec3{};
  };
  // The lambda copies this pointer and not `this`, so a change of requests_ reaches it only when
  // bindViews() runs again.
  link::HubRequests* requests = requests_;
  end.afterGameOffers = [requests](bool won) {
    if (!requests) return;
    if (won) {
      requests->post_getOffers(link::AppState::AfterGameWon);
      return;
    }
    const link::Settings* s = link::Settings::instance();
    link::GetUserPopupsRequestBody body{link::Settings::platformName(s),
                                        static_cast<std::int32_t>(link::AppState::AfterGameLost), "lobby"};
    // After a lost game the popups come back as a reply and are raised as an event here. A failed
    // request is dropped silently, as its callback is empty.
    requests->GetUserPopups(
        body,
        [requests](const std::string& reply) {
          // With exceptions turned off, malformed text gives a discarded value. That is not an
          // array, so it ends in the same error as a reply of the wrong kind.
          link::Json popups = link::Json::parse(reply, nullptr, false);
          if (!popups.is_array()) {
            Log::error("table: the after-game popups are not a list");
            return;
          }
          requests->onUserPopups.raise(popups);
        },
        [](const std::string&, int) {});
  };
}

void TableWiring::setRequests(link::HubRequests* requests) {
  requests_ = requests;
  // Comes before the null check, so passing null also replaces the old pointer in the after-game
  // offers and turns them off.
  bindViews();
  // The old panels are destroyed before new ones are built, so two sets never exist together. With
  // null requests none are built.
  panels_.reset();
  if (!requests) return;
  panels_ = std::make_unique<TablePanelsWiring>(engine_, hub_, *requests, *handlers_, session_, mainThread_);
  // A welcome with a running game is handed to the table's rejoin.
  link::installWelcomeTask(hub_, *requests, mainThread_, [this] { return panels_->welcomeHandOver(); });
}

void TableWiring::ensureTable(shell::MenuManager& lobby) {
  scene::Node* page = lobby.gameplayRect.get();
  if (!page || page->findChild(kTableNode)) return;
  scene::World* w = page->world();
  // A page outside any world gives null here too and ends in the same error as a template that
  // could not be made.
  scene::Node* made = w ? scene::instantiate(*w, kTableTemplate, page) : nullptr;
  if (!made) {
    Log::error("table: the table cannot be put on the lobby's table page");
    return;
  }
  // The name is what findChild() looks for above; without it the next call would put a second
  // table on the page.
  made->setName(kTableNode);
  made->setAsFirstSibling();
  // Binds at once instead of at the end of the frame, because startWaiting calls the controller
  // right after this and it needs its session and sender by then.
  bindNew();
}

void TableWiring::bindLobby(shell::MenuManager& lobby) {
  auto& s = lobby.services;
  // The callback below may run after the lobby is gone, so it keeps a handle that can be tested
  // and not a reference.
  scene::Handle<shell::MenuManager> handle(&lobby);
  s.table.startWaiting = [this, alive = lifetime_.token(), handle](const std::string& roomType, bool fromWelcome) {
    // The table is made the first time the server allows play, before any of the table's events.
    shell::MenuManager* m = handle.get();
    // The token guards `this`: the lobby keeps its services after this object ends. A table that
    // already exists is still told to wait, only no new one is made.
    if (m && !alive.expired()) ensureTable(*m);
    if (table::GameManager* g = table::GameManager::instance())
      g->StartWaiting(roomType, false, fromWelcome);
    else
      Log::error("table: no table controller to wait for the {} table", roomType);
    // A friends room opens the friends popup, except when it is the running game of the welcome.
    if (link::isRoom(roomType, link::RoomKind::Friends) && !fromWelcome)
      if (auto* popup = shell::FriendsPopup::instance()) popup->Show();
  };
  s.table.setCardsCanvasVisible = [](bool visible) {
    if (table::GameplayCards* c = table::GameplayCards::instance()) c->SetCanvasVisible(visible);
  };
  s.table.initializePlayerUsername = [] {
    if (table::GameManager* g = table::GameManager::instance()) g->InitializePlayerUsername();
  };
  s.table.clearTableMaster = [] {
    table::GameManager* g = table::GameManager::instance();
    if (!g) return;
    // Cleared before the menu is looked up, so the flag goes even when the table has no menu
    // manager.
    g->Master = false;
    // A friends table's password box goes with its master.
    if (table::GameMenuManager* m = g->gameMenuManager.get()) m->SetCopyPasswordButtonActive(false);
  };
  s.table.sendForceLeave = [] {
    if (table::GameManager* g = table::GameManager::instance()) g->sendForceLeave();
  };
  s.table.askToLeaveTable = [] {
    if (table::GameMenuManager* m = table::GameMenuManager::instance()) m->onLeaveLobbyButton();
  };
  s.table.setPlayerAvatar = [](render::BitmapPtr avatar) {
    if (table::GameManager* g = table::GameManager::instance())
      g->setPlayerAvatar(pictureSprite(std::move(avatar), "avatar/player"));
  };
  s.table.setRoomScoreEndValues = [](const std::map<std::string, int>& scores) {
    auto& values = table::GameMenuManager::roomScoreEndValues();
    // insert() keeps the value of a key that is already there, so without the clear a room's old
    // 301 would survive a new 501, and rooms no longer listed would stay.
    values.clear();
    values.insert(scores.begin(), scores.end());
  };
}

}  // namespace tess::app
