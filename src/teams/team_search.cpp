/*
 * Runs the team search: a paged list of teams, a bar that searches by name, and rows whose button
 * joins a team or accepts its invitation. TeamSearchScreen asks for a page, SearchPaging judges
 * the answer, parseSearchResults turns it into SearchResultData, and the scroll view binds that to
 * reused TeamItem rows. A search takes another path: TeamSearchPanel checks the answer and raises
 * it as text, and the screen fills a second list with it. Answers come later than the calls, so
 * callbacks go through handles, and rows and searches also compare a counter to drop answers that
 * are out of date. Rows find the screen through g_screen and hand it their refusals, which it
 * shows as popups.
 */
#include "teams/team_search.h"

#include <algorithm>

#include "link/json_fields.h"
#include "link/team_requests.h"
#include "localisation/language.h"
#include "localisation/text_case.h"
#include "localisation/texts.h"
#include "platform/core/log.h"
#include "platform/core/optional_call.h"
#include "platform/core/utf8.h"
#include "platform/input/event_system.h"
#include "platform/scene/node.h"
#include "platform/scene/template_library.h"
#include "platform/scene/world.h"
#include "shell/event_system_manager.h"
#include "shell/node_tweens.h"
#include "teams/team_dashboard.h"
#include "teams/team_game.h"
#include "teams/team_intro_screen.h"
#include "teams/team_notifications.h"
#include "teams/team_shield.h"
#include "teams/team_view_parts.h"

