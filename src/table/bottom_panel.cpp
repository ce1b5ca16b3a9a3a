/*
 * Slides a panel up and down while holding an input block, and lets the panel take touches only
 * between the two slides. DialoguePanel adds the clicks on top: a phrase button sends its phrase
 * or opens the VIP popup, then close passes the hiding to the table menu, or hides the panel
 * directly when there is no menu.
 */
#include "table/bottom_panel.h"

#include "link/account.h"
#include "platform/scene/node.h"
#include "platform/scene/transform_tweens.h"
#include "platform/scene/while_alive.h"
#include "shell/popups.h"
#include "table/game_menu_manager.h"
#include "table/table_messages.h"

namespace tess::table {

void BottomPanel::onCreated() {
  if (!_canvasGroup.get()) {
    scene::CanvasGroup* g = node().getComponent<scene::CanvasGroup>();
    if (!g) g = node().addComponent<scene::CanvasGroup>();
    _canvasGroup = g;
  }
  // Down and transparent until it is shown.
  if (scene::CanvasGroup* g = _canvasGroup.get()) g->setAlpha(0.f);
  setInteractable(false);
  if (scene::Button* b = _backdrop.get()) b->node().setActive(false);
}

void BottomPanel::setInteractable(bool on) {
  if (scene::CanvasGroup* g = _canvasGroup.get()) {
    g->setInteractable(on);
    g->setBlocksRaycasts(on);
  }
}

Task BottomPanel::show(shell::Action, shell::Action) {
  if (scene::CanvasGroup* g = _canvasGroup.get()) g->setAlpha(1.f);
  // The block is a member and not a local, so hide can also release one left by a show that was
  // stopped part way.
  if (EventSystemManager* input = EventSystemManager::Instance()) input_ = input->Block();
  if (scene::Node* c = Container()) {
    // The container rests at y = 0, so its own height is the target: one 300 high goes from 0 to
    // 300, and hide brings it back to 0.
    tween::Tween slide = scene::moveAnchoredY(*c, c->transform().size().y, kSlideSeconds).setId(animationId());
    co_await slide;
  }
  input_.release();
  setInteractable(true);
  if (scene::Button* b = _backdrop.get()) b->node().setActive(true);
}

Task BottomPanel::hide(shell::Action, shell::Action) {
  // The backdrop and touches go off before the early return below, so they are off even when
  // nothing slides.
  if (scene::Button* b = _backdrop.get()) b->node().setActive(false);
  setInteractable(false);
  // Already down and transparent (the table hides every panel at each deal): nothing slides, so
  // input stays on; a slide stopped part way still goes back down.
  const scene::Node* sliding = Container();
  const scene::CanvasGroup* group = _canvasGroup.get();
  // A missing container or group counts as already down. At y = 120 or with alpha still 1 the
  // panel takes the full way down.
  if ((!sliding || sliding->transform().anchoredPosition().y == 0.f) && (!group || group->alpha() == 0.f)) {
    input_.release();
    co_return;
  }
  if (EventSystemManager* input = EventSystemManager::Instance()) input_ = input->Block();
  if (scene::Node* c = Container()) {
    tween::Tween slide = scene::moveAnchoredY(*c, 0.f, kSlideSeconds).setId(animationId());
    co_await slide;
  }
  input_.release();
  // Comes last, so the panel stays visible while it slides.
  if (scene::CanvasGroup* g = _canvasGroup.get()) g->setAlpha(0.f);
}

void DialoguePanel::onCreated() {
  BottomPanel::onCreated();
  scene::Handle<DialoguePanel> self(this);
  // An unset button is skipped but keeps its number, so the ids of those after it do not shift.
  // The handler holds a handle, not `this`, and does nothing once the panel is gone.
  for (std::size_t i = 0; i < dialogueButtons.size(); ++i)
    if (scene::Button* b = dialogueButtons[i].get())
      clicks_ += b->onClick.subscribe([self, id = static_cast<int>(i) + 1] {
        if (DialoguePanel* p = self.get()) p->OnDialogueClick(id);
      });
  // The base class only shows and hides the backdrop; what a press on it does is set here.
  if (scene::Button* b = _backdrop.get())
    clicks_ += b->onClick.subscribe(scene::whileAlive(self, &DialoguePanel::close));
}

void DialoguePanel::close() {
  if (GameMenuManager* menu = GameMenuManager::instance()) {
    menu->HideDialoguePanel();
  } else {
    Hide();
  }
}

void DialoguePanel::OnDialogueClick(int index) {
  if (link::Account::current().isVIP) {
    if (sendDialogue) {
      sendDialogue(index);
    } else {
      TableMessages().sendDialogue(index);
    }
  } else {
    shell::PopUps::VIP_Required();
  }
  close();
}

}  // namespace tess::table
