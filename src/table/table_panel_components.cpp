/*
 * Registers the table's panel components by name, so that a UI template can create them and fill
 * their members. Control runs from registerTablePanelComponents through two helpers; in each,
 * add<T>() opens a builder for one component and every chained prop() ties a property name to a
 * setter for one member. Nearly all setters come ready-made from view_props.h and differ only in
 * what they read: a component, a node, a list, a number, a curve or a colour. The exception is the
 * room list of ChooseTablePopup, which has its own setter. The registration has to run before a
 * template that names one of these components is built.
 */
#include "table/table_panel_components.h"

#include "platform/scene/component_registry.h"
#include "table/bottom_panel.h"
#include "table/chat_panel.h"
#include "table/fast_game.h"
#include "table/table_popup_texts.h"
#include "table/table_popups.h"
#include "table/view_props.h"
#include "table/waiting_for_players.h"

namespace tess::table {
namespace {

using namespace props;

// The three properties that BottomPanel and DialoguePanel have in common. T is deduced from the
// builder and passed on explicitly, because for an inherited member &T::_canvasGroup has the type
// of the base class and would not lead the setter to T.
template <class T>
void bottomPanelProps(scene::ComponentRegistry::Builder<T>& b) {
  b.prop("_canvasGroup", componentProp<T, scene::CanvasGroup>(&T::_canvasGroup))
      .prop("_container", nodeHandleProp<T>(&T::_container))
      .prop("_backdrop", componentProp<T, scene::Button>(&T::_backdrop));
}

void registerWaitingAndChat(scene::ComponentRegistry& r) {
  using W = WaitingForPlayers;
  r.add<W>("WaitingForPlayers")
      .prop("rollingCircleRect", nodeHandleProp<W>(&W::rollingCircleRect))
      .prop("countText", componentProp<W, scene::Text>(&W::countText))
      .prop("hintText", componentProp<W, scene::Text>(&W::hintText))
      .prop("loadingCircleImage", componentProp<W, scene::Image>(&W::loadingCircleImage))
      .prop("cancelButton", componentProp<W, scene::Button>(&W::cancelButton))
      .prop("waitTime", intProp<W>(&W::waitTime));
  using U = WaitingUI;
  r.add<U>("WaitingUI")
      .prop("circleImage", componentProp<U, scene::Image>(&U::circleImage))
      .prop("circleTransform", nodeHandleProp<U>(&U::circleTransform))
      .prop("circleAnimationCurve", curveProp<U>(&U::circleAnimationCurve));

  using C = ChatPanel;
  // The order of the two button lists in the template matters: a button's place decides what it
  // sends. The fifth emoji button sends emoji 5 and the second phrase button sends phrase 2.
  r.add<C>("ChatPanel")
      .prop("panelTransform", nodeHandleProp<C>(&C::panelTransform))
      .prop("emojiButton", componentProp<C, scene::Button>(&C::emojiButton))
      .prop("dialogueButton", componentProp<C, scene::Button>(&C::dialogueButton))
      .prop("fadeButton", componentProp<C, scene::Button>(&C::fadeButton))
      .prop("fadeButtonImage", componentProp<C, scene::Image>(&C::fadeButtonImage))
      .prop("darkMaskEmojiRect", nodeHandleProp<C>(&C::darkMaskEmojiRect))
      .prop("darkMaskDialogueRect", nodeHandleProp<C>(&C::darkMaskDialogueRect))
      .prop("emojiesGameobject", nodeHandleProp<C>(&C::emojiesGameobject))
      .prop("dialoguesGameobject", nodeHandleProp<C>(&C::dialoguesGameobject))
      .prop("emojiButtons", componentListProp<C, scene::Button>(&C::emojiButtons))
      .prop("dialogueButtons", componentListProp<C, scene::Button>(&C::dialogueButtons));
  r.add<ChatCloud>("ChatCloud")
      .prop("dialogueText", componentProp<ChatCloud, scene::Text>(&ChatCloud::dialogueText))
      .prop("cloudTransform", nodeHandleProp<ChatCloud>(&ChatCloud::cloudTransform));
  // The builder is kept in a local because bottomPanelProps takes it by non-const reference, which
  // a temporary cannot bind to.
  auto bottom = r.add<BottomPanel>("BottomPanel");
  bottomPanelProps(bottom);
  auto dialogue = r.add<DialoguePanel>("DialoguePanel");
  bottomPanelProps(dialogue);
  // Added to the same builder after the shared three, so a template can set all four on a
  // DialoguePanel.
  dialogue.prop("dialogueButtons", componentListProp<DialoguePanel, scene::Button>(&DialoguePanel::dialogueButtons));
}

void registerPopups(scene::ComponentRegistry& r) {
  r.add<ChooseTablePopup>("ChooseTablePopup")
      .prop("_canvasGroup", componentProp<ChooseTablePopup, scene::CanvasGroup>(&ChooseTablePopup::_canvasGroup))
      .prop("_items",
            [](ChooseTablePopup& p, scene::PropertyInput& in) {
              // Refused before _items is touched, so a wrong value leaves the earlier list as it
              // was.
              if (!in.json().is_array()) return in.fail("expected a list of node paths");
              // All slots are made, empty, before the first path is looked up, so a node can be
              // stored at its own index in whatever order the lookups finish. Three paths give
              // slots 0 to 2; an empty array gives an empty list and still succeeds.
              p._items.assign(in.json().size(), {});
              // The callbacks hold a handle and not a reference to the popup, so that one running
              // late can tell whether the popup still exists.
              scene::Handle<ChooseTablePopup> self(&p);
              for (std::size_t i = 0; i < in.json().size(); ++i) {
                scene::PropertyInput item = in.child(in.json()[i], std::to_string(i));
                if (!item.nodeRef([self, i](scene::Node* n) {
                      // The index is checked again when the node arrives: if a list of three was
                      // replaced by a list of one meanwhile, the callback for slot 2 stores
                      // nothing.
                      if (ChooseTablePopup* c = self.get(); c && i < c->_items.size()) c->_items[i] = n;
                    }))
                  return false;
              }
              return true;
            })
      .prop("closeButton", componentProp<ChooseTablePopup, scene::Button>(&ChooseTablePopup::closeButton));
  using R = RichGameUnavailablePopup;
  r.add<R>("RichGameUnavailablePopup")
      .prop("_canvasGroup", componentProp<R, scene::CanvasGroup>(&R::_canvasGroup))
      .prop("buyChipsButton", componentProp<R, scene::Button>(&R::buyChipsButton))
      .prop("closeButton", componentProp<R, scene::Button>(&R::closeButton));
  r.add<SureLeave>("SureLeave")
      .prop("noButton", componentProp<SureLeave, scene::Button>(&SureLeave::noButton))
      .prop("yesButton", componentProp<SureLeave, scene::Button>(&SureLeave::yesButton))
      .prop("fadeImage", componentProp<SureLeave, scene::Image>(&SureLeave::fadeImage))
      .prop("fadeColor", colourProp<SureLeave>(&SureLeave::fadeColor));
  using P = PlayerIngameChipsPanel;
  r.add<P>("PlayerIngameChipsPanel")
      .prop("levelRect", nodeHandleProp<P>(&P::levelRect))
      .prop("circleParentRect", nodeHandleProp<P>(&P::circleParentRect))
      .prop("cicrleRect", nodeHandleProp<P>(&P::cicrleRect))
      .prop("levelText", componentProp<P, scene::Text>(&P::levelText))
      .prop("expSlider", componentProp<P, scene::Slider>(&P::expSlider))
      .prop("chipsCanvasGroup", componentProp<P, scene::CanvasGroup>(&P::chipsCanvasGroup))
      .prop("expCanvasGroup", componentProp<P, scene::CanvasGroup>(&P::expCanvasGroup));

  using F = FastGamePopup;
  // Only the reference to the countdown's label component is set up here;
  // Localization_FastGamePopupInGame itself must be registered elsewhere for a template to hold
  // one.
  r.add<F>("FastGamePopup")
      .prop("panelRect", nodeHandleProp<F>(&F::panelRect))
      .prop("fadeImage", componentProp<F, scene::Image>(&F::fadeImage))
      .prop("timerText", componentProp<F, scene::Text>(&F::timerText))
      .prop("videoButton", componentProp<F, scene::Button>(&F::videoButton))
      .prop("fastGameEndLocalization", componentProp<F, Localization_FastGamePopupInGame>(&F::fastGameEndLocalization))
      .prop("closeButton", componentProp<F, scene::Button>(&F::closeButton));
  r.add<FastGameEnd>("FastGameEnd")
      .prop("okButton", componentProp<FastGameEnd, scene::Button>(&FastGameEnd::okButton))
      .prop("canvasGroup", componentProp<FastGameEnd, scene::CanvasGroup>(&FastGameEnd::canvasGroup));
}

}  // namespace

void registerTablePanelComponents(scene::ComponentRegistry& registry) {
  registerWaitingAndChat(registry);
  registerPopups(registry);
}

}  // namespace tess::table
