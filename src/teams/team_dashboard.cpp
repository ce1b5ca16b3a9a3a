/*
 * Builds and drives the team dashboard from what the TeamGame controller holds. The screen checks
 * that a team is loaded, then initializes the top panel, the tabs and the chat in that order, and
 * each reads the controller through game(). Afterwards updates come by subscription: battle and
 * shield changes reach the top panel, while a change of members rewrites the count in the tabs and
 * rebuilds the list through the screen. Scene objects are held by handles that can go empty, so
 * they are looked up again at each use, above all in callbacks and after a co_await.
 */
#include "teams/team_dashboard.h"

#include <algorithm>

#include <fmt/format.h>

#include "link/account.h"
#include "localisation/language.h"
#include "localisation/texts.h"
#include "platform/core/log.h"
#include "platform/scene/node.h"
#include "platform/scene/selectable.h"
#include "platform/scene/template_library.h"
#include "platform/scene/while_alive.h"
#include "platform/scene/world.h"
#include "shell/node_tweens.h"
#include "link/team_requests.h"
#include "shell/user_info_panel.h"
#include "teams/battle_tab.h"
#include "teams/team_game.h"
#include "teams/team_intro_screen.h"
#include "teams/team_view_parts.h"

namespace tess::teams {

using namespace parts;

namespace lm = LanguageManager;

namespace {

// May be null when no controller exists, so callers test it before use.
TeamGame* game() { return TeamGame::Instance(); }

// Gives 0 when there is no controller or no team data, so the members label then reads "0/0".
int membersMax() {
  const TeamGame* g = game();
  return g && g->TeamData() ? g->TeamData()->configs.maxMembersCount : 0;
}

}  // namespace

// ---- the message popup ----------------------------------------------------------------------------------

void TeamMessagePoopup::onCreated() {
  // The canvas group is added when the node has none, because the fades and the input switches
  // both work through it. The popup starts transparent and lets taps through to what lies under
  // it.
  _canvasGroup = node().getComponent<scene::CanvasGroup>();
  if (!_canvasGroup) _canvasGroup = node().addComponent<scene::CanvasGroup>();
  _canvasGroup->setAlpha(0.f);
  _canvasGroup->setBlocksRaycasts(false);
  _canvasGroup->setInteractable(false);
  onClick(clicks_, *this, "Card/Main", &TeamMessagePoopup::MainButtonListener);
  // The close button is optional: a popup laid out without "Card/Close" gets no subscription for
  // it.
  if (node().find("Card/Close")) onClick(clicks_, *this, "Card/Close", &TeamMessagePoopup::CloseButtonListener);
}

// Hiding is requested before OnClick is raised, so a subscriber runs when the popup is already on
// its way out and may open something else.
void TeamMessagePoopup::MainButtonListener() {
  Hide();
  OnClick.raise();
}

void TeamMessagePoopup::CloseButtonListener() { Hide(); }

// Input is switched on only after the fade has finished. The canvas group is fetched again after
// the wait because the node may have been destroyed during the half second of fading.
Task TeamMessagePoopup::show(shell::Action, shell::Action) {
  tween::Tween fade = shell::fadeGroup(_canvasGroup.get(), 1.f, kFadeSeconds).setId(animationId());
  co_await fade;
  if (scene::CanvasGroup* g = _canvasGroup.get()) {
    g->setBlocksRaycasts(true);
    g->setInteractable(true);
  }
}

// The reverse order of show: input goes off before the fade starts, so a fading popup cannot be
// tapped a second time.
Task TeamMessagePoopup::hide(shell::Action, shell::Action) {
  if (scene::CanvasGroup* g = _canvasGroup.get()) {
    g->setBlocksRaycasts(false);
    g->setInteractable(false);
  }
  tween::Tween fade = shell::fadeGroup(_canvasGroup.get(), 0.f, kFadeSeconds).setId(animationId());
  co_await fade;
}

// ---- a member's row ---------------------------------------------------------------------------------------

void TeamMemberItem::onCreated() {
  _avatarImage = part<scene::RawImage>(*this, "Avatar");
  _levelText = part<scene::Text>(*this, "Level/Text");
  _positionText = part<scene::Text>(*this, "Position");
  _usernameText = part<scene::Text>(*this, "Name");
  _roleTextLeader = part<scene::Text>(*this, "RoleLeader");
  _roleTextMember = part<scene::Text>(*this, "RoleMember");
  _starsContent = parts::node(*this, "Stars");
  _starsCount = part<scene::Text>(*this, "Stars/Count");
  _canvasGroup = node().getComponent<scene::CanvasGroup>();
  if (!_canvasGroup) _canvasGroup = node().addComponent<scene::CanvasGroup>();
  // The empty path stands for the row's own node, so a tap anywhere on the row opens the profile.
  onClick(clicks_, *this, "", &TeamMemberItem::ButtonListener);
  scene::Handle<TeamMemberItem> self(this);
  // This subscription lives in clicks_ and not in _disposables, because Initialize clears
  // _disposables and the row must go on following the language. The initialized_ test keeps a row
  // without a member, such as the spacer, from writing a role label.
  clicks_ += lm::OnLanguageChange().subscribe([self] {
    if (auto* item = self.get(); item && item->initialized_) item->writeRole();
  });
}

void TeamMemberItem::onDestroy() {
  _disposables.clear();
  clicks_.clear();
}

void TeamMemberItem::Initialize(const link::TeamMemberInfo& data, int position) {
  write(_positionText, std::to_string(position));
  write(_usernameText, data.name);
  // The record must be stored before writeRole, which reads the leader flag from _info and not
  // from the argument. The tap handler uses the same copy later.
  _info = data;
  initialized_ = true;
  writeRole();
  // The star block is switched off for a member with 0 stars, and the count then keeps its old
  // text, which is not visible.
  activate(_starsContent, data.stars > 0);
  if (data.stars > 0) write(_starsCount, std::to_string(data.stars));
  write(_levelText, std::to_string(data.level));
  // Dropping the earlier picture subscription first keeps a row that is given another member from
  // receiving the former member's picture.
  _disposables.clear();
  const TeamGame* g = game();
  if (const auto* picture = g ? g->Avatar(data.userId) : nullptr) {
    // The callback captures a handle to the image and not the row, so a picture that arrives after
    // the row was destroyed finds an empty handle and is ignored. A null bitmap leaves the present
    // texture in place.
    scene::Handle<scene::RawImage> image = _avatarImage;
    _disposables += picture->subscribe([image](const render::BitmapPtr& bitmap) {
      if (scene::RawImage* i = image.get(); i && bitmap) i->texture = bitmap;
    });
  }
}

// The two roles have separate labels, and exactly one is left active. The other is also blanked,
// so no text in a former role or language stays behind in it.
void TeamMemberItem::writeRole() {
  scene::Text* leader = _roleTextLeader.get();
  scene::Text* member = _roleTextMember.get();
  if (_info.leader) {
    if (member) {
      member->node().setActive(false);
      member->setText("");
    }
    if (leader) {
      leader->node().setActive(true);
      leader->setText(lm::Team_Leader() + "icon");
    }
  } else {
    if (member) {
      member->node().setActive(true);
      member->setText(lm::Team_Member());
    }
    if (leader) {
      leader->node().setActive(false);
      leader->setText("");
    }
  }
}

void TeamMemberItem::Hide() {
  // The row is made transparent but stays active, so it still takes up its place in the list;
  // switching the node off would remove the gap it is there to make.
  if (scene::CanvasGroup* g = _canvasGroup.get()) {
    g->setAlpha(0.f);
    g->setBlocksRaycasts(false);
    g->setInteractable(false);
  }
}

void TeamMemberItem::ButtonListener() { showMemberProfile(_info); }

void showMemberProfile(const link::TeamMemberInfo& member) {
  shell::UserInfoPanel* panel = shell::UserInfoPanel::instance();
  if (!panel) {
    Log::error("teams: no profile panel to show member {}", member.userId);
    return;
  }
  // The player's own row branches off before the badges are read, since his own panel is opened
  // without them.
  if (member.userId == link::Account::current().userId) {
    panel->ShowPlayerPanel();
    return;
  }
  std::map<std::string, std::int32_t> badges;
  // Badges come as loose JSON, so each entry is checked by itself and a malformed one is skipped
  // without losing the rest. An id given as a string is used as it is, and a numeric id such as 7
  // becomes the key "7". If an id occurs twice, the later level replaces the earlier one.
  if (member.bages.is_array()) {
    for (const auto& b : member.bages) {
      if (!b.is_object()) continue;
      const auto id = b.find("bage");
      const auto level = b.find("level");
      if (id == b.end() || level == b.end() || !level->is_number_integer()) continue;
      badges[id->is_string() ? id->get<std::string>() : id->dump()] = level->get<std::int32_t>();
    }
  }
  panel->ShowUserPanel(member, badges);
}

std::string TeamMemberItem::positionText() const { return read(_positionText); }
std::string TeamMemberItem::nameText() const { return read(_usernameText); }
std::string TeamMemberItem::levelText() const { return read(_levelText); }
// Picks the label by the stored record, which is the same test writeRole uses to decide which of
// the two has text.
std::string TeamMemberItem::roleText() const { return _info.leader ? read(_roleTextLeader) : read(_roleTextMember); }
bool TeamMemberItem::leaderShown() const {
  const scene::Text* t = _roleTextLeader.get();
  return t && t->node().activeSelf();
}
bool TeamMemberItem::starsShown() const { return switchedOn(_starsContent); }
std::string TeamMemberItem::starsText() const { return read(_starsCount); }
render::BitmapPtr TeamMemberItem::avatar() const {
  const scene::RawImage* i = _avatarImage.get();
  return i ? i->texture : nullptr;
}
// An exact comparison with 0 works here because Hide writes that very value.
bool TeamMemberItem::hidden() const {
  const scene::CanvasGroup* g = _canvasGroup.get();
  return g && g->alpha() == 0.f && !g->blocksRaycasts();
}

// ---- the member tab ---------------------------------------------------------------------------------------

void TeamTab::onCreated() {
  content_ = parts::node(*this, "List/Viewport/Content");
  _shareYourTeamContent = parts::node(*this, "List/Viewport/Content/Share");
  _notEnoughPlayersContnet = parts::node(*this, "List/Viewport/Content/FewPlayers");
  _contentCanvasGroup = part<scene::CanvasGroup>(*this, "List/Viewport/Content");
}

// Adds rows to whatever _items already holds, so a rebuild has to call ClearList first, as
// ReInitialize does. The fade-in and the hint for small teams are left to finishList, which runs a
// frame later.
void TeamTab::Initialize() {
  const TeamGame* g = game();
  if (!g || !g->TeamData()) {
    Log::error("teams: the member list has no team to show");
    return;
  }
  const link::TeamInfoResponseBody& team = *g->TeamData();
  const bool leader = g->IsLeader();
  const int count = g->MembersCount();
  // Only the leader is asked to share the team, and only while there is room: with 29 members of
  // 30 the block shows, with 30 of 30 it does not.
  activate(_shareYourTeamContent, leader && count < team.configs.maxMembersCount);
  // The sort works on a copy, so the controller's list keeps the server's order. A stable sort is
  // needed to keep that order among members with equal stars; for stars 5, 9, 5 the rows show the
  // second, the first and then the third member.
  std::vector<link::TeamMemberInfo> members = team.teamUsers;
  std::stable_sort(members.begin(), members.end(),
                   [](const link::TeamMemberInfo& a, const link::TeamMemberInfo& b) { return a.stars > b.stars; });
  scene::Node* content = content_.get();
  scene::World* world = node().world();
  if (!content || !world) return;
  auto makeRow = [&]() -> TeamMemberItem* {
    scene::Node* row = scene::instantiate(*world, kRowTemplate, content);
    auto* item = row ? row->getComponent<TeamMemberItem>() : nullptr;
    if (!item) {
      Log::error("teams: the template {} gave no member row", kRowTemplate);
      // A template without the row component is destroyed at once, otherwise an empty node would
      // stay in the list with no handle in _items to clear it by.
      if (row) row->destroy();
      return nullptr;
    }
    _items.emplace_back(item);
    return item;
  };
  for (std::size_t i = 0; i < members.size(); ++i) {
    // The index starts at 0 and the shown position at 1. A row that could not be made is skipped
    // without shifting the positions of the others.
    if (TeamMemberItem* item = makeRow()) item->Initialize(members[i], static_cast<int>(i) + 1);
  }
  // The test counts rows really made: 10 members get no spacer, while 11 get one as a twelfth row.
  // The spacer goes into _items too, so ClearList removes it, and items() may be one longer than
  // the team.
  if (_items.size() > static_cast<std::size_t>(kSpacerAfter)) {
    if (TeamMemberItem* spacer = makeRow()) spacer->Hide();
  }
  finishing_ = startTask(finishList());
}

Task TeamTab::finishList() {
  co_await NextFrame{};
  const TeamGame* g = game();
  const bool few = g && g->MembersCount() < kFewPlayers && g->IsLeader();
  activate(_notEnoughPlayersContnet, few);
  // The new rows were added after the hint under the same parent, so the hint has to be moved to
  // the end to appear below them.
  if (scene::Node* hint = _notEnoughPlayersContnet.get()) hint->setAsLastSibling();
  tween::Tween fade = shell::fadeGroup(_contentCanvasGroup.get(), 1.f, kContentFadeSeconds).setId(animationId());
  co_await fade;
}

// The old rows are removed only when the list has faded out, so the exchange is not seen;
// Initialize then starts the fade back in. The new rows are built from the controller's data at
// that later moment, not at the time of the call.
void TeamTab::ReInitialize() {
  scene::Handle<TeamTab> self(this);
  shell::fadeGroup(_contentCanvasGroup.get(), 0.f, 0.4f).setId(animationId()).onComplete([self] {
    TeamTab* tab = self.get();
    if (!tab) return;
    tab->ClearList();
    tab->Initialize();
  });
}

void TeamTab::ClearList() {
  for (auto& item : _items) {
    if (TeamMemberItem* i = item.get()) i->node().destroy();
  }
  // A row may already be gone with its parent, so its handle is tested before destroying. The
  // handles are dropped either way, since the spacer test in Initialize looks at the size of
  // _items.
  _items.clear();
}

bool TeamTab::shareHintShown() const { return switchedOn(_shareYourTeamContent); }
bool TeamTab::fewPlayersHintShown() const { return switchedOn(_notEnoughPlayersContnet); }

// ---- the tabs --------------------------------------------------------------------------------------------------

std::function<std::chrono::system_clock::time_point()>& TeamTabs::clock() {
  static std::function<std::chrono::system_clock::time_point()> now;
  return now;
}

int TeamTabs::DaysLeft(link::TeamTime endDate, std::chrono::system_clock::time_point now) {
  using namespace std::chrono;
  // Both times are brought to milliseconds before the cast to days. With 71 hours left the result
  // is 2, with 23 hours it is 0, and an end 30 hours ago gives -1, which the next step turns into
  // 0.
  const auto left = duration_cast<milliseconds>(endDate - time_point_cast<milliseconds>(now));
  const auto days = duration_cast<std::chrono::days>(left).count();  // truncated toward zero
  return days > 0 ? static_cast<int>(days) : 0;
}

void TeamTabs::onCreated() {
  _teamTab = part<TeamTab>(*this, "Pages/TeamTab");
  _battleTab = part<shell::Tab>(*this, "Pages/BattleTab");
  _selectedTabImage = parts::node(*this, "Buttons/Marker");
  _membersCount = part<scene::Text>(*this, "Buttons/Members/Count");
  _daysLeft = part<scene::Text>(*this, "Buttons/Days/Count");
  onClick(clicks_, *this, "Buttons/Battle", &TeamTabs::BattleTabButtonListener);
  onClick(clicks_, *this, "Buttons/Team", &TeamTabs::TeamTabButtonListener);
}

void TeamTabs::onDestroy() { membersChanged_.reset(); }

void TeamTabs::InitializeTeamTabs() {
  MembersChanged();
  if (TeamGame* g = game()) {
    scene::Handle<TeamTabs> self(this);
    // The subscription covers only the count label; the list itself is rebuilt through the
    // dashboard screen's own subscription.
    membersChanged_ = g->OnMembersChanged.subscribe(scene::whileAlive(self, &TeamTabs::MembersChanged));
  }
  if (TeamTab* tab = _teamTab.get()) tab->Initialize();
  if (auto* battle = dynamic_cast<BattleTab*>(_battleTab.get())) battle->Initialize();
  // _mode starts false, which stands for the team tab, so this call flips it and brings the battle
  // tab to the front. If the battle tab is already selected the call does nothing.
  BattleTabButtonListener();
  TeamGame* g = game();
  if (!g || !g->requests()) return;
  // The reply may come after this component is gone. The weak pointer expires together with
  // alive_, and the handle is tested as well before the text is used.
  std::weak_ptr<int> alive = alive_;
  scene::Handle<TeamTabs> self(this);
  g->requests()->GetBattleDetails(
      [self, alive](std::string text) {
        if (alive.expired()) return;
        if (TeamTabs* t = self.get()) t->BattleDetailsSuccess(text);
      },
      [](std::string, int status) { Log::info("teams: the battle details failed (status {}); the days stay", status); });
}

void TeamTabs::MembersChanged() {
  const TeamGame* g = game();
  write(_membersCount, fmt::format("{}/{}", g ? g->MembersCount() : 0, membersMax()));
}

void TeamTabs::BattleDetailsSuccess(const std::string& response) {
  // With exceptions turned off, text that is not JSON gives a discarded value, which is not an
  // object and so ends in the error branch below. The label then keeps what it showed before.
  const auto reply = nlohmann::json::parse(response, nullptr, false);
  const auto end = reply.is_object() ? reply.find("endDate") : reply.end();
  std::optional<link::TeamTime> endDate;
  if (reply.is_object() && end != reply.end() && end->is_string()) endDate = link::parseTeamTime(end->get<std::string>());
  if (!endDate) {
    Log::error("teams: the battle details have no readable end date; the days stay");
    return;
  }
  // The replaceable clock is used when one is set, which lets the days be counted from a chosen
  // moment.
  const auto now = clock() ? clock()() : std::chrono::system_clock::now();
  write(_daysLeft, std::to_string(DaysLeft(*endDate, now)));
}

// The marker's two places mirror each other around x = 0, so changing sides is a change of sign:
// from -120 it slides to 120, and the next time back. This holds only if it is called once per
// real change of tab, which the _mode tests in both listeners ensure.
void TeamTabs::moveMarker() {
  scene::Node* marker = _selectedTabImage.get();
  if (!marker) return;
  shell::moveAnchoredX(marker, -marker->transform().anchoredPosition().x, kMarkerSeconds).setEase(tween::Ease::OutExpo);
}

void TeamTabs::BattleTabButtonListener() {
  // A tap on the tab already shown must stop here, or the marker would slide to the wrong button.
  if (_mode) return;
  moveMarker();
  if (TeamTab* t = _teamTab.get()) t->Hide();
  if (shell::Tab* b = _battleTab.get()) b->Show();
  _mode = !_mode;
}

void TeamTabs::TeamTabButtonListener() {
  if (!_mode) return;
  moveMarker();
  if (shell::Tab* b = _battleTab.get()) b->Hide();
  if (TeamTab* t = _teamTab.get()) t->Show();
  _mode = !_mode;
}

void TeamTabs::ReInitializeTeamTab() {
  if (TeamTab* t = _teamTab.get()) t->ReInitialize();
}

float TeamTabs::markerX() const {
  const scene::Node* marker = _selectedTabImage.get();
  return marker ? marker->transform().anchoredPosition().x : 0.f;
}
std::string TeamTabs::membersText() const { return read(_membersCount); }
std::string TeamTabs::daysLeftText() const { return read(_daysLeft); }

// ---- the top panel ---------------------------------------------------------------------------------------------

void TeamGameTopPanel::onCreated() {
  _shield = part<TeamShield>(*this, "Shield");
  title_ = part<scene::Text>(*this, "Info/Title");
  id_ = part<scene::Text>(*this, "Info/Id");
  _playButton = part<scene::Image>(*this, "Play");
  _notEnoughPlayersPopup = part<TeamMessagePoopup>(*this, "NotEnoughPlayers");
  _maxGamesReachedPopup = part<TeamMessagePoopup>(*this, "MaxGamesReached");
  _joinBattleDropdown = part<JoinBattelDropdown>(*this, "JoinBattle");
  // The tap is kept in the same bag as the controller subscriptions made in Initialize, so that
  // bag may be cleared only when the panel goes away; clearing it earlier would leave the play
  // button dead.
  onClick(_disposables, *this, "Play", &TeamGameTopPanel::ShowJoinBattleDropdown);
  setPlayLook(false);
}

void TeamGameTopPanel::onDestroy() { _disposables.clear(); }

void TeamGameTopPanel::Initialize(const std::string& name, int teamId) {
  TeamGame* g = game();
  scene::Handle<TeamGameTopPanel> self(this);
  if (g) {
    _disposables += g->BattleUpdates().subscribe([self](const std::optional<link::BattleUpdates>& updates) {
      TeamGameTopPanel* p = self.get();
      // An empty value means that no battle figures are known, and the button keeps its present
      // look. With figures, 2 of 3 games played gives red and 3 of 3 gives grey.
      if (!p || !updates) return;
      p->setPlayLook(updates->games < updates->maxGames);
    });
    _disposables += g->ShieldIcons().subscribe([self](const std::optional<std::vector<std::int32_t>>& ids) {
      TeamGameTopPanel* p = self.get();
      // The controller empties the icons when a team is forgotten; the shield keeps its last logo
      // until a new one is published.
      if (!p || !ids) return;
      if (TeamShield* s = p->_shield.get()) s->SetLogo(*ids);
    });
    _disposables += g->TeamNameChange.subscribe([self](const std::string& teamName) {
      TeamGameTopPanel* p = self.get();
      if (!p) return;
      if (TeamShield* s = p->_shield.get()) s->SetTeamName(teamName);
    });
  }
  if (TeamShield* s = _shield.get()) s->SetTeamName(name);
  if (scene::Node* widget = node().find("BattleStars")) {
    if (auto* b = widget->getComponent<BattleStars>()) b->Initialize();
  }
  write(title_, name);
  write(id_, fmt::format("ID: {}", teamId));
}

void TeamGameTopPanel::ShowJoinBattleDropdown() {
  const TeamGame* g = game();
  if (!g || !g->TeamData()) return;
  // The order decides which reason the player sees: a playable game wins, then the used-up games,
  // and only then the lack of players. When none of the three applies, the tap does nothing.
  if (g->BattleAvailable()) {
    if (JoinBattelDropdown* d = _joinBattleDropdown.get()) d->Show();
    return;
  }
  if (g->MaxBattlesReached()) {
    if (TeamMessagePoopup* p = _maxGamesReachedPopup.get()) p->Show();
    return;
  }
  if (g->MembersCount() < g->TeamData()->configs.minPlayerCount) {
    if (TeamMessagePoopup* p = _notEnoughPlayersPopup.get()) p->Show();
  }
}

std::string TeamGameTopPanel::titleText() const { return read(title_); }
std::string TeamGameTopPanel::idText() const { return read(id_); }
void TeamGameTopPanel::setPlayLook(bool red) {
  scene::Image* play = _playButton.get();
  if (!play) return;
  const render::Color c = red ? kRed : kGray;
  if (auto* button = play->node().getComponent<scene::Button>()) {
    // The button tints its picture by state: its colours are the look.
    button->colors.normal = button->colors.highlighted = c;
    // Pressed is the same colour with its channels at 85 percent and the alpha unchanged; disabled
    // keeps the colour at an alpha of 0.4.
    button->colors.pressed = render::Color(c.r * 0.85f, c.g * 0.85f, c.b * 0.85f, c.a);
    button->colors.disabled = c.withAlpha(0.4f);
  }
  // The picture itself is coloured too, and playButtonRed reads the look back from it.
  play->setColor(c);
}

bool TeamGameTopPanel::playButtonRed() const {
  const scene::Image* play = _playButton.get();
  return play && play->color() == kRed;
}

// ---- the screen ----------------------------------------------------------------------------------------------

void TeamDashboardScreen::onCreated() {
  _canvasGroup = node().getComponent<scene::CanvasGroup>();
  if (!_canvasGroup) _canvasGroup = node().addComponent<scene::CanvasGroup>();
  _canvasGroup->setAlpha(0.f);
  _canvasGroup->setBlocksRaycasts(false);
  _topPanel = part<TeamGameTopPanel>(*this, "TopPanel");
  _teamTabs = part<TeamTabs>(*this, "Tabs");
  _teamChat = part<TeamChat>(*this, "Chat");
  onClick(clicks_, *this, "TopPanel/Home", &TeamDashboardScreen::HomeButtonListener);
}

void TeamDashboardScreen::onDestroy() {
  // The controller can outlive the screen, so the subscription is ended before the base class
  // tears the screen down.
  membersChanged_.reset();
  BaseScreen::onDestroy();
}

void TeamDashboardScreen::Initialize(const shell::IViewDataContainer*) {
  TeamGame* g = game();
  const auto* team = g ? g->TeamInfo() : nullptr;
  if (!team) {
    Log::error("teams: the dashboard was opened without a team");
    return;
  }
  // The parts are initialized only after the team was found, as the top panel needs its name and
  // id. Without a team they stay as created.
  if (TeamGameTopPanel* top = _topPanel.get()) top->Initialize(team->name, team->teamId);
  if (TeamTabs* tabs = _teamTabs.get()) tabs->InitializeTeamTabs();
  if (TeamChat* chat = _teamChat.get()) chat->Initialize();
  scene::Handle<TeamDashboardScreen> self(this);
  // Subscribed after the tabs have built their first list, so this handler only ever rebuilds an
  // existing one.
  membersChanged_ = g->OnMembersChanged.subscribe(scene::whileAlive(self, &TeamDashboardScreen::ReInitializeTeamTab));
}

void TeamDashboardScreen::ReInitializeTeamTab() {
  if (TeamTabs* tabs = _teamTabs.get()) tabs->ReInitializeTeamTab();
}

void TeamDashboardScreen::HomeButtonListener() {
  // Closing goes through the controller, which also fades the canvas and destroys the other team
  // screens; hiding only this one would leave them behind.
  if (TeamGame* g = game()) g->HideTeamScreen();
}

Task TeamDashboardScreen::show(shell::Action beforeShow, shell::Action afterShow) {
  return fadeTeamScreen(_canvasGroup, 1.f, kFadeSeconds, animationId(), std::move(beforeShow), std::move(afterShow));
}

Task TeamDashboardScreen::hide(shell::Action beforeHide, shell::Action afterHide) {
  return fadeTeamScreen(_canvasGroup, 0.f, kFadeSeconds, animationId(), std::move(beforeHide), std::move(afterHide));
}

}  // namespace tess::teams