namespace tess::teams {

namespace lm = LanguageManager;
using namespace parts;

namespace {
scene::Handle<TeamSearchScreen> g_screen;

// Status 0 counts as a fault along with 500 and above. A 409 gives false, so toastFault stays
// silent and the caller deals with it.
bool serverFault(int status) { return status == 0 || status >= 500; }

void toastFault(int status) {
  if (serverFault(status) && teamSearchServices().toast) teamSearchServices().toast(std::string(lm::Team_Info_RequestError()));
}

// Counts decoded characters, not bytes: "äöü" takes six bytes in UTF-8 but counts as 3, so it
// passes the limits below that ask for more than 2.
std::size_t characters(const std::string& text) { return decodeUtf8(text).size(); }

// Null without a game or before it has team data. The pointer leads into the game's own data, so
// use it at once and do not keep it.
const link::TeamInfoResponseBody* teamData() {
  const TeamGame* g = TeamGame::Instance();
  return g && g->TeamData() ? &*g->TeamData() : nullptr;
}

// Throws on a malformed row; parseSearchResults catches that and turns it into its problem text.
SearchResultData readRow(const nlohmann::json& row) {
  namespace f = link::fields;
  f::requireObject(row, "team");
  SearchResultData d;
  f::read(row, "teamId", d.teamId);
  f::read(row, "name", d.name);
  f::read(row, "usersCount", d.usersCount);
  f::read(row, "logo", d.logo);
  f::read(row, "state", d.state);
  f::read(row, "inviteId", d.inviteId);
  // A missing or null list means a team without conditions, while a value of another type makes
  // the row unreadable.
  if (const nlohmann::json* list = f::find(row, "joinConditions"); list && !list->is_null()) {
    if (!list->is_array()) throw f::RecordError("joinConditions: expected a list");
    for (const auto& c : *list) {
      f::requireObject(c, "joinConditions");
      SearchResultData::JoinCondition jc;
      f::read(c, "param", jc.param);
      f::read(c, "value", jc.value);
      d.joinConditions.push_back(std::move(jc));
    }
  }
  return d;
}
}  // namespace

// One shared set for the whole program, made at first use. Its functions may be unset, so test
// each before calling it.
TeamSearchServices& teamSearchServices() {
  static TeamSearchServices s;
  return s;
}

// The first entry of that name wins. A condition the team does not have gives 0, and the row then
// writes "0" for it.
std::int32_t SearchResultData::condition(const std::string& param) const {
  for (const auto& c : joinConditions)
    if (c.param == param) return c.value;
  return 0;
}

// All or nothing: one bad row rejects the whole answer, with the reason in problem. An empty list
// is a valid result and not a failure; paging takes it as the end and the search bar as "nothing
// found", so keep the two apart.
std::optional<std::vector<SearchResultData>> parseSearchResults(const std::string& text, std::string& problem) {
  auto json = link::fields::parse<nlohmann::json>(text, problem);
  if (!json) return std::nullopt;
  if (!json->is_array()) {
    problem = "expected a list of teams";
    return std::nullopt;
  }
  std::vector<SearchResultData> rows;
  try {
    for (const auto& row : *json) rows.push_back(readRow(row));
  } catch (const std::exception& e) {
    problem = e.what();
    return std::nullopt;
  }
  return rows;
}

// ---- paging ---------------------------------------------------------------------------------------

SearchPaging::Outcome SearchPaging::Answer(int status, const std::string& text, std::vector<SearchResultData>& rows) {
  // Cleared before the answer is judged, so that no outcome below leaves paging waiting for ever.
  pending_ = false;
  if (status == 204 || text.empty()) {
    exhausted_ = true;
    return Outcome::End;
  }
  std::string problem;
  auto read = parseSearchResults(text, problem);
  if (!read) {
    // Neither page_ nor exhausted_ changes here, so the same page is still the next one to ask
    // for.
    Log::error("Team List handling thrown an error {}", problem);
    return Outcome::Unreadable;
  }
  if (read->empty()) {
    exhausted_ = true;
    return Outcome::End;
  }
  rows = std::move(*read);
  // From here on page_ names the next page to request, not the one just read.
  ++page_;
  return Outcome::Rows;
}

bool SearchPaging::WantsNextPage(int lastItemIndex) const {
  if (pending_ || exhausted_) return false;
  // Asks ahead, once the last row in view is past half of what full pages have brought. Taking a
  // limit of 20 as an example: after two pages page_ is 3 and the threshold is 20 * 2 / 2 = 20, so
  // index 20 does not ask yet and index 21 does.
  return kLimit * (page_ - 1) / 2 < lastItemIndex;
}

// ---- the key ----------------------------------------------------------------------------------------

std::optional<NamePattern> compileNamePattern(const std::string& pattern) { return NamePattern::Compile(pattern); }

// "ab" is refused by its length whatever the pattern. "abc" passes when there is no pattern, as
// when the team data has not come; otherwise its upper-case form "ABC" must match.
bool validSearchKey(const std::string& key, const std::optional<NamePattern>& pattern) {
  if (characters(key) <= 2) return false;
  if (!pattern) return true;
  return pattern->Matches(UpperCase(key));
}

// ---- a team's row ---------------------------------------------------------------------------------

void TeamItem::onCreated() {
  if (scene::Node* s = parts::node(*this, "Shield")) {
    // Takes the template's shield component if it has one and adds one if not, so Initialize has a
    // shield to fill wherever the node exists.
    _shield = s->getComponent<TeamShield>();
    if (!_shield) _shield = s->addComponent<TeamShield>();
    // The row writes the name beside the shield: no ribbon.
    if (scene::Node* ribbon = s->find("Ribbon")) ribbon->setActive(false);
  }
  _teamName = part<scene::Text>(*this, "Name");
  _teamId = part<scene::Text>(*this, "Id");
  _playersCount = part<scene::Text>(*this, "Players/Value");
  _levelCondition = part<scene::Text>(*this, "Level/Value");
  _ratingCondition = part<scene::Text>(*this, "Rate/Value");
  _button = parts::node(*this, "Button");
  _buttonText = part<scene::Text>(*this, "Button/Label");
  _reason = parts::node(*this, "Reason");
  _reasonTitle = part<scene::Text>(*this, "Reason/Title");
  _reasonDescription = part<scene::Text>(*this, "Reason/Description");
  onClick(_disposables, *this, "Button", &TeamItem::ButtonListener);
  scene::Handle<TeamItem> self(this);
  // Writes the button or reason text again in the new language. The name, id and numbers do not
  // depend on it and stay.
  _disposables += lm::OnLanguageChange().subscribe([self] {
    if (TeamItem* s = self.get()) s->apply(s->_state);
  });
  // Done here and not in Initialize: a row is initialised anew for each team it shows, and
  // watching it there would add a subscription, and so a popup call, each time.
  if (TeamSearchScreen* screen = TeamSearchScreen::Instance()) screen->Watch(*this);
  apply(State::Join);
}

void TeamItem::onDestroy() { _disposables.clear(); }

// Runs each time the row is given a team, so everything the last team left behind must be
// overwritten here. Data of another type leaves the row untouched.
void TeamItem::Initialize(const shell::IViewDataContainer* data) {
  const auto* d = dynamic_cast<const SearchResultData*>(data);
  if (!d) return;
  // Puts requests still under way for the last team out of date. A join sent at count 4 comes back
  // to a row at count 5 and no longer changes it.
  ++shownFor_;
  // The dropped answer will not clear this flag, so the new team has to start without it or its
  // button would stay disabled.
  busy_ = false;
  _id = d->teamId;
  _inviteId = d->inviteId;
  if (TeamShield* s = _shield.get()) {
    s->SetLogo(d->logo);
    s->SetTeamName(d->name);
  }
  write(_teamName, d->name);
  write(_teamId, "ID: " + std::to_string(d->teamId));
  write(_playersCount, std::to_string(d->usersCount));
  write(_levelCondition, std::to_string(d->condition("level")));
  write(_ratingCondition, std::to_string(d->condition("winRate")));
  // The range check must come before the cast: 0 to 6 are the states apply() knows. A value such
  // as 7 is shown as a full team, which offers no button.
  apply(d->state >= 0 && d->state <= 6 ? static_cast<State>(d->state) : State::Full);
}

// The button and the reason exclude each other: showing one hides the other, so a row never has
// both.
void TeamItem::setButton(bool shownNow, bool interactable, const std::string& text) {
  activate(_button, shownNow);
  activate(_reason, !shownNow);
  if (scene::Node* n = _button.get())
    if (auto* b = n->getComponent<scene::Button>()) b->setInteractable(interactable);
  write(_buttonText, text);
}

void TeamItem::setReason(const std::string& description) {
  setButton(false, false, "");
  write(_reasonTitle, std::string(lm::Team_Search_Unavailable_Title()));
  write(_reasonDescription, description);
}

// Every state sets the row's whole look, so a reused row keeps nothing of its last team.
void TeamItem::apply(State s) {
  // Kept so that a language change or the end of a request can draw the same state again.
  _state = s;
  switch (s) {
    // Join and Accept are drawn disabled while a request runs. Waiting is disabled regardless of
    // busy_, as nothing is left to press.
    case State::Join: setButton(true, !busy_, std::string(lm::Team_Search_Join())); break;
    case State::Accept: setButton(true, !busy_, std::string(lm::Team_Search_Accept())); break;
    case State::Waiting: setButton(true, false, std::string(lm::Team_Search_Waiting())); break;
    case State::Leave: setReason(std::string(lm::Team_Search_Unavailable_Description_Left())); break;
    case State::Kick: setReason(std::string(lm::Team_Search_Unavailable_Description_Fired())); break;
    case State::Rejected: setReason(std::string(lm::Team_Search_Unavailable_Description_Rejected())); break;
    case State::Full: setReason(std::string(lm::Team_Search_Unavailable_Description_TeamIsFull())); break;
  }
}

void TeamItem::ButtonListener() {
  // One request at a time for each row; a press that comes while it runs is dropped.
  if (busy_) return;
  if (_state == State::Join) join();
  else if (_state == State::Accept) accept();
}

void TeamItem::join() {
  TeamGame* g = TeamGame::Instance();
  if (!g) return;
  // Set before apply(), which reads it to draw the button disabled.
  busy_ = true;
  apply(_state);
  scene::Handle<TeamItem> self(this);
  // The count is copied now; comparing it with shownFor_ in the answer tells whether the row still
  // shows the team that was asked about.
  const std::uint64_t ask = shownFor_;
  g->requests()->PostJoinTeam(
      _id,
      [self, ask](std::string) {
        TeamItem* s = self.get();
        if (!s || s->shownFor_ != ask) return;
        s->busy_ = false;
        s->apply(State::Waiting);
      },
      [self, ask](std::string body, int status) {
        // Stands before the row checks, so the player hears of a server fault even when the row is
        // gone or shows another team.
        toastFault(status);
        TeamItem* s = self.get();
        if (!s || s->shownFor_ != ask) return;
        s->busy_ = false;
        // Back to the state before the press, now with busy_ cleared, so the button can be pressed
        // again.
        s->apply(s->_state);
        // A 409 is the one status whose body is read as a refusal with a code; other failures end
        // with the button restored.
        if (status != 409) return;
        std::string problem;
        auto refusal = link::fields::parse<link::ConditionsNotMetBody>(body, problem);
        if (!refusal) {
          Log::error("teams: a join refusal cannot be read: {}", problem);
          return;
        }
        // The screen subscribed to both events in Watch() and opens the popup. A code other than
        // 12 or 9 raises nothing and leaves the row as restored above.
        if (refusal->errorCode == 12) s->OnLimiExceed.raise();
        else if (refusal->errorCode == 9) s->OnConditionNotMet.raise(refusal->requirements);
      });
}

void TeamItem::accept() {
  TeamGame* g = TeamGame::Instance();
  if (!g) return;
  busy_ = true;
  apply(_state);
  scene::Handle<TeamItem> self(this);
  const std::uint64_t ask = shownFor_;
  // The row stays as it is: joining goes on with the team token's change.
  auto done = [self, ask] {
    TeamItem* s = self.get();
    if (!s || s->shownFor_ != ask) return;
    s->busy_ = false;
    s->apply(s->_state);
  };
  g->requests()->PostAcceptInvite({_inviteId, true}, [done](std::string) { done(); },
                                  [done](std::string, int status) {
                                    toastFault(status);
                                    done();
                                  });
}

std::string TeamItem::buttonText() const { return read(_buttonText); }
bool TeamItem::buttonShown() const { return _button.get() && _button->activeSelf(); }
bool TeamItem::buttonInteractable() const {
  scene::Node* n = _button.get();
  auto* b = n ? n->getComponent<scene::Button>() : nullptr;
  return b && b->interactable();
}
bool TeamItem::reasonShown() const { return _reason.get() && _reason->activeSelf(); }
std::string TeamItem::reasonText() const { return read(_reasonDescription); }
std::string TeamItem::nameText() const { return read(_teamName); }

// ---- the search bar ---------------------------------------------------------------------------------

void TeamSearchPanel::onCreated() {
  _inputField = part<scene::InputField>(*this, "Input");
  _createButton = parts::node(*this, "Create");
  _error = parts::node(*this, "Error");
  _errorText = part<scene::Text>(*this, "Error/Text");
  _searchPanelWave = part<SearchPanelWave>(*this, "Create/Wave");
  onClick(_disposables, *this, "Search", &TeamSearchPanel::SearchButtonListener);
  if (scene::InputField* in = _inputField.get()) {
    scene::Handle<TeamSearchPanel> self(this);
    _disposables += in->onEndEdit.subscribe([self](const std::string& text) {
      if (auto* s = self.get()) s->OnEndEdit(text);
    });
  }
  // The template may come with the error visible; it stays hidden until a search has something to
  // report.
  activate(_error, false);
}

void TeamSearchPanel::onDestroy() { _disposables.clear(); }

// Reads the team data and the player's level once, so a later change of either shows after another
// call. Without team data there is no pattern, and creating counts as not allowed.
void TeamSearchPanel::Initialize() {
  const auto* data = teamData();
  _regex = data ? compileNamePattern(data->teamCreateConfigs.nameRegExp) : std::nullopt;
  const int level = teamSearchServices().level ? teamSearchServices().level() : 0;
  // The minimum itself is enough: with minCreateLevel 5, level 4 gives a grey button without a
  // pulse and level 5 a green one that pulses. With no level service the level is 0.
  const bool may = data && level >= data->teamCreateConfigs.minCreateLevel;
  if (SearchPanelWave* w = _searchPanelWave.get()) may ? w->StartAnimation() : w->StopAnimation();
  if (scene::Node* c = _createButton.get()) {
    if (auto* icon = c->find("Icon")) {
      if (auto* img = icon->getComponent<scene::Image>())
        img->setColor(may ? render::Color(1.f, 1.f, 1.f, 1.f) : render::Color(0.62f, 0.62f, 0.62f, 1.f));
    }
    // This changes the look alone. The button stays pressable, and a press still goes to the
    // screen's CreateButtonListener.
    if (auto* img = c->getComponent<scene::Image>())
      img->setColor(may ? render::Color(0.18f, 0.49f, 0.31f, 1.f) : render::Color(0.55f, 0.55f, 0.55f, 1.f));
  }
}

std::string TeamSearchPanel::inputText() const {
  const scene::InputField* in = _inputField.get();
  return in ? in->text() : std::string();
}

void TeamSearchPanel::setInputText(const std::string& text) {
  if (scene::InputField* in = _inputField.get()) in->setText(text);
}

void TeamSearchPanel::SearchButtonListener() {
  const std::string key = inputText();
  if (!validSearchKey(key, _regex)) {
    ShowErrorMessage(lm::Team_Creation_ErrorMessage("   "));
    return;
  }
  // Takes away the message of an earlier try before the new search goes out.
  HideErrorMessage();
  search(key);
}

void TeamSearchPanel::OnEndEdit(const std::string& text) {
  // Raised before the length check, since the empty text matters too: with it the screen goes back
  // from the results to the paged list.
  EndEdit.raise(text);
  if (characters(text) > 2) search(text);
}

void TeamSearchPanel::search(const std::string& key) {
  TeamGame* g = TeamGame::Instance();
  if (!g) return;
  // Numbers the searches so that the latest one wins. If the end of an edit sends search 1 and the
  // button search 2, the answer to 1 is dropped even when it comes last.
  const std::uint64_t ask = ++searches_;
  scene::Handle<TeamSearchPanel> self(this);
  g->requests()->GetTeamSearchResult(
      key,
      [self, ask](std::string text) {
        TeamSearchPanel* s = self.get();
        if (!s || s->searches_ != ask) return;  // a later search was sent
        std::string problem;
        auto rows = parseSearchResults(text, problem);
        if (!rows) {
          Log::error("teams: a search answer cannot be read: {}", problem);
          return;
        }
        // Nothing found gives a message and no OnSearchResult, so the list shown now stays as it
        // is.
        if (rows->empty()) {
          s->ShowErrorMessage(lm::Team_Search_ErrorMessage("''" + s->inputText() + "''"));
          return;
        }
        // The text goes out, not the rows, and the screen parses it again. It has just been read
        // here without a problem, so listeners get a readable, non-empty list.
        s->OnSearchResult.raise(text);
      },
      [ask, self](std::string, int status) {
        // An outdated search fails in silence too; its toast would seem to belong to the newer
        // one.
        if (TeamSearchPanel* s = self.get(); s && s->searches_ == ask) toastFault(status);
      });
}

void TeamSearchPanel::ShowErrorMessage(const std::string& message) {
  write(_errorText, message);
  activate(_error, true);
}

void TeamSearchPanel::HideErrorMessage() { activate(_error, false); }
bool TeamSearchPanel::errorShown() const { return _error.get() && _error->activeSelf(); }
std::string TeamSearchPanel::errorText() const { return read(_errorText); }

// ---- the screen -------------------------------------------------------------------------------------

TeamSearchScreen* TeamSearchScreen::Instance() { return g_screen.get(); }

void TeamSearchScreen::onCreated() {
  // Set before any row is made, because a TeamItem looks the screen up in its own onCreated to be
  // watched.
  g_screen = scene::Handle<TeamSearchScreen>(this);
  _canvasGroup = node().getComponent<scene::CanvasGroup>();
  if (!_canvasGroup) _canvasGroup = node().addComponent<scene::CanvasGroup>();
  // Unseen and open to input until show() fades it in.
  _canvasGroup->setAlpha(0.f);
  _canvasGroup->setBlocksRaycasts(false);
  _teamSearchPanel = part<TeamSearchPanel>(*this, "Panel/Bar");
  _verticalScroll = part<shell::VerticalScrollView>(*this, "Panel/List");
  _searchResultScroll = part<shell::VerticalScrollView>(*this, "Panel/Results");
  if (scene::Node* l = node().find("Panel/List")) _contentCanvasGroup = l->getComponent<scene::CanvasGroup>();
  if (scene::Node* p = node().find("LimitExceeded")) _limitExceededPopup = p->getComponent<TeamMessagePoopup>();
  if (scene::Node* p = node().find("CreateConfirmation")) _createConfirmationPopup = p->getComponent<TeamMessagePoopup>();
  _joinConditionsMetPopup = part<ConditionsMetPopup>(*this, "JoinConditions");
  _createConditionsMetPopup = part<ConditionsMetPopup>(*this, "CreateConditions");
  onClick(_disposables, *this, "Panel/Bar/Create", &TeamSearchScreen::CreateButtonListener);
  onClick(_disposables, *this, "Home", &TeamSearchScreen::HomeButtonListener);
  scene::Handle<TeamSearchScreen> self(this);
  // The creation flow knows no popups; it gets these callbacks and the screen decides what each
  // one shows. They go through a handle, as the flow may call them after a request has ended.
  creation_ = std::make_unique<TeamCreationStart>(TeamCreationStart::Views{
      .showConfirmation =
          [self] {
            if (TeamSearchScreen* s = self.get())
              if (shell::BaseView* c = s->_createConfirmationPopup.get()) c->Show();
          },
      .showCreateConditions =
          [self](const link::ConditionsNotMetBody::Requirements& r) {
            if (TeamSearchScreen* s = self.get()) s->ShowCreateConditionsPopup(r);
          },
      .showRedPurchase = [] { callIfSet(teamSearchServices().showRedChipsPopup); },
      .showFault = [](int status) { toastFault(status); },
  });
  // The screen opens on the paged list; the results take its place once a search has found
  // something.
  activate(scene::NodeHandle(_searchResultScroll ? &_searchResultScroll->node() : nullptr), false);
}

void TeamSearchScreen::onDestroy() {
  // TeamScreens forgets a screen before its hide animation ends, so a new search screen may
  // already be registered when the old one is destroyed. The old one must not clear that entry.
  if (g_screen.get() == this) g_screen = {};
  keys_.reset();
  _disposables.clear();
  BaseScreen::onDestroy();
}

// Meant to run once for each screen, as TeamScreens::create does it. A second call would add every
// subscription again, and each search answer would then be handled twice.
void TeamSearchScreen::Initialize(const shell::IViewDataContainer*) {
  requestPage();
  scene::Handle<TeamSearchScreen> self(this);
  if (TeamSearchPanel* p = _teamSearchPanel.get()) {
    _disposables += p->OnSearchResult.subscribe([self](const std::string& text) {
      if (auto* s = self.get()) s->SearchResultSuccess(text);
    });
    _disposables += p->EndEdit.subscribe([self](const std::string& text) {
      if (auto* s = self.get()) s->EndEdit(text);
    });
    p->Initialize();
  }
  // The popup is held as a general view, so the cast is needed to reach its OnClick.
  if (auto* c = dynamic_cast<TeamMessagePoopup*>(_createConfirmationPopup.get())) {
    _disposables += c->OnClick.subscribe([self] {
      if (auto* s = self.get(); s && s->creation_) s->creation_->ConfirmListener();
    });
  }
  if (shell::VerticalScrollView* l = _verticalScroll.get()) {
    // Scrolling drives the paging: the list reports the rows in view, and onRecycle decides
    // whether more are needed.
    _disposables += l->OnRecycle.subscribe([self](int first, int last) {
      if (auto* s = self.get()) s->onRecycle(first, last);
    });
  }
}

// Called once for each row object. The subscriptions stay in the screen's own collection and end
// when the screen is destroyed.
void TeamSearchScreen::Watch(TeamItem& row) {
  scene::Handle<TeamSearchScreen> self(this);
  _disposables += row.OnConditionNotMet.subscribe([self](const link::ConditionsNotMetBody::Requirements& r) {
    if (auto* s = self.get()) s->ShowJoinConditionsPopup(r);
  });
  _disposables += row.OnLimiExceed.subscribe([self] {
    if (auto* s = self.get()) s->ShowLimitExceed();
  });
}

void TeamSearchScreen::requestPage() {
  TeamGame* g = TeamGame::Instance();
  // Scrolling can ask many times while one answer is awaited; without the pending check the same
  // page would be requested and added twice.
  if (!g || paging_.Pending() || paging_.Exhausted()) return;
  paging_.Start();
  scene::Handle<TeamSearchScreen> self(this);
  g->requests()->GetTeamSearchList(
      paging_.Page(), SearchPaging::kLimit,
      [self](int status, std::string text) {
        if (auto* s = self.get()) s->listAnswer(status, text);
      },
      [self](std::string, int status) {
        if (auto* s = self.get()) s->paging_.Failed();
        Log::warning("teams: a page of the team list failed with status {}", status);
      });
}

void TeamSearchScreen::listAnswer(int status, const std::string& text) {
  // Must be read before Answer(), which moves on to the next page: after the first page has been
  // read, Page() gives 2 and the test for page 1 below would fail.
  const int page = paging_.Page();
  std::vector<SearchResultData> rows;
  // The end of the list and an unreadable answer both leave the rows on screen as they are.
  if (paging_.Answer(status, text, rows) != SearchPaging::Outcome::Rows) return;
  shell::VerticalScrollView* list = _verticalScroll.get();
  if (!list) return;
  auto data = std::make_shared<shell::DataList>();
  for (auto& r : rows) data->push_back(std::make_shared<SearchResultData>(std::move(r)));
  // The first rows set the list up and fade it in. Later pages are appended without a fade, so the
  // rows being read do not blink.
  if (page == 1 || !built_) {
    built_ = true;
    // Made transparent before the rows are put in, so they are not seen at full strength before
    // the fade starts.
    if (scene::CanvasGroup* g = _contentCanvasGroup.get()) g->setAlpha(0.f);
    list->Initialize<TeamItem>(std::move(data), shell::RowTemplate(TeamItem::kTemplate));
    if (scene::CanvasGroup* g = _contentCanvasGroup.get()) shell::fadeGroup(g, 1.f, TeamSearchScreen::kContentFadeSeconds);
  } else {
    list->Append<TeamItem>(*data, shell::RowTemplate(TeamItem::kTemplate));
  }
}

void TeamSearchScreen::onRecycle(int, int last) {
  // Runs on every recycle, but WantsNextPage is false while a page is pending or after the last
  // one, so repeated calls cost no request.
  if (paging_.WantsNextPage(last)) requestPage();
}

void TeamSearchScreen::SearchResultSuccess(const std::string& text) {
  std::string problem;
  // Parsed before any list is switched, so an unreadable answer leaves the current view alone.
  auto rows = parseSearchResults(text, problem);
  if (!rows) {
    Log::error("teams: search results cannot be read: {}", problem);
    return;
  }
  shell::VerticalScrollView* results = _searchResultScroll.get();
  if (!results) return;
  // The paged list is hidden, not emptied: its rows and the paging state wait for EndEdit to bring
  // them back.
  activate(scene::NodeHandle(_verticalScroll ? &_verticalScroll->node() : nullptr), false);
  activate(scene::NodeHandle(&results->node()), true);
  auto data = std::make_shared<shell::DataList>();
  for (auto& r : *rows) data->push_back(std::make_shared<SearchResultData>(std::move(r)));
  results->Initialize<TeamItem>(std::move(data), shell::RowTemplate(TeamItem::kTemplate));
}

void TeamSearchScreen::EndEdit(const std::string& text) {
  // Any other text is the business of the search itself, whose answer switches the lists.
  if (!text.empty()) return;
  activate(scene::NodeHandle(_verticalScroll ? &_verticalScroll->node() : nullptr), true);
  if (shell::VerticalScrollView* r = _searchResultScroll.get()) {
    // Emptied as well as hidden, so the rows of the old search are not there when the results are
    // next shown.
    r->Initialize<TeamItem>(std::make_shared<shell::DataList>(), shell::RowTemplate(TeamItem::kTemplate));
    r->node().setActive(false);
  }
}

bool TeamSearchScreen::resultsShown() const { return _searchResultScroll && _searchResultScroll->node().activeSelf(); }

void TeamSearchScreen::HomeButtonListener() {
  // Undoes SceneTeamScreens::placeNotificationsLeft before the team screens are left.
  if (TeamNotifications* n = TeamNotifications::Instance()) n->SetPanelOrientation(TeamNotifications::Orientation::Right);
  if (TeamGame* g = TeamGame::Instance()) g->HideTeamScreen();
}

void TeamSearchScreen::ShowJoinConditionsPopup(const link::ConditionsNotMetBody::Requirements& r) {
  if (ConditionsMetPopup* p = _joinConditionsMetPopup.get()) {
    // Filled anew before each showing, since the requirements come from the one refusal just
    // received.
    p->Initialize(r);
    p->Show();
  }
}

void TeamSearchScreen::ShowCreateConditionsPopup(const link::ConditionsNotMetBody::Requirements& r) {
  if (ConditionsMetPopup* p = _createConditionsMetPopup.get()) {
    p->Initialize(r, false);
    p->Show();
  }
}

void TeamSearchScreen::ShowLimitExceed() {
  if (shell::BaseView* p = _limitExceededPopup.get()) p->Show();
}

void TeamSearchScreen::CreateButtonListener() {
  if (creation_) creation_->CreateButtonListener();
}

void TeamSearchScreen::listenToKeys(bool on) {
  // Dropping the old subscription first means two calls with true still leave one, so a key never
  // reaches the pulse twice.
  keys_.reset();
  input::EventSystem* events = input::EventSystem::current();
  if (!on || !events) return;
  scene::Handle<TeamSearchScreen> self(this);
  // The panel and its wave are looked up at each press, not kept, so a part that has gone since
  // then is passed over.
  keys_ = events->keyPressed.subscribe([self](scene::KeyPress press) {
    TeamSearchScreen* s = self.get();
    TeamSearchPanel* panel = s ? s->_teamSearchPanel.get() : nullptr;
    if (SearchPanelWave* wave = panel ? panel->wave() : nullptr) wave->OnKey(press);
  });
}

Task TeamSearchScreen::show(shell::Action beforeShow, shell::Action afterShow) {
  scene::Handle<TeamSearchScreen> self(this);
  shell::Action shown = [self, afterShow = std::move(afterShow)] {
    // Keys start when the fade-in is complete, just before the caller's own callback, which
    // therefore finds the screen listening.
    if (auto* s = self.get()) s->listenToKeys(true);
    if (afterShow) afterShow();
  };
  return fadeTeamScreen(_canvasGroup, 1.f, kFadeSeconds, animationId(), std::move(beforeShow), std::move(shown));
}

Task TeamSearchScreen::hide(shell::Action beforeHide, shell::Action afterHide) {
  // Stopped before the fade-out begins, so a key cannot start the pulse on a screen that is going
  // away.
  listenToKeys(false);
  return fadeTeamScreen(_canvasGroup, 0.f, kFadeSeconds, animationId(), std::move(beforeHide), std::move(afterHide));
}

}  // namespace tess::teams
