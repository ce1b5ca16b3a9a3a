/*
 * Runs the choice of tables for a battle game: one component per table writes its bet, extra stars
 * and lock, and a dropdown that grows over the lobby holds three of them. Pressing an unlocked
 * table starts the lobby's search and then raises OnPlay, which the dropdown answers by hiding.
 * Showing calls Initialize, which subscribes to the battle progress and the language; hiding drops
 * those subscriptions, while the presses stay subscribed until destruction. Touches are let in
 * once the panel has grown and shut off as soon as hiding begins.
 */
#include "teams/battle_dropdown.h"

#include <fmt/format.h>

#include "link/account.h"
#include "link/team_records.h"
#include "localisation/language.h"
#include "localisation/texts.h"
#include "platform/core/log.h"
#include "platform/core/optional_call.h"
#include "platform/scene/node.h"
#include "platform/scene/selectable.h"
#include "platform/scene/while_alive.h"
#include "shell/lobby.h"
#include "shell/node_tweens.h"
#include "teams/team_game.h"
#include "teams/team_view_parts.h"

namespace tess::teams {

using namespace parts;

namespace lm = LanguageManager;

namespace {





// The sum of the configuration's two numbers for a game type.
int betOf(link::GameType type) {
  const auto& bets = link::Account::current().bets;
  auto it = bets.find(type);
  // An amount of 100 with a rake of 10 gives 110. A type the configuration doesn't list gives 0,
  // so its table still gets a bet text.
  return it == bets.end() ? 0 : it->second.amount + it->second.rake;
}

}  // namespace

// ---- a table choice ----------------------------------------------------------------------------------------

std::string JoinBattleItem::roomName(RoomType type) {
  switch (type) {
    case RoomType::micro: return "micro";
    case RoomType::big: return "big";
    case RoomType::professional: return "professional";
  }
  // Reached when the layout stored a number outside the enum, such as 3; the smallest table is
  // then searched.
  return "micro";
}

void JoinBattleItem::onCreated() {
  _betText = part<scene::Text>(*this, "Unlocked/Bet");
  _additionalStars = parts::node(*this, "Unlocked/Stars");
  _additionalStarsText = part<scene::Text>(*this, "Unlocked/Stars/Text");
  _lockedContent = parts::node(*this, "Locked");
  _unlockedContent = parts::node(*this, "Unlocked");
  // Stays hidden until SetAdditionalStars is called. The micro table brings no extra stars, so its
  // node is left this way.
  activate(_additionalStars, false);
  onClick(clicks_, *this, &node(), &JoinBattleItem::PlayButton);
  scene::Handle<JoinBattleItem> self(this);
  // The locked text is put together from a translated phrase, so a language change has to write it
  // again.
  clicks_ += lm::OnLanguageChange().subscribe(scene::whileAlive(self, &JoinBattleItem::RefreshLock));
  RefreshLock();
}

void JoinBattleItem::onDestroy() { clicks_.clear(); }

void JoinBattleItem::RefreshLock() {
  // At level 49 the professional table is locked, at 50 it opens. The other two tables are open at
  // any level.
  locked_ = _roomType == RoomType::professional && link::Account::current().level < kProfessionalLevel;
  activate(_lockedContent, locked_);
  if (locked_) {
    if (scene::Node* n = node().find("Locked/Text")) {
      if (auto* t = n->getComponent<scene::Text>()) t->setText(fmt::format("{} {}", lm::Team_Join_Level(), kProfessionalLevel));
    }
  }
  activate(_unlockedContent, !locked_);
  if (auto* b = node().getComponent<scene::Button>()) b->setInteractable(!locked_);
}

void JoinBattleItem::SetAdditionalStars(int stars) {
  activate(_additionalStars, true);
  if (scene::Text* t = _additionalStarsText.get()) t->setText(fmt::format("+ {}", stars));
}

std::string JoinBattleItem::BetText() const {
  const scene::Text* t = _betText.get();
  return t ? t->text() : std::string();
}

void JoinBattleItem::SetBetText(const std::string& text) {
  if (scene::Text* t = _betText.get()) t->setText(text);
}

void JoinBattleItem::PlayButton() {
  // PlayButton is public and can be called without a press, so the disabled button alone wouldn't
  // keep a locked table from being played.
  if (locked_) return;
  // The search first: hiding the dropdown moves the lobby's menu, which refuses presses meanwhile.
  shell::MenuManager::PlayBattle(roomName(_roomType));
  OnPlay.raise();
}

std::string JoinBattleItem::additionalStarsText() const {
  const scene::Text* t = _additionalStarsText.get();
  return t ? t->text() : std::string();
}

bool JoinBattleItem::additionalStarsShown() const {
  const scene::Node* n = _additionalStars.get();
  return n && n->activeSelf();
}

// ---- the dropdown --------------------------------------------------------------------------------------------

void JoinBattelDropdown::onCreated() {
  _graphicRaycaster = node().getComponent<scene::CanvasGroup>();
  // The layout may leave the group out; fading and input both go through it, so it is added here.
  if (!_graphicRaycaster) _graphicRaycaster = node().addComponent<scene::CanvasGroup>();
  _battleProgress = part<scene::Text>(*this, "Panel/Progress/Text");
  _battleProgressFillbar = part<scene::Image>(*this, "Panel/Progress/Bar/Fill");
  _microBattle = part<JoinBattleItem>(*this, "Panel/Micro");
  _bigBattle = part<JoinBattleItem>(*this, "Panel/Big");
  _profBattle = part<JoinBattleItem>(*this, "Panel/Professional");
  dimmer_ = parts::node(*this, "Dimmer");
  setInput(false);
  _graphicRaycaster->setAlpha(0.f);
  if (scene::Node* panel = node().find("Panel")) panel->transform().setLocalScale({0, 0, 1});
  auto hideOnPress = [this](scene::Node* n) {
    // The subscription holds a handle and looks the dropdown up at the press, so it does nothing
    // once the dropdown is gone.
    scene::Handle<JoinBattelDropdown> self(this);
    if (auto* b = n ? n->getComponent<scene::Button>() : nullptr) {
      clicks_ += b->onClick.subscribe([self] {
        if (auto* d = self.get()) d->Hide();
      });
    }
  };
  hideOnPress(dimmer_.get());
  for (auto* item : {_microBattle.get(), _bigBattle.get(), _profBattle.get()}) {
    if (!item) continue;
    scene::Handle<JoinBattelDropdown> self(this);
    clicks_ += item->OnPlay.subscribe([self] {
      if (auto* d = self.get()) d->Hide();
    });
  }
}

void JoinBattelDropdown::onDestroy() {
  _disposables.clear();
  clicks_.clear();
  BaseView::onDestroy();
}

void JoinBattelDropdown::Initialize() {
  // Makes a repeated call replace the subscriptions instead of doubling them.
  _disposables.clear();
  if (TeamGame* g = TeamGame::Instance()) {
    scene::Handle<JoinBattelDropdown> progressOf(this);
    _disposables += g->BattleUpdates().subscribe([progressOf](const std::optional<link::BattleUpdates>& updates) {
      JoinBattelDropdown* d = progressOf.get();
      if (!d) return;
      // Without an update the default values are written, so the text and the bar agree with each
      // other instead of keeping an earlier state. With 3 games of 10 the text reads "3 / 10".
      const link::BattleUpdates b = updates.value_or(link::BattleUpdates{});
      if (scene::Text* t = d->_battleProgress.get()) t->setText(fmt::format("{} / {}", b.games, b.maxGames));
      if (scene::Image* fill = d->_battleProgressFillbar.get()) fill->setFillAmount(link::battleFill(b.games, b.maxGames));
    });
  }
  writeBets();
  scene::Handle<JoinBattelDropdown> self(this);
  _disposables += lm::OnLanguageChange().subscribe(scene::whileAlive(self, &JoinBattelDropdown::writeBets));
}

void JoinBattelDropdown::writeBets() {
  struct Choice {
    JoinBattleItem* item;
    link::GameType type;
    int stars;
  };
  for (const Choice& c : {Choice{_microBattle.get(), link::GameType::Micro, 0},
                          Choice{_bigBattle.get(), link::GameType::Big, kBigStars},
                          Choice{_profBattle.get(), link::GameType::Prof, kProfessionalStars}}) {
    if (!c.item) continue;
    c.item->SetBetText("red-chip " + lm::Dashboard_BetText(betOf(c.type)));
    if (c.stars > 0) c.item->SetAdditionalStars(c.stars);
    // The level is read again here, so a player who reached 50 since the last show finds the
    // professional table open.
    c.item->RefreshLock();
  }
}

void JoinBattelDropdown::setInput(bool on) {
  if (scene::CanvasGroup* g = _graphicRaycaster.get()) {
    g->setBlocksRaycasts(on);
    g->setInteractable(on);
  }
}

Task JoinBattelDropdown::show(shell::Action beforeShow, shell::Action afterShow) {
  callIfSet(beforeShow);
  shown_ = true;
  Initialize();
  shell::MenuManager::StaticSwitchMenuElement("CashGames");
  // The fade runs beside the growth and isn't awaited; both take kScaleSeconds, so waiting for the
  // growth covers both.
  tween::Tween fade = shell::fadeGroup(_graphicRaycaster.get(), 1.f, kScaleSeconds);
  tween::Tween grow = shell::scaleTo(node().find("Panel"), {1, 1, 1}, kScaleSeconds)
                          .setEase(tween::Ease::OutExpo)
                          .setId(animationId());
  co_await grow;
  // Touches wait for the full size, so no table can be pressed while the panel is still growing.
  // afterShow therefore runs with the dropdown ready for use.
  setInput(true);
  callIfSet(afterShow);
}

Task JoinBattelDropdown::hide(shell::Action beforeHide, shell::Action afterHide) {
  callIfSet(beforeHide);
  shown_ = false;
  // Progress and language changes stop reaching the panel before it shrinks. The next show
  // subscribes again through Initialize.
  _disposables.clear();
  shell::MenuManager::StaticSwitchMenuElement("GamePick");
  // Shut off before the animation, so a second press on the dimmer or a table can't start another
  // hide while the panel shrinks.
  setInput(false);
  tween::Tween fade = shell::fadeGroup(_graphicRaycaster.get(), 0.f, kScaleSeconds);
  tween::Tween shrink = shell::scaleTo(node().find("Panel"), {0, 0, 1}, kScaleSeconds)
                            .setEase(tween::Ease::OutExpo)
                            .setId(animationId());
  co_await shrink;
  callIfSet(afterHide);
}

std::string JoinBattelDropdown::progressText() const {
  const scene::Text* t = _battleProgress.get();
  return t ? t->text() : std::string();
}

float JoinBattelDropdown::progressFill() const {
  const scene::Image* fill = _battleProgressFillbar.get();
  return fill ? fill->fillAmount() : 0.f;
}

JoinBattleItem* JoinBattelDropdown::item(JoinBattleItem::RoomType type) const {
  switch (type) {
    case JoinBattleItem::RoomType::micro: return _microBattle.get();
    case JoinBattleItem::RoomType::big: return _bigBattle.get();
    case JoinBattleItem::RoomType::professional: return _profBattle.get();
  }
  return nullptr;
}

}  // namespace tess::teams
