/*
 * Offers one of two card layouts, chosen by the account's level, and passes a press on to
 * TeamGame. onCreated looks up the nodes and subscribes the buttons; Initialize then switches the
 * nodes it found, so it depends on onCreated having run. The screen keeps no copy of the choice:
 * continueShown and closeShown read it back from the nodes. Showing and hiding run the same fade,
 * towards opposite alphas.
 */
#include "teams/team_intro_screen.h"

#include "link/account.h"
#include "platform/core/log.h"
#include "platform/scene/node.h"
#include "platform/scene/while_alive.h"
#include "teams/team_game.h"

namespace tess::teams {

void TeamIntroScreen::onCreated() {
  _canvasGroup = node().getComponent<scene::CanvasGroup>();
  if (!_canvasGroup) _canvasGroup = node().addComponent<scene::CanvasGroup>();
  // Starting at alpha 0 keeps the card invisible until show fades it towards 1.
  _canvasGroup->setAlpha(0.f);
  _canvasGroup->setBlocksRaycasts(false);
  _continueButton = requireNode("Card/Continue");
  _closeButton = requireNode("Card/Close");
  unlock_ = requireNode("Card/Unlock");
  scene::Handle<TeamIntroScreen> self(this);
  if (auto* b = require<scene::Button>("Card/Continue")) {
    clicks_ += b->onClick.subscribe(scene::whileAlive(self, &TeamIntroScreen::ContinueButtonListener));
  }
  if (auto* b = require<scene::Button>("Card/Close")) {
    clicks_ += b->onClick.subscribe(scene::whileAlive(self, &TeamIntroScreen::CloseButtonListener));
  }
}

void TeamIntroScreen::Initialize(const shell::IViewDataContainer*) {
  // The bound is inclusive: with a gate of 20, level 20 gets "continue" and level 19 gets "close"
  // with the notice. The level is read on each call, so a later Initialize picks up a level gained
  // since.
  const bool open = link::Account::current().level >= TeamGame::kTeamLevel;
  if (scene::Node* n = _continueButton.get()) n->setActive(open);
  if (scene::Node* n = _closeButton.get()) n->setActive(!open);
  if (scene::Node* n = unlock_.get()) n->setActive(!open);
}

void TeamIntroScreen::ContinueButtonListener() {
  if (TeamGame* game = TeamGame::Instance()) game->IntroScreenContinue();
}

void TeamIntroScreen::CloseButtonListener() {
  if (TeamGame* game = TeamGame::Instance()) game->HideTeamScreen();
}

bool TeamIntroScreen::continueShown() const {
  const scene::Node* n = _continueButton.get();
  return n && n->activeSelf();
}

bool TeamIntroScreen::closeShown() const {
  const scene::Node* n = _closeButton.get();
  return n && n->activeSelf();
}

Task TeamIntroScreen::show(shell::Action beforeShow, shell::Action afterShow) {
  return fadeTeamScreen(_canvasGroup, 1.f, kFadeSeconds, animationId(), std::move(beforeShow), std::move(afterShow));
}

Task TeamIntroScreen::hide(shell::Action beforeHide, shell::Action afterHide) {
  return fadeTeamScreen(_canvasGroup, 0.f, kFadeSeconds, animationId(), std::move(beforeHide), std::move(afterHide));
}

}  // namespace tess::teams
