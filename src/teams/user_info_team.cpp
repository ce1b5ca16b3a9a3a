/*
 * Fills the team block of a player's info panel and runs the two popups that confirm kicking a
 * member and leaving the team. Filling the block picks one of three looks, and for general player
 * data it also asks the server whether that player can be invited; the answer leads to an invite
 * button, a waiting label or a reason why not. Each fill raises the counter shown_, and request
 * and fade callbacks compare it with the value they captured, so a late answer cannot change a
 * block that now shows someone else. The callbacks hold scene handles and resolve them again
 * before use, because the block may be gone by then.
 */
#include "teams/user_info_team.h"

#include "link/account.h"
#include "link/json_fields.h"
#include "link/team_requests.h"
#include "localisation/language.h"
#include "localisation/texts.h"
#include "platform/core/log.h"
#include "platform/scene/node.h"
#include "shell/graphic_fade.h"
#include "shell/node_tweens.h"
#include "teams/team_game.h"
#include "teams/team_shield.h"
#include "teams/team_view_parts.h"

namespace tess::teams {

namespace lm = LanguageManager;
using namespace parts;

namespace {
// The block created last, as a handle that does not own it. A newer block replaces it in
// onCreated.
scene::Handle<UserInfoTeam> g_block;

// The group and id are taken by value so that they live in the coroutine's frame for as long as
// the fade is awaited. A group that is already gone ends the task at once.
Task fadePopup(scene::Handle<scene::CanvasGroup> group, float alpha, float seconds, std::string id) {
  scene::CanvasGroup* g = group.get();
  if (!g) co_return;
  // On the way out, input is cut before the fade starts, so the buttons of a popup that is still
  // partly visible cannot be pressed again.
  if (alpha <= 0.f) {
    g->setBlocksRaycasts(false);
    g->setInteractable(false);
  } else {
    // Takes input from the next frame, without waiting for the fade.
    g->setBlocksRaycasts(true);
    g->setInteractable(true);
  }
  tween::Tween fade = shell::fadeGroup(g, alpha, seconds).setId(id);
  co_await fade;
}

// Calls done when the fade completes, or at once if the text is gone, so the steps chained behind
// it, such as sending the invitation, still run without a label.
void fadeText(const scene::Handle<scene::Text>& text, float alpha, float seconds, std::function<void()> done) {
  scene::Text* t = text.get();
  if (!t) {
    if (done) done();
    return;
  }
  shell::fadeAlpha(scene::Handle<scene::Graphic>(t), alpha, seconds, 0.f, tween::Ease::Linear).onComplete(std::move(done));
}

// 0 is not a real HTTP status and is counted with the 5xx ones: 0 and 503 give true, 409 gives
// false.
bool serverFault(int status) { return status == 0 || status >= 500; }
}  // namespace

// Turns the error code of a refused invitation check into what the block shows: code 2 gives the
// waiting state, codes 6, 8, 12 and 16 a reason in the current language. Any other code, say 3,
// gives an empty outcome, for which canInviteFail shows neither button nor reason.
CanInviteOutcome canInviteOutcome(std::int32_t errorCode) {
  switch (errorCode) {
    case 2: return {true, std::nullopt};
    case 6: return {false, std::string(lm::UserInfo_PlayerUnavailableLeftFiredFromTeam())};
    case 8: return {false, std::string(lm::UserInfo_PlayerUnavailableTeamIsFull())};
    case 12: return {false, std::string(lm::UserInfo_PlayerUnavailableRequestLimitReached())};
    case 16: return {false, std::string(lm::UserInfo_PlayerUnavailableRequestRejectedBefore())};
    default: return {};
  }
}

// ---- the confirmations -----------------------------------------------------------------------------

void KickPlayerPopup::onCreated() {
  // Uses the template's canvas group or adds one. The popup starts transparent and without input
  // until show() fades it in.
  _canvasGroup = node().getComponent<scene::CanvasGroup>();
  if (!_canvasGroup) _canvasGroup = node().addComponent<scene::CanvasGroup>();
  _canvasGroup->setAlpha(0.f);
  _canvasGroup->setBlocksRaycasts(false);
  _canvasGroup->setInteractable(false);
  _title = part<scene::Text>(*this, "Card/Title");
  _description = part<scene::Text>(*this, "Card/Description");
  _confirmButtonText = part<scene::Text>(*this, "Card/Confirm/Label");
  _declineButtonText = part<scene::Text>(*this, "Card/Decline/Label");
  onClick(_disposables, *this, "Card/Confirm", &KickPlayerPopup::KickButtonListener);
  onClick(_disposables, *this, "Card/Decline", &KickPlayerPopup::CancelButtonListener);
  writeTexts();
  // The subscription captures a handle, not this, so a language change reaches the popup only
  // while it exists.
  scene::Handle<KickPlayerPopup> self(this);
  _disposables += lm::OnLanguageChange().subscribe([self] {
    if (auto* s = self.get()) s->writeTexts();
  });
}

// Must run before Show(): it sets the player whom the confirm button will kick. The name is
// cleared first, so a player who is not found among the members gets a description with an empty
// name and not the previous player's.
void KickPlayerPopup::Initialize(int playerId) {
  _playerId = playerId;
  username_.clear();
  if (const TeamGame* g = TeamGame::Instance())
    if (const auto* m = g->GetMemberInfo(playerId)) username_ = m->username;
  writeTexts();
}

void KickPlayerPopup::writeTexts() {
  write(_title, std::string(lm::Team_KickPopup_Title()));
  write(_description, lm::Team_KickPopup_Description(username_));
  write(_declineButtonText, std::string(lm::Guest2_No()));
  write(_confirmButtonText, std::string(lm::UserInfo_Kick()));
}

std::string KickPlayerPopup::description() const { return read(_description); }

// Sends the kick, then closes the info panel if a block with a closePanel callback exists, then
// hides the popup. The popup hides even when there is no TeamGame.
void KickPlayerPopup::KickButtonListener() {
  if (TeamGame* g = TeamGame::Instance()) g->KickPlayer(_playerId);
  if (UserInfoTeam* b = UserInfoTeam::Instance(); b && b->closePanel) b->closePanel();
  Hide();
}

void KickPlayerPopup::CancelButtonListener() { Hide(); }

// show and hide give their fades the same animationId(), so both run under one id.
Task KickPlayerPopup::show(shell::Action, shell::Action) { return fadePopup(_canvasGroup, 1.f, kFadeSeconds, animationId()); }
Task KickPlayerPopup::hide(shell::Action, shell::Action) { return fadePopup(_canvasGroup, 0.f, kFadeSeconds, animationId()); }

void LeaveTheTeamPopup::onCreated() {
  _canvasGroup = node().getComponent<scene::CanvasGroup>();
  if (!_canvasGroup) _canvasGroup = node().addComponent<scene::CanvasGroup>();
  _canvasGroup->setAlpha(0.f);
  _canvasGroup->setBlocksRaycasts(false);
  _canvasGroup->setInteractable(false);
  onClick(_disposables, *this, "Card/Leave", &LeaveTheTeamPopup::LeaveButtonListener);
  onClick(_disposables, *this, "Card/Cancel", &LeaveTheTeamPopup::CancelButtonListener);
  writeTexts();
  scene::Handle<LeaveTheTeamPopup> self(this);
  _disposables += lm::OnLanguageChange().subscribe([self] {
    if (auto* s = self.get()) s->writeTexts();
  });
}

// Looks the labels up on each call instead of keeping them in fields, so it can run at any time
// after creation.
void LeaveTheTeamPopup::writeTexts() {
  scene::Handle<scene::Text> title(part<scene::Text>(*this, "Card/Title"));
  scene::Handle<scene::Text> description(part<scene::Text>(*this, "Card/Description"));
  scene::Handle<scene::Text> leave(part<scene::Text>(*this, "Card/Leave/Label"));
  scene::Handle<scene::Text> cancel(part<scene::Text>(*this, "Card/Cancel/Label"));
  write(title, std::string(lm::Team_LeaveTitle()));
  write(description, std::string(lm::Team_LeaveDescription()));
  write(leave, std::string(lm::Team_LeaveButton()));
  write(cancel, std::string(lm::Team_NoButton()));
}

void LeaveTheTeamPopup::LeaveButtonListener() {
  if (TeamGame* g = TeamGame::Instance()) g->LeaveTeam();
  Hide();
}

void LeaveTheTeamPopup::CancelButtonListener() { Hide(); }

// Not a coroutine itself: the texts are written during the call, and the returned task is just the
// fade.
Task LeaveTheTeamPopup::show(shell::Action, shell::Action) {
  writeTexts();
  return fadePopup(_canvasGroup, 1.f, kFadeSeconds, animationId()); }
Task LeaveTheTeamPopup::hide(shell::Action, shell::Action) { return fadePopup(_canvasGroup, 0.f, kFadeSeconds, animationId()); }

// ---- the block ------------------------------------------------------------------------------------

UserInfoTeam* UserInfoTeam::Instance() { return g_block.get(); }

// The parts are looked up before the listeners and the first reset, since setInvite and the
// helpers after it write through these handles. The block ends up with no invite, kick or reason
// shown until one of the Initialize overloads fills it.
void UserInfoTeam::onCreated() {
  g_block = scene::Handle<UserInfoTeam>(this);
  _notInTeamContent = parts::node(*this, "NotInTeam");
  _inTeamContent = parts::node(*this, "InTeam");
  _teamShieldNode = parts::node(*this, "Shield");
  // The template may hold just the shield's node; the component that draws the logo and name is
  // then added here.
  if (scene::Node* s = _teamShieldNode.get()) {
    _teamShield = s->getComponent<TeamShield>();
    if (!_teamShield) _teamShield = s->addComponent<TeamShield>();
  }
  _shieldPlacehodler = parts::node(*this, "Placeholder");
  _teamName = part<scene::Text>(*this, "TeamName");
  // The same path is kept twice: the node to show or hide the line, the text to write it. The role
  // below works the same way.
  _teamTextNode = parts::node(*this, "TeamText");
  _teamText = part<scene::Text>(*this, "TeamText");
  _roleTextNode = parts::node(*this, "Role");
  _roleText = part<scene::Text>(*this, "Role");
  _earnedStarsText = part<scene::Text>(*this, "InTeam/Stars/Value");
  _gamesText = part<scene::Text>(*this, "InTeam/Games/Value");
  _finishedBattlesText = part<scene::Text>(*this, "InTeam/Battles/Value");
  _inviteButton = parts::node(*this, "Invite");
  _inviteButtonText = part<scene::Text>(*this, "Invite/Label");
  _inviteLoader = part<shell::ButtonLoader>(*this, "Invite/Loader");
  _joinButton = parts::node(*this, "Join");
  _kickButton = parts::node(*this, "Kick");
  _visitTeamButton = parts::node(*this, "Visit");
  _visitText = part<scene::Text>(*this, "Visit/Label");
  _playerUnavailableContent = parts::node(*this, "Unavailable");
  _playerUnavailableDescription = part<scene::Text>(*this, "Unavailable/Description");
  onClick(_disposables, *this, "Invite", &UserInfoTeam::InviteButtonListener);
  onClick(_disposables, *this, "Join", &UserInfoTeam::JoinButtonListener);
  onClick(_disposables, *this, "Kick", &UserInfoTeam::KickPlayerButtonListener);
  onClick(_disposables, *this, "Visit", &UserInfoTeam::VisitTeamButtonListener);
  setInvite(false, false, false);
  hidePlayerUnavailable();
  activate(_kickButton, false);
  notInTeamLook();
  // The texts the block writes itself follow the language.
  scene::Handle<UserInfoTeam> self(this);
  // In a team, the name comes from data and is left alone; in the other two states it is a
  // translated text and is written again. waiting_ tells which of the two invite labels to
  // restore.
  _disposables += lm::OnLanguageChange().subscribe([self] {
    UserInfoTeam* s = self.get();
    if (!s) return;
    if (s->_state == State::NotInTeam || s->_state == State::WasInTeam) write(s->_teamName, std::string(lm::Team_League()));
    if (s->_state == State::InTeam) s->inTeamTexts();
    if (s->waiting_) write(s->_inviteButtonText, std::string(lm::Team_Search_Waiting()));
    else write(s->_inviteButtonText, std::string(lm::UserInfo_Invite()));
  });
}

void UserInfoTeam::onDestroy() {
  // If a newer block has already taken over g_block, destroying this one must not clear it.
  if (g_block.get() == this) g_block = {};
  _disposables.clear();
}

// True while the team screens are open or the optional inGame callback says so. The looks then
// withhold the visit and join buttons.
bool UserInfoTeam::teamScreensOrTable() const {
  const TeamGame* g = TeamGame::Instance();
  return (g && g->IsOpened()) || (inGame && inGame());
}

// Three combinations are used: (false, false, false) hides the button, (true, true, false) offers
// an invitation, (true, false, true) shows a disabled button with the waiting label.
void UserInfoTeam::setInvite(bool shownNow, bool interactable, bool waiting) {
  waiting_ = waiting;
  activate(_inviteButton, shownNow);
  if (scene::Node* n = _inviteButton.get())
    if (auto* b = n->getComponent<scene::Button>()) b->setInteractable(interactable);
  write(_inviteButtonText, std::string(waiting ? lm::Team_Search_Waiting() : lm::UserInfo_Invite()));
  // Inviting fades the label to alpha 0. Without this reset, a block filled again in the middle of
  // that would show the next player a button with an invisible label.
  if (scene::Text* t = _inviteButtonText.get()) {
    render::Color c = t->color();
    c.a = 1.f;
    t->setColor(c);
  }
}

void UserInfoTeam::Initialize(const link::TeamUserInfoData& data) {
  // If this raises shown_ from 4 to 5, the callbacks below carry 5. Once another fill makes it 6,
  // their answer is dropped.
  const std::uint64_t ask = ++shown_;
  _id = data.userId;
  setInvite(false, false, false);
  hidePlayerUnavailable();
  // This overload never offers a kick; only the one for team members does.
  activate(_kickButton, false);
  if (TeamGame* g = TeamGame::Instance()) {
    scene::Handle<UserInfoTeam> self(this);
    // The invite parts are reset before the request goes out, and the looks chosen below do not
    // touch them, so the answer may arrive before or after that choice.
    g->requests()->PostCanInvite(
        data.userId,
        [self, ask](std::string) {
          if (UserInfoTeam* s = self.get(); s && s->shown_ == ask) s->canInviteSuccess();
        },
        [self, ask](std::string body, int status) {
          if (UserInfoTeam* s = self.get(); s && s->shown_ == ask) s->canInviteFail(body, status);
        });
  }
  // A current team wins over a past one: wasInTeam is looked at only when teamId is not set.
  if (data.teamId) {
    _state = State::InTeam;
    const link::Account& me = link::Account::current();
    std::string name = data.name;
    // For the player's own entry, the team name held in the account replaces the one in the passed
    // data, when the account has one.
    if (data.userId == me.userId && me.teamUserInfoData) name = me.teamUserInfoData->name;
    InitializeInTeam(data.totalStars, data.totalGames, data.totalBattles, data.leader, name, data.logo);
  } else if (data.wasInTeam) {
    _state = State::WasInTeam;
    InitializeWasInTeam(data.totalStars, data.totalGames, data.totalBattles);
  } else {
    _state = State::NotInTeam;
    InitializeNotInTeam();
  }
}

// Fills the block for a member of the player's own team. No invitation check is sent, so the
// invite button stays hidden.
void UserInfoTeam::Initialize(const link::TeamMemberInfo& member) {
  ++shown_;  // an invitation check still under way is for someone else
  _id = member.userId;
  _state = State::InTeam;
  setInvite(false, false, false);
  hidePlayerUnavailable();
  const TeamGame* g = TeamGame::Instance();
  // Only a leader may kick, and not themselves. Without a TeamGame the button stays hidden.
  const bool kick = g && g->IsLeader() && member.userId != link::Account::current().userId;
  activate(_kickButton, kick);
  std::vector<std::int32_t> logo;
  // The name and logo come from TeamGame, not from the member; both stay empty when it has none to
  // give.
  if (g && g->TeamInfo()) logo = g->TeamInfo()->logo;
  InitializeInTeam(member.totalStars, member.totalGames, member.totalBattles, member.leader, g ? g->TeamName() : "", logo);
}

void UserInfoTeam::stats(int totalStars, int totalGames, int totalBattles) {
  // The icon's name is part of the text: 120 stars are written as "starIcon 120".
  write(_earnedStarsText, "starIcon " + std::to_string(totalStars));
  write(_gamesText, std::to_string(totalGames));
  write(_finishedBattlesText, "battleIcon " + std::to_string(totalBattles));
}

void UserInfoTeam::InitializeInTeam(int totalStars, int totalGames, int totalBattles, bool leader,
                                    const std::string& teamname, const std::vector<std::int32_t>& logo) {
  if (TeamShield* s = _teamShield.get()) {
    s->SetLogo(logo);
    s->SetTeamName(teamname);
  }
  // Visit belongs to players in a team and join to those without one, so the looks never show
  // both.
  activate(_visitTeamButton, !teamScreensOrTable());
  activate(_joinButton, false);
  activate(_shieldPlacehodler, false);
  activate(_teamShieldNode, true);
  activate(_inTeamContent, true);
  activate(_notInTeamContent, false);
  stats(totalStars, totalGames, totalBattles);
  activate(_teamTextNode, true);
  activate(_roleTextNode, true);
  // Must be set before inTeamTexts(), which picks the role and the visit label by it. It is kept
  // in a field so that a language change can write them again.
  leader_ = leader;
  inTeamTexts();
  write(_teamName, teamname);
  isInTeam = true;
}

// Keeps the statistics of a player who has left a team, but puts the placeholder in place of the
// shield and hides the team and role lines.
void UserInfoTeam::InitializeWasInTeam(int totalStars, int totalGames, int totalBattles) {
  activate(_joinButton, !teamScreensOrTable());
  activate(_visitTeamButton, false);
  activate(_shieldPlacehodler, true);
  activate(_teamShieldNode, false);
  activate(_inTeamContent, true);
  activate(_notInTeamContent, false);
  activate(_teamTextNode, false);
  activate(_roleTextNode, false);
  stats(totalStars, totalGames, totalBattles);
  write(_teamName, std::string(lm::Team_League()));
  isInTeam = false;
}

// Differs from the look for a past member in showing the NotInTeam content instead of the
// statistics, which are not written here.
void UserInfoTeam::InitializeNotInTeam() {
  activate(_joinButton, !teamScreensOrTable());
  activate(_visitTeamButton, false);
  activate(_shieldPlacehodler, true);
  activate(_teamShieldNode, false);
  activate(_notInTeamContent, true);
  activate(_inTeamContent, false);
  activate(_teamTextNode, false);
  activate(_roleTextNode, false);
  notInTeamLook();
  isInTeam = false;
}

void UserInfoTeam::inTeamTexts() {
  write(_teamText, std::string(lm::Team_Team()));
  write(_roleText, leader_ ? std::string(lm::Team_Leader()) + "icon" : std::string(lm::Team_Member()));
  write(_visitText, std::string(leader_ ? lm::UserInfo_VisitMyTeam() : lm::UserInfo_VisitTeam()));
}

void UserInfoTeam::notInTeamLook() { write(_teamName, std::string(lm::Team_League())); }

// Closes the info panel first, then opens the team screen. The visit button takes the same path,
// so it opens the player's own team screen flow, not one chosen by _id.
void UserInfoTeam::JoinButtonListener() {
  if (closePanel) closePanel();
  if (TeamGame* g = TeamGame::Instance()) g->ShowTeamScreen();
}

void UserInfoTeam::VisitTeamButtonListener() { JoinButtonListener(); }

void UserInfoTeam::KickPlayerButtonListener() {
  if (KickPlayerPopup* p = _kickPlayerPopup.get()) {
    // The popup is told the player before it is shown, so its text and its confirm button refer to
    // the one on display now.
    p->Initialize(_id);
    p->Show();
  }
}

void UserInfoTeam::canInviteSuccess() {
  hidePlayerUnavailable();
  setInvite(true, true, false);
}

void UserInfoTeam::canInviteFail(const std::string& body, int status) {
  // Hidden before the body is read, so an unreadable answer leaves no invite button. Such a body
  // is logged only for 409, the refusal that should carry an error code; a 500, for example,
  // passes silently.
  activate(_inviteButton, false);
  std::string problem;
  auto fail = link::fields::parse<link::ResponseFailBody>(body, problem);
  if (!fail) {
    if (status == 409) Log::error("teams: the invitation check's refusal cannot be read: {}", problem);
    return;
  }
  const CanInviteOutcome o = canInviteOutcome(fail->errorCode);
  if (o.waiting) {
    setInvite(true, false, true);
    return;
  }
  if (o.reason) showPlayerUnavailable(*o.reason);
  else hidePlayerUnavailable();
}

void UserInfoTeam::showPlayerUnavailable(const std::string& reason) {
  write(_playerUnavailableDescription, reason);
  activate(_playerUnavailableContent, true);
}

void UserInfoTeam::hidePlayerUnavailable() { activate(_playerUnavailableContent, false); }

// Sends the invitation in steps: disable the button, fade out the label, start the loader, then
// post. A button that is waiting or already sending is not interactable, so a click on it ends
// here.
void UserInfoTeam::InviteButtonListener() {
  TeamGame* g = TeamGame::Instance();
  scene::Node* n = _inviteButton.get();
  auto* button = n ? n->getComponent<scene::Button>() : nullptr;
  if (!g || !button || !button->interactable()) return;
  // Disabled before the fade and not after it, so a second click during the fade cannot send a
  // second invitation.
  button->setInteractable(false);
  const std::uint64_t ask = shown_;
  const int id = _id;
  scene::Handle<UserInfoTeam> self(this);
  fadeText(_inviteButtonText, 0.f, kTextFadeSeconds, [self, ask, id] {
    UserInfoTeam* s = self.get();
    TeamGame* game = TeamGame::Instance();
    // If the block was filled for someone else during the fade, nothing is sent at all.
    if (!s || !game || s->shown_ != ask) return;
    if (auto* l = s->_inviteLoader.get()) l->StartLoading();
    game->requests()->PostInvitePlayer(
        id,
        [self, ask](std::string) {
          // The counter goes along instead of being checked here, because inviteFail has work to
          // do even for an outdated request.
          if (UserInfoTeam* b = self.get()) b->inviteSuccess(ask);
        },
        [self, ask](std::string, int status) {
          if (UserInfoTeam* b = self.get()) b->inviteFail(ask, status);
        });
  });
}

void UserInfoTeam::inviteSuccess(std::uint64_t ask) {
  if (shown_ != ask) return;
  scene::Handle<UserInfoTeam> self(this);
  // Runs once the loader has finished: the label fades back in while the loader hides, and when
  // the fade ends the button takes its waiting state. The counter is checked at each stage, since
  // the block can be filled again between them.
  auto after = [self, ask] {
    UserInfoTeam* s = self.get();
    if (!s || s->shown_ != ask) return;
    fadeText(s->_inviteButtonText, 1.f, kTextFadeSeconds, [self, ask] {
      if (UserInfoTeam* b = self.get(); b && b->shown_ == ask) b->setInvite(true, false, true);
    });
    if (auto* l = s->_inviteLoader.get()) {
      scene::Handle<shell::ButtonLoader> loader(l);
      // The loader is reset only after it has finished hiding.
      l->Hide().onComplete([loader] {
        if (auto* x = loader.get()) x->ResetLoader();
      });
    }
  };
  // Without a loader there is nothing to wait for, so the next stage runs at once.
  if (auto* l = _inviteLoader.get()) l->CompleteLoading().onComplete(after);
  else after();
}

void UserInfoTeam::inviteFail(std::uint64_t ask, int status) {
  // Comes before the counter check on purpose of order: a server fault such as 503 is reported
  // even if the block now shows another player. A refusal such as 409 gives no toast and just
  // brings the button back.
  if (serverFault(status) && toast) toast(std::string(lm::Team_Info_RequestError()));
  if (shown_ != ask) return;
  scene::Handle<UserInfoTeam> self(this);
  auto after = [self, ask] {
    UserInfoTeam* s = self.get();
    if (!s || s->shown_ != ask) return;
    if (auto* l = s->_inviteLoader.get()) l->ResetLoader();
    fadeText(s->_inviteButtonText, 1.f, kTextFadeSeconds, [self, ask] {
      // The button accepts clicks again only when its label is fully back, so the invitation can
      // be tried once more.
      if (UserInfoTeam* b = self.get(); b && b->shown_ == ask) b->setInvite(true, true, false);
    });
  };
  if (auto* l = _inviteLoader.get()) l->CancelLoading().onComplete(after);
  else after();
}

// This and the similar queries below answer false when the part is gone or was not found.
bool UserInfoTeam::inviteShown() const { return _inviteButton.get() && _inviteButton->activeSelf(); }
bool UserInfoTeam::inviteInteractable() const {
  scene::Node* n = _inviteButton.get();
  auto* b = n ? n->getComponent<scene::Button>() : nullptr;
  return b && b->interactable();
}
std::string UserInfoTeam::inviteText() const { return read(_inviteButtonText); }
bool UserInfoTeam::unavailableShown() const { return _playerUnavailableContent.get() && _playerUnavailableContent->activeSelf(); }
std::string UserInfoTeam::unavailableText() const { return read(_playerUnavailableDescription); }
bool UserInfoTeam::kickShown() const { return _kickButton.get() && _kickButton->activeSelf(); }
bool UserInfoTeam::visitShown() const { return _visitTeamButton.get() && _visitTeamButton->activeSelf(); }
bool UserInfoTeam::joinShown() const { return _joinButton.get() && _joinButton->activeSelf(); }
std::string UserInfoTeam::teamNameText() const { return read(_teamName); }

}  // namespace tess::teams
