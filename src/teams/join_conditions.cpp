/*
 * Holds two views of the join conditions: the editor where they are typed and the popup that
 * reports which are met. In the editor each change of a field's text runs its check again and
 * switches that field's error marks, while Initialize separately ties the optional shield to the
 * game's logo and name. The popup is filled through its own Initialize, which passes each
 * requirement to a row. Rows keep their last result so that a change of language can write the
 * match text again.
 */
#include "teams/join_conditions.h"

#include <fmt/format.h>

#include "localisation/language.h"
#include "localisation/texts.h"
#include "platform/scene/node.h"
#include "platform/scene/world.h"
#include "shell/node_tweens.h"
#include "teams/team_creation_rules.h"
#include "teams/team_game.h"
#include "teams/team_view_parts.h"

namespace tess::teams {

namespace lm = LanguageManager;

// ---- the editor ---------------------------------------------------------------------------------

void JoinConditions::onCreated() {
  if (!_rectTransform) _rectTransform = scene::NodeHandle(&node());
  _levelInputField = parts::part<scene::InputField>(*this, "Level/Input");
  _winRateInputField = parts::part<scene::InputField>(*this, "WinRate/Input");
  _levelErrorImage = scene::NodeHandle(parts::node(*this, "Level/Error"));
  _winRateErrorImage = scene::NodeHandle(parts::node(*this, "WinRate/Error"));
  _levelOutline = scene::NodeHandle(parts::node(*this, "Level/Input/Outline"));
  _winRateOutline = scene::NodeHandle(parts::node(*this, "WinRate/Input/Outline"));
  _shield = parts::optionalPart<TeamShield>(*this, "Shield");
  // Both marks go off before the fields are listened to, so the editor opens unmarked whatever
  // state the template left them in.
  HideLevelError();
  HideWinRateError();
  scene::Handle<JoinConditions> self(this);
  // Typing is followed from creation, not from Initialize, so the checks also work in an editor
  // that has no shield. The handle guards against a change that arrives after the editor has gone.
  if (scene::InputField* f = _levelInputField.get()) {
    typing_ += f->onValueChanged.subscribe([self](const std::string&) {
      if (JoinConditions* j = self.get()) j->LevelValueChange();
    });
  }
  if (scene::InputField* f = _winRateInputField.get()) {
    typing_ += f->onValueChanged.subscribe([self](const std::string&) {
      if (JoinConditions* j = self.get()) j->WinRateValueChange();
    });
  }
}

void JoinConditions::onDestroy() {
  _disposables.clear();
  typing_.clear();
}

void JoinConditions::Initialize() {
  TeamGame* g = TeamGame::Instance();
  // Only the shield needs the game's data here, so without a shield there is nothing to subscribe
  // to.
  if (!_shield || !g) return;
  scene::Handle<TeamShield> shield = _shield;
  _disposables += g->ShieldIcons().subscribe([shield](const std::optional<std::vector<std::int32_t>>& ids) {
    // A logo that is missing or empty leaves the shield's present picture in place.
    if (TeamShield* s = shield.get(); s && ids && !ids->empty()) s->SetLogo(*ids);
  });
  _disposables += g->TeamNameChange.subscribe([shield](const std::string& name) {
    if (TeamShield* s = shield.get()) s->SetTeamName(name);
  });
}

// The lowest level the team settings allow as a condition. Without a game or its team data it is
// 0, so the check can still run before the data has come.
std::int32_t JoinConditions::minJoinLevel() {
  const TeamGame* g = TeamGame::Instance();
  return g && g->TeamData() ? g->TeamData()->teamCreateConfigs.minJoinLevel : 0;
}

// Judges the text as it stands now, so the mark goes as soon as the text passes again. The limit
// is read at each change and follows team data that arrives later.
void JoinConditions::LevelValueChange() {
  if (LevelInError(InputLevel(), minJoinLevel(), false)) ShowLevelError();
  else HideLevelError();
}

void JoinConditions::WinRateValueChange() {
  if (WinRateInError(WinRateInput(), false)) ShowWinRateError();
  else HideWinRateError();
}

// The error mark and the red outline switch together. levelMarked and winRateMarked look at the
// error mark alone and rely on this.
void JoinConditions::mark(const scene::NodeHandle& error, const scene::NodeHandle& outline, bool on) {
  parts::activate(error, on);
  parts::activate(outline, on);
}

void JoinConditions::ShowLevelError() { mark(_levelErrorImage, _levelOutline, true); }
void JoinConditions::HideLevelError() { mark(_levelErrorImage, _levelOutline, false); }
void JoinConditions::ShowWinRateError() { mark(_winRateErrorImage, _winRateOutline, true); }
void JoinConditions::HideWinRateError() { mark(_winRateErrorImage, _winRateOutline, false); }

std::string JoinConditions::InputLevel() const {
  const scene::InputField* f = _levelInputField.get();
  return f ? f->text() : std::string();
}

std::string JoinConditions::WinRateInput() const {
  const scene::InputField* f = _winRateInputField.get();
  return f ? f->text() : std::string();
}

bool JoinConditions::levelMarked() const { return parts::shown(_levelErrorImage); }
bool JoinConditions::winRateMarked() const { return parts::shown(_winRateErrorImage); }

// ---- the popup ----------------------------------------------------------------------------------

void ConditionInfo::onCreated() {
  _conditionValue = parts::part<scene::Text>(*this, "Value");
  _icon = parts::part<scene::Image>(*this, "Icon");
  _matchText = parts::part<scene::Text>(*this, "Match");
  scene::Handle<ConditionInfo> self(this);
  languageChange_ = lm::OnLanguageChange().subscribe([self] {
    ConditionInfo* row = self.get();
    // Before Initialize has run, match_ is only its default false, and writing the text then would
    // report a mismatch nobody has checked.
    if (row && row->initialized_) parts::write(row->_matchText, row->match_ ? lm::Team_Join_Match() : lm::Team_Mismatch());
  });
}

void ConditionInfo::onDestroy() { languageChange_.reset(); }

void ConditionInfo::Initialize(bool match, const std::string& conditionValue) {
  // Kept for the language subscription, which has no other way to know which of the two texts to
  // write.
  match_ = match;
  initialized_ = true;
  parts::write(_conditionValue, conditionValue);
  if (scene::Image* icon = _icon.get()) {
    // The sprite comes from the world's registry; without a world or a registry the icon is given
    // no sprite, but the colour below and the match text are still set.
    icon->setSprite(node().world() && node().world()->resources().sprites
                        ? node().world()->resources().sprites->find(match ? "icon/check" : "icon/close")
                        : nullptr);
    icon->setColor(match ? render::Color::rgb(0x2E7D4F) : render::Color::rgb(0xC62828));
  }
  parts::write(_matchText, match ? lm::Team_Join_Match() : lm::Team_Mismatch());
}

std::string ConditionInfo::valueText() const { return parts::read(_conditionValue); }
std::string ConditionInfo::matchText() const { return parts::read(_matchText); }

void ConditionsMetPopup::onCreated() {
  _canvasGroup = node().getComponent<scene::CanvasGroup>();
  if (!_canvasGroup) _canvasGroup = node().addComponent<scene::CanvasGroup>();
  // Unseen and letting taps through until show has finished its fade.
  _canvasGroup->setAlpha(0.f);
  _canvasGroup->setBlocksRaycasts(false);
  _levelInfo = parts::part<ConditionInfo>(*this, "Card/Level");
  _rateInfo = parts::part<ConditionInfo>(*this, "Card/Rate");
  parts::onClick(clicks_, *this, "Card/GotIt", &ConditionsMetPopup::ButtonListener);
  // The search's popups name their win-rate row; the creation's carries its own label.
  if (scene::Node* label = node().find("Card/Rate/Label")) {
    // The label is written now and again at each change of language, since text once written does
    // not translate itself. The subscription sits with the clicks and lives as long as they do.
    scene::Handle<scene::Text> rate(label->getComponent<scene::Text>());
    parts::write(rate, lm::Team_Search_Rate());
    clicks_ += lm::OnLanguageChange().subscribe([rate] { parts::write(rate, lm::Team_Search_Rate()); });
  }
}

// Can be called again for other requirements, as every call sets the rate row's visibility both
// ways: a row hidden by one call returns with the next that wants it.
void ConditionsMetPopup::Initialize(const link::ConditionsNotMetBody::Requirements& requirements, bool withWinRate) {
  if (ConditionInfo* row = _levelInfo.get()) {
    row->Initialize(requirements.level.match, std::to_string(requirements.level.conditionValue));
  }
  if (scene::Node* rate = node().find("Card/Rate")) rate->setActive(withWinRate);
  // The hidden row keeps its old values, so rateInfo() tells nothing about these requirements in
  // that case.
  if (!withWinRate) return;
  if (ConditionInfo* row = _rateInfo.get()) {
    // The percent sign is added here, so a condition value of 55 reads "55%"; the level above is
    // written as a bare number.
    row->Initialize(requirements.winRate.match, fmt::format("{}%", requirements.winRate.conditionValue));
  }
}

Task ConditionsMetPopup::show(shell::Action, shell::Action) {
  tween::Tween fade = shell::fadeGroup(_canvasGroup.get(), 1.f, kFadeSeconds).setId(animationId());
  co_await fade;
  // Only the raycasts: the group's interactable switch would leave its buttons in their disabled
  // tint.
  if (scene::CanvasGroup* g = _canvasGroup.get()) g->setBlocksRaycasts(true);
}

Task ConditionsMetPopup::hide(shell::Action, shell::Action) {
  // Taps are refused before the fade starts, so the button cannot be pressed again while the popup
  // disappears.
  if (scene::CanvasGroup* g = _canvasGroup.get()) g->setBlocksRaycasts(false);
  tween::Tween fade = shell::fadeGroup(_canvasGroup.get(), 0.f, kFadeSeconds).setId(animationId());
  co_await fade;
}

}  // namespace tess::teams
