/*
 * Lets a player create a team in a wizard of four pages: name, logo, joining conditions and tips.
 * The Next button starts confirm(), which blocks input and has the server validate the current
 * page; an accepted answer moves on, a refusal gives input back. After the conditions the team is
 * submitted, and either that answer or the controller's OnTeamCreated leads to toTips(), which
 * acts once. The page index decides what the buttons do. TeamCreationStart guards the way in, with
 * a server check before the confirmation and another before the wizard opens.
 */
#include "teams/team_creation.h"

#include "economy/instant_purchase.h"
#include "localisation/text_case.h"
#include "localisation/texts.h"
#include "platform/core/log.h"
#include "platform/core/optional_call.h"
#include "platform/scene/node.h"
#include "platform/scene/template_library.h"
#include "platform/scene/world.h"
#include "shell/node_tweens.h"
#include "teams/join_conditions.h"
#include "teams/rules_and_tips.h"
#include "teams/team_game.h"
#include "teams/team_intro_screen.h"
#include "teams/team_logo.h"
#include "teams/team_view_parts.h"

namespace tess::teams {

namespace {

TeamGame* game() { return TeamGame::Instance(); }

// The result points into the controller's data, so use it at once and do not keep it across a
// co_await. It is null without a controller or its data; callers then work with a minimum of 0 or
// an empty config.
const link::TeamInfoResponseBody::CreateConfig* createConfig() {
  const TeamGame* g = game();
  return g && g->TeamData() ? &g->TeamData()->teamCreateConfigs : nullptr;
}

InputBlock blockInput() {
  EventSystemManager* input = EventSystemManager::Instance();
  return input ? input->Block() : InputBlock{};
}

}  // namespace

// ---- the name page ------------------------------------------------------------------------------

void TeamTitile::onCreated() {
  if (!_rectTransform) _rectTransform = scene::NodeHandle(&node());
  _inputField = parts::part<scene::InputField>(*this, "Input");
  _shield = parts::part<TeamShield>(*this, "Shield");
  _errorRectTransform = scene::NodeHandle(parts::node(*this, "Error"));
  _errorText = parts::part<scene::Text>(*this, "Error/Text");
  _outline = scene::NodeHandle(parts::node(*this, "Input/Outline"));
  HideError();
  scene::Handle<TeamTitile> self(this);
  if (scene::InputField* f = _inputField.get()) {
    typing_ = f->onValueChanged.subscribe([self](const std::string&) {
      if (TeamTitile* t = self.get()) t->InputFieldValueChange();
    });
  }
}

void TeamTitile::onDestroy() { typing_.reset(); }

void TeamTitile::Initialize() {
  static const link::TeamInfoResponseBody::CreateConfig none{};
  const auto* config = createConfig();
  // Rebuilt at each Initialize(), so the rule follows the config the controller holds when the
  // wizard opens.
  _regex.emplace(config ? *config : none);
}

void TeamTitile::InputFieldValueChange() {
  scene::InputField* f = _inputField.get();
  if (!f || writing_) return;
  // The rule is applied to the upper-case form, so "lions" is judged and kept as "LIONS" and lower
  // case alone is no error.
  const std::string upper = UpperCase(f->text());
  if (!_regex) Initialize();
  // An acceptable edit also clears a refusal that checkName() showed for the former name.
  if (_regex->Accepts(upper)) HideError();
  else ShowError(NamingRuleText());
  if (TeamShield* s = _shield.get()) s->SetTeamName(upper);
  if (upper != f->text()) {
    // Writing the text back could bring the change event in here again; the flag makes such a
    // nested call return at once. Without a difference nothing is written.
    writing_ = true;
    f->setText(upper, false);
    writing_ = false;
  }
}

void TeamTitile::ShowError(const std::string& message) {
  parts::write(_errorText, message);
  parts::activate(_errorRectTransform, true);
  parts::activate(_outline, true);
}

void TeamTitile::HideError() {
  parts::activate(_errorRectTransform, false);
  parts::activate(_outline, false);
}

std::string TeamTitile::TeamName() const {
  const scene::InputField* f = _inputField.get();
  return f ? f->text() : std::string();
}

bool TeamTitile::errorShown() const { return parts::shown(_errorRectTransform); }
std::string TeamTitile::errorText() const { return parts::read(_errorText); }

// ---- the cancel popup ---------------------------------------------------------------------------

void CancelCreatePopup::onCreated() {
  FadeOverlay::onCreated();
  parts::onClick(clicks_, *this, "Card/Yes", &CancelCreatePopup::YesButtonListener);
  parts::onClick(clicks_, *this, "Card/No", &CancelCreatePopup::NoButtonListener);
}

void CancelCreatePopup::YesButtonListener() {
  if (TeamGame* g = game()) g->CreateToSearchTransition();
}

// ---- the wizard ---------------------------------------------------------------------------------

void TeamCreation::onCreated() {
  _canvasGroup = node().getComponent<scene::CanvasGroup>();
  if (!_canvasGroup) _canvasGroup = node().addComponent<scene::CanvasGroup>();
  _canvasGroup->setAlpha(0.f);
  _canvasGroup->setBlocksRaycasts(false);
  _title = parts::part<TeamTitile>(*this, "Pages/Title");
  _logo = parts::part<TeamLogo>(*this, "Pages/Logo");
  _conditions = parts::part<JoinConditions>(*this, "Pages/Conditions");
  _rules = parts::part<RulesAndTips>(*this, "Pages/Rules");
  // The order fixes the page index: 0 name, 1 logo, 2 conditions, 3 tips, which confirm(),
  // EditLogoButtonListener() and toTips() rely on. A missing part keeps its place as a null
  // handle, so the others do not shift.
  _horizontalFlow = {scene::Handle<shell::HorizontalFlowItem>(_title.get()),
                     scene::Handle<shell::HorizontalFlowItem>(_logo.get()),
                     scene::Handle<shell::HorizontalFlowItem>(_conditions.get()),
                     scene::Handle<shell::HorizontalFlowItem>(_rules.get())};
  for (int i = 0; i < 4; ++i) {
    _verticalFlow.emplace_back(parts::part<shell::VerticalFlowItem>(*this, "Header/Item" + std::to_string(i)));
  }
  _buttonsGroup = parts::part<scene::CanvasGroup>(*this, "Buttons");
  _cancelButton = scene::NodeHandle(parts::node(*this, "Buttons/Cancel"));
  _cancelCreatePopup = parts::part<CancelCreatePopup>(*this, "CancelPopup");
  parts::onClick(clicks_, *this, "Buttons/Next", &TeamCreation::ConfirmAndNextButtonListener);
  parts::onClick(clicks_, *this, "Buttons/Cancel", &TeamCreation::CancelButton);
  parts::onClick(clicks_, *this, "Pages/Conditions/EditLogo", &TeamCreation::EditLogoButtonListener);
}

void TeamCreation::onDestroy() {
  clicks_.clear();
  block_.release();
}

void TeamCreation::Initialize(const shell::IViewDataContainer*) {
  for (std::size_t i = 0; i < _horizontalFlow.size(); ++i) {
    shell::HorizontalFlowItem* page = _horizontalFlow[i].get();
    if (!page) continue;
    if (!page->_rectTransform) page->_rectTransform = scene::NodeHandle(&page->node());
    // Lines the pages up in a row: with a width of 1920 they stand at 0, 1920, 3840 and 5760, and
    // a move to the left brings in the next.
    if (scene::RectTransform* t = page->RectTransform()) t->setAnchoredPosition({static_cast<float>(i) * t->rect().w, 0.f});
    page->Initialize();
  }
  for (std::size_t i = 0; i < _verticalFlow.size(); ++i) {
    shell::VerticalFlowItem* item = _verticalFlow[i].get();
    if (!item) continue;
    if (!item->_rectTransform) item->_rectTransform = scene::NodeHandle(&item->node());
    if (scene::RectTransform* t = item->RectTransform()) t->setAnchoredPosition({0.f, static_cast<float>(i) * t->rect().h});
  }
  scene::Handle<TeamCreation> self(this);
  if (RulesAndTips* rules = _rules.get()) {
    clicks_ += rules->OnTipsEnded.subscribe([self] {
      if (TeamCreation* c = self.get()) c->OnTipsEnded();
    });
  }
  if (TeamGame* g = game()) {
    // The token event of the new team may come before the submission's answer: either moves on.
    clicks_ += g->OnTeamCreated.subscribe([self] {
      TeamCreation* c = self.get();
      if (!c) return;
      // On the name and logo pages the event changes nothing. On the conditions page toTips()
      // moves on; if the submission's answer already did so, toTips() returns at once.
      if (c->submitted_ || c->_flowIndex == 2) c->toTips();
      if (c->toDashboard_) c->toDashboardWhenHeld();
    });
  }
}

bool TeamCreation::cancelShown() const { return parts::shown(_cancelButton); }

bool TeamCreation::buttonsUsable() const {
  const scene::CanvasGroup* g = _buttonsGroup.get();
  return g && g->blocksRaycasts() && g->alpha() > 0.99f;
}

void TeamCreation::releaseInputAfter(float seconds) {
  // A release still waiting from an earlier slide would end the new block too soon, so it is
  // stopped first.
  if (releasing_.running()) stopTask(releasing_);
  // The pointer and the time are parameters because a coroutine copies those into its frame;
  // captures would be gone with the temporary lambda.
  releasing_ = startTask([](TeamCreation* self, float wait) -> Task {
    co_await WaitSeconds(wait);
    self->block_.release();
  }(this, seconds));
}

void TeamCreation::Next() {
  // Takes no block of its own, unlike Previous(): on the way from confirm() the block is already
  // held, and here only its end is timed to the slide.
  releaseInputAfter(kSlideSeconds);
  for (auto& h : _horizontalFlow) {
    if (h) h->Move(shell::HorizontalFlowItem::Direction::Left);
  }
  for (auto& h : _verticalFlow) {
    if (h) h->Move(shell::VerticalFlowItem::Direction::Down);
  }
  ++_flowIndex;
}

void TeamCreation::Previous() {
  block_ = blockInput();
  releaseInputAfter(kSlideSeconds);
  for (auto& h : _horizontalFlow) {
    if (h) h->Move(shell::HorizontalFlowItem::Direction::Right);
  }
  for (auto& h : _verticalFlow) {
    if (h) h->Move(shell::VerticalFlowItem::Direction::Up);
  }
  --_flowIndex;
}

void TeamCreation::EditLogoButtonListener() {
  // The logo page is index 1, so it is exactly one step back from 2; once the team is submitted
  // its logo can no longer be changed here.
  if (_flowIndex == 2 && !submitted_) {
    Previous();
    return;
  }
  Log::error("Not possible to edit logo from other place");
}

void TeamCreation::CancelButton() {
  if (CancelCreatePopup* p = _cancelCreatePopup.get()) p->Show();
}

void TeamCreation::ConfirmAndNextButtonListener() {
  // A second click while a check is out is dropped; it would otherwise send another request and
  // could advance two pages.
  if (confirming_.running()) return;
  if (_flowIndex == 3) {
    toDashboardWhenHeld();
    return;
  }
  if (submitted_) return;
  confirming_ = startTask(confirm());
}

Task TeamCreation::confirm() {
  // Taken once for all the checks. From here a check either releases it when it stops, or goes
  // through Next(), which ends it after the slide.
  block_ = blockInput();
  switch (_flowIndex) {
    case 0: co_await checkName(); break;
    case 1: co_await checkLogo(); break;
    case 2: co_await checkConditions(); break;
    default: block_.release();
  }
}

Task TeamCreation::checkName() {
  TeamGame* g = game();
  TeamTitile* title = _title.get();
  if (!g || !g->requests() || !title) {
    block_.release();
    co_return;
  }
  _teamName = title->TeamName();
  // Shared between the coroutine and the callbacks, so whichever finishes last still finds it
  // alive.
  auto answer = std::make_shared<parts::Answer>();
  // The first value names the term to check: 1 the right to create, 2 the name, 3 the logo, 4 the
  // conditions.
  g->requests()->PostValidateCreationTerms({2, nlohmann::ordered_json(_teamName)}, parts::succeeded(answer),
                                           parts::failed(answer));
  co_await parts::answered(answer);
  if (answer->ok) {
    if (TeamGame* now = game()) now->SetTeamName(_teamName);
    Next();
    co_return;
  }
  block_.release();
  // Only a 409 is searched for a reason to show. After other failures the page stays as it is and
  // can be tried again.
  if (answer->status != 409) co_return;
  const auto message = RefusalMessage(answer->text);
  const auto text = message ? NameRefusalText(*message) : std::nullopt;
  if (text) {
    if (TeamTitile* t = _title.get()) t->ShowError(*text);
  } else {
    Log::info("teams: a name refusal without a known reason: {}", answer->text);
  }
}

Task TeamCreation::checkLogo() {
  TeamGame* g = game();
  TeamLogo* logo = _logo.get();
  if (!g || !g->requests() || !logo) {
    block_.release();
    co_return;
  }
  _logoIds = logo->GetSelectedIconIds();
  auto answer = std::make_shared<parts::Answer>();
  g->requests()->PostValidateCreationTerms({3, nlohmann::ordered_json(_logoIds)}, parts::succeeded(answer),
                                           parts::failed(answer));
  co_await parts::answered(answer);
  if (!answer->ok) {
    Log::info("teams: the logo was refused (status {})", answer->status);
    block_.release();
    co_return;
  }
  if (TeamGame* now = game()) now->SetShieldIcons(_logoIds);
  Next();
}

void TeamCreation::markConditions() {
  JoinConditions* page = _conditions.get();
  const auto* config = createConfig();
  if (!page) return;
  const std::int32_t minLevel = config ? config->minJoinLevel : 0;
  if (LevelInError(page->InputLevel(), minLevel, true)) page->ShowLevelError();
  if (WinRateInError(page->WinRateInput(), true)) page->ShowWinRateError();
}

Task TeamCreation::checkConditions() {
  TeamGame* g = game();
  JoinConditions* page = _conditions.get();
  const auto* config = createConfig();
  if (!g || !g->requests() || !page) {
    block_.release();
    co_return;
  }
  const std::int32_t minLevel = config ? config->minJoinLevel : 0;
  const bool levelBad = LevelInError(page->InputLevel(), minLevel, true);
  const bool rateBad = WinRateInError(page->WinRateInput(), true);
  if (levelBad || rateBad) {
    markConditions();
    block_.release();
    co_return;
  }
  // The dereferences have no check of their own; they depend on the two checks above turning away
  // input that does not parse.
  _conditionsBody = {*ParseConditionValue(page->InputLevel()), *ParseConditionValue(page->WinRateInput())};
  auto check = std::make_shared<parts::Answer>();
  g->requests()->PostValidateCreationTerms(
      {4, nlohmann::ordered_json{{"level", _conditionsBody.level}, {"winRate", _conditionsBody.winRate}}},
      parts::succeeded(check), parts::failed(check));
  co_await parts::answered(check);
  if (!check->ok) {
    block_.release();
    if (check->status == 409 && RefusalMessage(check->text) == 3) markConditions();
    co_return;
  }
  // Name and logo are the copies their own checks sent to the server, not read from the pages
  // again. Editing the logo passes through checkLogo() once more and so replaces its copy.
  link::SubmitRequestData submit{_teamName, _conditionsBody, _logoIds};
  auto answer = std::make_shared<parts::Answer>();
  if (TeamGame* now = game(); now && now->requests()) {
    now->requests()->PostSubmitCreation(submit, parts::succeeded(answer), parts::failed(answer));
  } else {
    block_.release();
    co_return;
  }
  co_await parts::answered(answer);
  if (!answer->ok) {
    Log::info("teams: the creation was not submitted (status {})", answer->status);
    // The token event may still have moved the wizard on (a reply lost after the server created it).
    if (!submitted_) block_.release();
    co_return;
  }
  if (TeamBalanceRefresh()) TeamBalanceRefresh()();
  toTips();
}

void TeamCreation::toTips() {
  // The answer and the event both end up here, in either order. The second would otherwise fade
  // the buttons and start the wait again, perhaps after OnTipsEnded() had brought them back.
  if (submitted_) return;
  submitted_ = true;
  if (_flowIndex == 2) Next();
  parts::activate(_cancelButton, false);
  if (scene::CanvasGroup* g = _buttonsGroup.get()) {
    // Off at once, so that buttons still fading cannot be clicked; OnTipsEnded() turns them on
    // again.
    g->setBlocksRaycasts(false);
    shell::fadeGroup(g, 0.f, kButtonsOutSeconds);
  }
  onTips_ = true;
  waitingForData_ = startTask(waitForTeamData());
}

Task TeamCreation::waitForTeamData() {
  // Gives the new team's data time to arrive; if the player is in the team by then, nothing is
  // fetched.
  co_await WaitSeconds(kTeamDataWaitSeconds);
  TeamGame* g = game();
  if (g && !g->IsInTeam()) {
    Log::info("teams: the new team's data are late; fetching them");
    g->LoadCreatedTeam();
  }
}

void TeamCreation::OnTipsEnded() {
  scene::CanvasGroup* g = _buttonsGroup.get();
  if (!g) return;
  scene::Handle<scene::CanvasGroup> group(g);
  // Clicks count only once the buttons are fully visible. The completion holds a handle, as the
  // group may be destroyed before the fade ends.
  shell::fadeGroup(g, 1.f, kButtonsInSeconds).onComplete([group] {
    if (scene::CanvasGroup* c = group.get()) c->setBlocksRaycasts(true);
  });
}

void TeamCreation::toDashboardWhenHeld() {
  TeamGame* g = game();
  if (!g) return;
  if (g->IsInTeam()) {
    toDashboard_ = false;
    g->CreateToDashboardTransition();
    return;
  }
  // Not on empty data: the dashboard opens when the new team's data arrive.
  if (!toDashboard_) {
    toDashboard_ = true;
    g->LoadCreatedTeam();
  }
}

Task TeamCreation::show(shell::Action beforeShow, shell::Action afterShow) {
  return fadeTeamScreen(_canvasGroup, 1.f, kFadeSeconds, animationId(), std::move(beforeShow), std::move(afterShow));
}

Task TeamCreation::hide(shell::Action beforeHide, shell::Action afterHide) {
  return fadeTeamScreen(_canvasGroup, 0.f, kFadeSeconds, animationId(), std::move(beforeHide), std::move(afterHide));
}

// ---- the create button --------------------------------------------------------------------------

TeamCreationStart::TeamCreationStart(Views views) : views_(std::move(views)) {}
TeamCreationStart::~TeamCreationStart() = default;

void TeamCreationStart::check(std::function<void(bool ok, std::optional<std::int32_t> reason)> answer) {
  TeamGame* g = game();
  // The caller's answer is not called at all when there is no controller or an earlier check is
  // still out.
  if (!g || !g->requests() || pending_) return;
  pending_ = true;
  // The callbacks hold a bare this; the weak pointer tells them whether the object still exists
  // before they touch a member.
  std::weak_ptr<int> alive = alive_;
  g->requests()->PostValidateCreationTerms(
      {1, nullptr},
      [this, alive, answer](std::string) {
        if (alive.expired()) return;
        pending_ = false;
        answer(true, std::nullopt);
      },
      [this, alive, answer](std::string text, int status) {
        if (alive.expired()) return;
        pending_ = false;
        // Statuses other than 409 go to the fault view and reach the caller without a reason, so
        // it opens nothing more.
        if (status != 409) callIfSet(views_.showFault, status);
        answer(false, status == 409 ? RefusalMessage(text) : std::nullopt);
      });
}

void TeamCreationStart::CreateButtonListener() {
  check([this](bool ok, std::optional<std::int32_t> reason) {
    // Reason 5 does not stop here: the confirmation still opens, and ConfirmListener() offers the
    // purchase if the server gives 5 again.
    if (ok || reason == 5) {
      if (views_.showConfirmation) views_.showConfirmation();
      return;
    }
    if (reason == 6) {
      link::ConditionsNotMetBody::Requirements level;
      const auto* config = createConfig();
      level.level = {false, config ? config->minCreateLevel : 0};
      if (views_.showCreateConditions) views_.showCreateConditions(level);
    }
  });
}

void TeamCreationStart::ConfirmListener() {
  block_ = blockInput();
  check([this](bool ok, std::optional<std::int32_t> reason) {
    block_.release();
    if (ok) {
      if (TeamGame* g = game()) g->SearchToCreateTransition();
      return;
    }
    if (reason == 5 && views_.showRedPurchase) views_.showRedPurchase();
  });
  // When check() sends nothing for lack of a controller, no answer will come to end the block, so
  // it is ended here. With a request out, the callback above does it.
  if (!pending_) block_.release();
}

ConditionsMetPopup* TeamCreationStart::ShowCreateConditions(scene::Node& parent,
                                                          const link::ConditionsNotMetBody::Requirements& r) {
  scene::Node* made = parent.find("CreateConditionsPopup");
  if (!made && parent.world()) {
    made = scene::instantiate(*parent.world(), "Team/CreateConditionsPopup", &parent);
    // This name is what find() above looks for, so the next call reuses the popup instead of
    // making another.
    if (made) made->setName("CreateConditionsPopup");
  }
  auto* popup = made ? made->getComponent<ConditionsMetPopup>() : nullptr;
  if (!popup) {
    Log::error("teams: the creation-conditions popup cannot be made");
    return nullptr;
  }
  popup->Initialize(r, false);
  popup->Show();
  return popup;
}

shell::BaseView* TeamCreationStart::ShowRedPurchase(scene::Node& parent) {
  scene::Node* made = parent.world() ? scene::instantiate(*parent.world(), economy::InstantPurchasePopupRed::kTemplate, &parent)
                                     : nullptr;
  auto* popup = made ? made->getComponent<economy::InstantPurchasePopupRed>() : nullptr;
  if (!popup) {
    Log::error("teams: the red chips purchase popup cannot be made");
    // The popup is made anew on each call, so a node without the component is removed; failed
    // calls would otherwise pile up nodes under the parent.
    if (made) made->destroy();
    return nullptr;
  }
  popup->Initialize();
  popup->Show();
  return popup;
}

}  // namespace tess::teams
