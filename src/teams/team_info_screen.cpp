/*
 * Builds the team information screen out of named scene nodes and fills it from TeamGame, the
 * shared state that game() looks up on use and that may be null. The onCreated methods resolve the
 * handles, so they must run before Initialize, which writes the texts, lays out the two pages and
 * initializes them in turn. The first page switches between a statistics tab and a conditions tab.
 * A leader's save goes from the conditions tab's input fields through a request, and is written
 * back to TeamGame once the request succeeds. Opening the logo editor moves the pages and the
 * header items together.
 */
#include "teams/team_info_screen.h"

#include <fmt/format.h>

#include "link/team_requests.h"
#include "localisation/texts.h"
#include "platform/core/log.h"
#include "platform/scene/input_field.h"
#include "platform/scene/node.h"
#include "shell/graphic_fade.h"
#include "shell/node_tweens.h"
#include "teams/join_conditions.h"
#include "teams/team_creation_rules.h"
#include "teams/team_dashboard.h"
#include "teams/team_game.h"
#include "teams/team_intro_screen.h"
#include "teams/team_logo.h"
#include "teams/team_view_parts.h"

namespace tess::teams {

namespace lm = LanguageManager;

namespace {

TeamGame* game() { return TeamGame::Instance(); }

// False also when there is no TeamGame, so the screen then falls back to the member's view.
bool isLeader() {
  const TeamGame* g = game();
  return g && g->IsLeader();
}

// Null without a TeamGame or without team info; callers must check before reading the conditions.
const link::TeamInfoResponseBody::TeamData* team() {
  const TeamGame* g = game();
  return g ? g->TeamInfo() : nullptr;
}

// Alpha takes care of the look and the raycast flag of the input, so a hidden tab neither shows
// nor catches touches meant for the other one. Does nothing if the tab has no CanvasGroup.
void hideTab(shell::Tab& tab) {
  scene::CanvasGroup* g = tab.CanvasGroup();
  if (!g) return;
  g->setAlpha(0.f);
  g->setBlocksRaycasts(false);
}

}  // namespace

// ---- the two tabs -------------------------------------------------------------------------------

void StatisticsTab::onCreated() {
  sign = 1;
  if (!CanvasGroup()) node().addComponent<scene::CanvasGroup>();
}

// The CanvasGroup has to be added before hideTab, which returns early without one and would leave
// this tab visible over the statistics at the start.
void ConditionsTab::onCreated() {
  sign = -1;
  if (!CanvasGroup()) node().addComponent<scene::CanvasGroup>();
  hideTab(*this);
  _leaderContnet = scene::NodeHandle(parts::node(*this, "Leader"));
  _memberContnet = scene::NodeHandle(parts::node(*this, "Member"));
  _editor = parts::part<JoinConditions>(*this, "Leader/Editor");
  _errorRect = scene::NodeHandle(parts::node(*this, "Leader/Error"));
  _errorText = parts::part<scene::Text>(*this, "Leader/Error/Text");
  _saveButtonText = parts::part<scene::Text>(*this, "Leader/Save/Label");
  _buttonLoader = parts::part<shell::ButtonLoader>(*this, "Leader/Save");
  parts::activate(_errorRect, false);
  parts::onClick(events_, *this, "Leader/Save", &ConditionsTab::SaveButtonListener);
  // The field callbacks hold a handle instead of a raw pointer, so a late edit event finds null
  // once the tab is gone.
  scene::Handle<ConditionsTab> self(this);
  if (JoinConditions* editor = _editor.get()) {
    if (scene::InputField* f = editor->levelField()) {
      events_ += f->onEndEdit.subscribe([self](const std::string& text) {
        if (ConditionsTab* t = self.get()) t->LevelEndEdit(text);
      });
    }
    if (scene::InputField* f = editor->winRateField()) {
      events_ += f->onEndEdit.subscribe([self](const std::string& text) {
        if (ConditionsTab* t = self.get()) t->WinRateEndEdit(text);
      });
    }
  }
}

// The input block is released here as well, because a tab destroyed in the middle of a save would
// not reach the release at the end of save().
void ConditionsTab::onDestroy() {
  events_.clear();
  block_.release();
}

// Gives 0 while no team is loaded, which is then what the fields show and what a malformed entry
// falls back to.
std::int32_t ConditionsTab::currentLevel() { return team() ? team()->joinConditions.level : 0; }
std::int32_t ConditionsTab::currentWinRate() { return team() ? team()->joinConditions.winRate : 0; }

// Shows either the leader's or the member's block, then puts the team's current values into the
// editor fields, overwriting whatever was typed there. The fields are filled for a member too,
// though their block is hidden.
void ConditionsTab::Initialize() {
  const bool leader = isLeader();
  parts::activate(_leaderContnet, leader);
  parts::activate(_memberContnet, !leader);
  JoinConditions* editor = _editor.get();
  if (!editor) return;
  if (scene::InputField* f = editor->levelField()) f->setText(std::to_string(currentLevel()));
  if (scene::InputField* f = editor->winRateField()) f->setText(std::to_string(currentWinRate()));
}

// Reacts to an emptied field alone and puts the team's current level back. Other text stays as
// typed, even if malformed, and is judged in save().
void ConditionsTab::LevelEndEdit(const std::string& text) {
  JoinConditions* editor = _editor.get();
  if (!text.empty() || !editor || !editor->levelField()) return;
  editor->levelField()->setText(std::to_string(currentLevel()));
}

void ConditionsTab::WinRateEndEdit(const std::string& text) {
  JoinConditions* editor = _editor.get();
  if (!text.empty() || !editor || !editor->winRateField()) return;
  editor->winRateField()->setText(std::to_string(currentWinRate()));
}

bool ConditionsTab::leaderShown() const { return parts::shown(_leaderContnet); }
bool ConditionsTab::memberShown() const { return parts::shown(_memberContnet); }
bool ConditionsTab::errorShown() const { return parts::shown(_errorRect); }
std::string ConditionsTab::errorText() const { return parts::read(_errorText); }
std::string ConditionsTab::saveText() const { return parts::read(_saveButtonText); }

// A click during a running save is dropped, so two saves can't overlap and share _level, _winRate
// and block_.
void ConditionsTab::SaveButtonListener() {
  if (saving_.running()) return;
  saving_ = startTask(save());
}

// Runs one save from start to end: parse the fields, block input, fade the label out, show the
// loader, post, wait for the answer, then show the outcome and fade the label back in. Widgets are
// fetched from their handles again after the waits, since they may have gone in the meantime.
Task ConditionsTab::save() {
  TeamGame* g = game();
  JoinConditions* editor = _editor.get();
  if (!g || !g->requests() || !editor) co_return;
  // This tab's own editor takes the marks; a malformed value (or one beyond an int) sends the
  // team's current one.
  const auto level = ParseConditionValue(editor->InputLevel());
  // A bad value is marked but does not stop the save. With a current level of 10 and fields "abc"
  // and "55", the level is marked and the request carries level 10 and winRate 55.
  if (!level) editor->ShowLevelError();
  const auto winRate = ParseConditionValue(editor->WinRateInput());
  if (!winRate) editor->ShowWinRateError();
  // Kept in members so that the values given to TeamGame after the answer are exactly the ones
  // that were sent, whatever the fields hold by then.
  _level = level.value_or(currentLevel());
  _winRate = winRate.value_or(currentWinRate());
  link::EditRequestBody body{2, nlohmann::ordered_json{{"level", _level}, {"winRate", _winRate}}};
  // Taken after the early return above, so that a save that can't start leaves input alone. From
  // here the block is held until the last line.
  if (EventSystemManager* input = EventSystemManager::Instance()) block_ = input->Block();
  scene::Handle<scene::Graphic> text(_saveButtonText.get());
  tween::Tween out = shell::fadeAlpha(text, 0.f, kTextFadeSeconds, 0.f, tween::kDefaultEase);
  // Waiting for the fade to finish keeps the label and the loader from overlapping, and lets the
  // label's text be swapped below while it is invisible.
  co_await out;
  if (shell::ButtonLoader* l = _buttonLoader.get()) l->StartLoading();
  // Shared between this task and the two callbacks; whichever callback runs fills it in, and the
  // wait below ends on it.
  auto answer = std::make_shared<parts::Answer>();
  g->requests()->PostEditLogo(body, parts::succeeded(answer), parts::failed(answer));
  co_await parts::answered(answer);
  tween::Tween end;
  if (answer->ok) {
    parts::write(_saveButtonText, lm::Team_Info_Saved());
    // TeamGame is updated after success alone, so after a failure currentLevel() and
    // currentWinRate() still give the old values.
    if (TeamGame* now = game()) now->SetJoinConditions(_level, _winRate);
    parts::activate(_errorRect, false);
    parts::write(_errorText, "");
    if (shell::ButtonLoader* l = _buttonLoader.get()) end = l->CompleteLoading();
  } else {
    // On failure the label returns to its normal text and the error line appears; it stays until a
    // later save succeeds.
    Log::info("teams: the join conditions were not saved (status {})", answer->status);
    parts::write(_saveButtonText, lm::Team_Save());
    parts::write(_errorText, lm::Team_Info_RequestError());
    parts::activate(_errorRect, true);
    if (shell::ButtonLoader* l = _buttonLoader.get()) end = l->CancelLoading();
  }
  // The closing animation has to end before the loader is hidden and reset, so that the next save
  // starts from a fresh loader.
  co_await end;
  if (shell::ButtonLoader* l = _buttonLoader.get()) {
    tween::Tween hide = l->Hide();
    co_await hide;
  }
  if (shell::ButtonLoader* l = _buttonLoader.get()) l->ResetLoader();
  tween::Tween in = shell::fadeAlpha(text, 1.f, kTextFadeSeconds, 0.f, tween::kDefaultEase);
  // The label fades in during this wait: 0.2 of the 2 seconds go to the fade, and the rest leave
  // the saved text readable. Input stays blocked throughout, so the next save can't begin before
  // the label is back to normal.
  if (answer->ok) {
    co_await WaitSeconds(kSavedSeconds);
    parts::write(_saveButtonText, lm::Team_Save());
  }
  block_.release();
}

// ---- the first page -----------------------------------------------------------------------------

void StatisticsAndConditions::onCreated() {
  if (!_rectTransform) _rectTransform = scene::NodeHandle(&node());
  _statisticsTab = parts::part<StatisticsTab>(*this, "Area/Statistics");
  _conditionsTab = parts::part<ConditionsTab>(*this, "Area/Conditions");
  _selectedTabImage = scene::NodeHandle(parts::node(*this, "Tabs/Marker"));
  _shield = parts::part<TeamShield>(*this, "Shield");
  _leaveButton = scene::NodeHandle(parts::node(*this, "Leave"));
  _leaveTheTeamPopup = parts::part<LeaveTheTeamPopup>(*this, "LeavePopup");
  parts::onClick(_disposables, *this, "Tabs/Statistics", &StatisticsAndConditions::StatisticsButtonListener);
  parts::onClick(_disposables, *this, "Tabs/Conditions", &StatisticsAndConditions::ConditionsButtonListener);
  parts::onClick(_disposables, *this, "Leave", &StatisticsAndConditions::LeaveButtonListener);
}

void StatisticsAndConditions::onDestroy() { _disposables.clear(); }

// Ties the shield to TeamGame, decides who may leave, and places the tabs before the conditions
// tab fills its own fields.
void StatisticsAndConditions::Initialize() {
  TeamGame* g = game();
  scene::Handle<TeamShield> shield = _shield;
  if (g) {
    _disposables += g->ShieldIcons().subscribe([shield](const std::optional<std::vector<std::int32_t>>& ids) {
      // A missing or empty icon list is skipped, so the shield keeps the logo it already has.
      if (TeamShield* s = shield.get(); s && ids && !ids->empty()) s->SetLogo(*ids);
    });
    // The name is set once by hand for the present value; the subscription below covers later
    // changes.
    if (TeamShield* s = shield.get()) s->SetTeamName(g->TeamName());
    _disposables += g->TeamNameChange.subscribe([shield](const std::string& name) {
      if (TeamShield* s = shield.get()) s->SetTeamName(name);
    });
  }
  // The leader gets no leave button; anyone else does.
  parts::activate(_leaveButton, !isLeader());
  StatisticsTab* stats = _statisticsTab.get();
  ConditionsTab* conditions = _conditionsTab.get();
  if (stats && conditions) {
    // Places the conditions one tab width to the right of the statistics: with a width of 600 they
    // stand at x 0 and 600. Each keeps its own y.
    const float width = stats->node().transform().size().x;
    stats->node().transform().setAnchoredPosition({0.f, stats->node().transform().anchoredPosition().y});
    conditions->node().transform().setAnchoredPosition({width, conditions->node().transform().anchoredPosition().y});
  }
  if (conditions) conditions->Initialize();
}

void StatisticsAndConditions::LeaveButtonListener() {
  if (LeaveTheTeamPopup* p = _leaveTheTeamPopup.get()) p->Show();
}

// Slides the marker to the x of the given button. The two are siblings under "Tabs", which is what
// makes their anchored positions comparable. If either node is missing, nothing moves.
void StatisticsAndConditions::slideMarker(const char* button) {
  scene::Node* marker = _selectedTabImage.get();
  scene::Node* target = node().find(button);
  if (!marker || !target) return;
  // The previous slide must be stopped first, or two tweens would pull the marker's x in different
  // directions after quick taps.
  marker_.kill();
  marker_ = shell::moveAnchoredX(marker, target->transform().anchoredPosition().x, kMarkerSeconds)
                .setEase(tween::Ease::OutExpo);
}

// _mode is false on the statistics and true on the conditions. A tap on the tab already open
// returns at once, so its animation isn't replayed and the flag isn't flipped the wrong way.
void StatisticsAndConditions::StatisticsButtonListener() {
  if (!_mode) return;
  slideMarker("Tabs/Statistics");
  if (ConditionsTab* c = _conditionsTab.get()) c->Hide();
  if (StatisticsTab* s = _statisticsTab.get()) s->Show();
  _mode = !_mode;
}

// Mirror of the statistics listener: it acts while _mode is false and leaves it true.
void StatisticsAndConditions::ConditionsButtonListener() {
  if (_mode) return;
  slideMarker("Tabs/Conditions");
  if (StatisticsTab* s = _statisticsTab.get()) s->Hide();
  if (ConditionsTab* c = _conditionsTab.get()) c->Show();
  _mode = !_mode;
}

bool StatisticsAndConditions::leaveShown() const { return parts::shown(_leaveButton); }

// ---- the dashboard's way in ----

void TeamInfoButton::onCreated() {
  auto* button = node().getComponent<scene::Button>();
  if (!button) {
    Log::error("view '{}': the team information button needs a button", node().name());
    return;
  }
  // TeamGame is looked up at the moment of the click, not when the button is created, and a player
  // without a team gets no transition.
  clicks_ += button->onClick.subscribe([] {
    if (TeamGame* g = game(); g && g->IsInTeam()) g->DashboardToTeamInfoTransition();
  });
}

// ---- the screen ---------------------------------------------------------------------------------

void TeamInfoScreen::onCreated() {
  _canvasGroup = node().getComponent<scene::CanvasGroup>();
  if (!_canvasGroup) _canvasGroup = node().addComponent<scene::CanvasGroup>();
  // The screen starts invisible and deaf to input until show() fades it in.
  _canvasGroup->setAlpha(0.f);
  _canvasGroup->setBlocksRaycasts(false);
  _main = parts::part<StatisticsAndConditions>(*this, "Pages/Main");
  _logo = parts::part<LogoEdit>(*this, "Pages/Logo");
  // The order matters: the index in this list becomes the page's horizontal place in Initialize,
  // with the main page first and the logo editor beside it.
  _horizontalFlow = {scene::Handle<shell::HorizontalFlowItem>(_main.get()),
                     scene::Handle<shell::HorizontalFlowItem>(_logo.get())};
  for (int i = 0; i < 2; ++i) {
    _verticalFlow.emplace_back(parts::part<shell::VerticalFlowItem>(*this, "Header/Item" + std::to_string(i)));
  }
  _editLogoButton = scene::NodeHandle(parts::node(*this, "Pages/Main/EditLogo"));
  _randomButtonContent = scene::NodeHandle(parts::node(*this, "Pages/Logo/Random"));
  parts::onClick(clicks_, *this, "Header/Item0/Close", &TeamInfoScreen::CloseButtonListener);
  parts::onClick(clicks_, *this, "Pages/Main/EditLogo", &TeamInfoScreen::EditLogoButtonListener);
  parts::onClick(clicks_, *this, "Pages/Logo/Cancel", &TeamInfoScreen::EditLogoCancelButtonListener);
}

void TeamInfoScreen::onDestroy() { clicks_.clear(); }

// The container is ignored; the data comes from TeamGame. The two logo controls are shown to the
// leader alone, so a member has no button leading to the second page.
void TeamInfoScreen::Initialize(const shell::IViewDataContainer*) {
  SetTeamInfo();
  const bool leader = isLeader();
  parts::activate(_editLogoButton, leader);
  parts::activate(_randomButtonContent, leader);
  for (std::size_t i = 0; i < _horizontalFlow.size(); ++i) {
    shell::HorizontalFlowItem* page = _horizontalFlow[i].get();
    if (!page) continue;
    // Pages stand side by side by index: with a width of 1080 the main page is at x 0 and the logo
    // page at 1080.
    if (scene::RectTransform* t = page->RectTransform()) t->setAnchoredPosition({static_cast<float>(i) * t->rect().w, 0.f});
    page->Initialize();
  }
  for (std::size_t i = 0; i < _verticalFlow.size(); ++i) {
    shell::VerticalFlowItem* item = _verticalFlow[i].get();
    if (!item) continue;
    // An item without a node set for its rect falls back to its own, and this has to happen before
    // the rect is used for placing it.
    if (!item->_rectTransform) item->_rectTransform = scene::NodeHandle(&item->node());
    // Header items are stacked upwards in the same way: with a height of 120 they stand at y 0 and
    // 120, so the second comes in when the header moves down.
    if (scene::RectTransform* t = item->RectTransform()) t->setAnchoredPosition({0.f, static_cast<float>(i) * t->rect().h});
  }
}

// Copies the present team data into the texts. It holds no subscription, so it must be called
// again to pick up later changes. Without team data it logs a warning and leaves the texts
// untouched.
void TeamInfoScreen::SetTeamInfo() {
  const TeamGame* g = game();
  const link::TeamInfoResponseBody* data = g && g->TeamData() ? &*g->TeamData() : nullptr;
  const auto* info = data && data->teamData ? &*data->teamData : nullptr;
  if (!info) {
    Log::warning("teams: the team information opened without team data");
    return;
  }
  // A path with no text in the template is skipped, so one missing label doesn't stop the others.
  auto put = [this](const char* path, const std::string& value) {
    if (scene::Text* t = parts::part<scene::Text>(*this, path)) t->setText(value);
  };
  // The icon's name is part of the string itself: 12 wins give "battleIcon 12".
  put("Pages/Main/Area/Statistics/BattleWins", fmt::format("battleIcon {}", data->teamStats.battleWins));
  put("Pages/Main/Area/Statistics/Battles", std::to_string(data->teamStats.totalBattles));
  put("Pages/Main/Area/Statistics/Games", std::to_string(data->teamStats.totalGames));
  put("Pages/Main/Area/Statistics/Stars", fmt::format("starIcon {}", data->teamStats.totalStars));
  put("Pages/Main/Area/Statistics/Players", fmt::format("playerIcon {}", data->teamUsers.size()));
  put("Pages/Main/Area/Statistics/Id", fmt::format("ID: {}", info->teamId));
  put("Pages/Main/Area/Statistics/Name", info->name);
  put("Header/Item0/Title", info->name);
  put("Pages/Main/Area/Statistics/Created", info->creationDate);
  put("Pages/Main/Area/Conditions/Member/WinRate", fmt::format("{}%", info->joinConditions.winRate));
  put("Pages/Main/Area/Conditions/Member/Level", std::to_string(info->joinConditions.level));
}

// Gives an empty string for a missing node or one without a text, so a caller can't tell these
// from a text that is empty.
std::string TeamInfoScreen::text(const std::string& name) const {
  const scene::Node* n = node().find(name);
  const scene::Text* t = n ? n->getComponent<scene::Text>() : nullptr;
  return t ? t->text() : std::string();
}

bool TeamInfoScreen::editLogoShown() const { return parts::shown(_editLogoButton); }

void TeamInfoScreen::CloseButtonListener() {
  if (TeamGame* g = game()) g->TeamInfoToDashboardTransition();
}

// Moves pages and header as one: left and down towards the logo editor, right and up on the way
// back. Both lists must get matching directions, or the header would no longer belong to the page
// in view.
void TeamInfoScreen::move(bool toLogo) {
  for (auto& h : _horizontalFlow) {
    if (h) h->Move(toLogo ? shell::HorizontalFlowItem::Direction::Left : shell::HorizontalFlowItem::Direction::Right);
  }
  for (auto& h : _verticalFlow) {
    if (h) h->Move(toLogo ? shell::VerticalFlowItem::Direction::Down : shell::VerticalFlowItem::Direction::Up);
  }
}

void TeamInfoScreen::EditLogoButtonListener() { move(true); }
void TeamInfoScreen::EditLogoCancelButtonListener() { move(false); }

// Showing and hiding share one fade and differ in the target alpha, 1 here and 0 in hide(). Both
// pass the same animation id.
Task TeamInfoScreen::show(shell::Action beforeShow, shell::Action afterShow) {
  return fadeTeamScreen(_canvasGroup, 1.f, kFadeSeconds, animationId(), std::move(beforeShow), std::move(afterShow));
}

Task TeamInfoScreen::hide(shell::Action beforeHide, shell::Action afterHide) {
  return fadeTeamScreen(_canvasGroup, 0.f, kFadeSeconds, animationId(), std::move(beforeHide), std::move(afterHide));
}

}  // namespace tess::teams
