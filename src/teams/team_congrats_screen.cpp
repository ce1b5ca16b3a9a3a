/*
 * Prepares the screen invisible, binds its shield to the team controller and fades it with the
 * function shared by the team screens. onCreated() must come first, since Initialize() writes to
 * the shield found there and show() and hide() need its canvas group. Subscriptions from both
 * steps gather in one bag that onDestroy() empties.
 */
#include "teams/team_congrats_screen.h"

#include "platform/core/log.h"
#include "platform/scene/node.h"
#include "platform/scene/selectable.h"
#include "platform/scene/while_alive.h"
#include "teams/team_game.h"
#include "teams/team_intro_screen.h"

namespace tess::teams {

void CongratsScreen::onCreated() {
  _canvasGroup = node().getComponent<scene::CanvasGroup>();
  if (!_canvasGroup) _canvasGroup = node().addComponent<scene::CanvasGroup>();
  // Starts unseen and lets clicks through to what lies behind until show() fades it in.
  _canvasGroup->setAlpha(0.f);
  _canvasGroup->setBlocksRaycasts(false);
  if (scene::Node* s = requireNode("Card/Shield")) {
    _shield = s->getComponent<TeamShield>();
    if (!_shield) _shield = s->addComponent<TeamShield>();
  }
  scene::Handle<CongratsScreen> self(this);
  if (auto* b = require<scene::Button>("Card/Continue")) {
    _disposables += b->onClick.subscribe(scene::whileAlive(self, &CongratsScreen::ContinueToDashboardButtonListener));
  }
}

void CongratsScreen::onDestroy() {
  _disposables.clear();
  BaseScreen::onDestroy();
}

void CongratsScreen::Initialize(const shell::IViewDataContainer*) {
  TeamGame* g = TeamGame::Instance();
  if (!g) return;
  scene::Handle<CongratsScreen> self(this);
  // The pictures may not be known yet, which arrives as an empty optional and leaves the shield as
  // it is; a later value fills it in.
  _disposables += g->ShieldIcons().subscribe([self](const std::optional<std::vector<std::int32_t>>& ids) {
    CongratsScreen* s = self.get();
    if (!s || !ids) return;
    if (TeamShield* shield = s->_shield.get()) shield->SetLogo(*ids);
  });
  _disposables += g->TeamNameChange.subscribe([self](const std::string& name) {
    CongratsScreen* s = self.get();
    if (!s) return;
    if (TeamShield* shield = s->_shield.get()) shield->SetTeamName(name);
  });
  // The event reports later changes; the name already known is read once here.
  if (TeamShield* shield = _shield.get()) shield->SetTeamName(g->TeamName());
}

void CongratsScreen::ContinueToDashboardButtonListener() {
  if (TeamGame* g = TeamGame::Instance()) g->CongratsScreenContinue();
}

Task CongratsScreen::show(shell::Action beforeShow, shell::Action afterShow) {
  return fadeTeamScreen(_canvasGroup, 1.f, kFadeSeconds, animationId(), std::move(beforeShow), std::move(afterShow));
}

Task CongratsScreen::hide(shell::Action beforeHide, shell::Action afterHide) {
  return fadeTeamScreen(_canvasGroup, 0.f, kFadeSeconds, animationId(), std::move(beforeHide), std::move(afterHide));
}

}  // namespace tess::teams
