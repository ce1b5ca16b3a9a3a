// The bidding panel and the announcement answer of the table menu.
#include <algorithm>

#include "platform/core/log.h"
#include "table/game_manager.h"
#include "table/game_menu_manager.h"

namespace tess::table {
namespace {

void setActive(const scene::NodeHandle& h, bool active) {
  if (scene::Node* n = h.get()) n->setActive(active);
}

bool isActive(const scene::NodeHandle& h) {
  const scene::Node* n = h.get();
  return n && n->activeSelf();
}

}  // namespace

// Puts the number on screen and switches the bid button by canBid() in the same step, so methods
// that change the number or its lower limit end here.
void GameMenuManager::showNumber() {
  if (scene::Text* t = talkNumberText.get()) t->setText(std::to_string(number));
  if (scene::Button* b = talkButton.get()) b->setInteractable(canBid());
}

// Puts the limits, suit and capout back to their starting values. It does not open or close the
// bid panel itself.
void GameMenuManager::ResetTalkMenu() {
  EnableContraInTalkMenu(false);
  minNumber = kMinBid;
  number = kMinBid;
  for (auto& h : cardTypeToggles)
    if (scene::Toggle* t = h.get()) t->setIsOn(false, false);
  isCapout = false;
  isCapoutFreezed = false;
  setActive(capoutSignGameobject, false);
  showNumber();
}

// Sets the floor one above the last bid. After 12 both minNumber and number are 13. After 63
// minNumber becomes 64 while number is clamped to 63; minNumber stays unclamped, which keeps the
// fact that no higher bid is left.
void GameMenuManager::SetNumber(int lastBid, bool capout) {
  minNumber = lastBid + 1;
  number = std::clamp(minNumber, kMinBid, kMaxBid);
  if (!canBid()) Log::info("GameMenuManager: the last bid was {}; no higher bid can be made", lastBid);
  isCapout = capout;
  // A capout bid freezes the switch, so the player can't turn capout off for a later bid.
  isCapoutFreezed = capout;
  setActive(capoutSignGameobject, true);
  showNumber();
}

// The bid, contra and recontra panels exclude one another: opening one closes the other two.
// Closing one touches nothing else, so a call with false can't hide a panel that was just opened.
void GameMenuManager::OpenTalkMenu(bool active) {
  setActive(talkMenuGameobject, active);
  if (!active) return;
  setActive(contraGameobject, false);
  setActive(recontraGameobject, false);
  setActive(capoutSignGameobject, isCapout);
  showNumber();
}

void GameMenuManager::EnableContraButton(bool active) {
  setActive(contraGameobject, active);
  if (!active) return;
  setActive(talkMenuGameobject, false);
  setActive(recontraGameobject, false);
}

void GameMenuManager::EnableRecontraButton(bool active) {
  setActive(recontraGameobject, active);
  if (!active) return;
  setActive(talkMenuGameobject, false);
  setActive(contraGameobject, false);
}

void GameMenuManager::DisableAllTalkMenues() {
  setActive(talkMenuGameobject, false);
  setActive(contraGameobject, false);
  setActive(recontraGameobject, false);
  setActive(announcePanelGameobject, false);
}

void GameMenuManager::OpenAnnouncement(bool active) { setActive(announcePanelGameobject, active); }

// This is the contra button inside the bid panel, apart from the contra panel offered out of turn.
void GameMenuManager::EnableContraInTalkMenu(bool active) {
  if (scene::Button* b = contra2Button.get()) b->node().setActive(active);
}

bool GameMenuManager::talkMenuOpen() const { return isActive(talkMenuGameobject); }
bool GameMenuManager::contraOpen() const { return isActive(contraGameobject); }
bool GameMenuManager::recontraOpen() const { return isActive(recontraGameobject); }
bool GameMenuManager::announcementOpen() const { return isActive(announcePanelGameobject); }

void GameMenuManager::PlusNumber() {
  if (number < kMaxBid) ++number;
  showNumber();
}

// Two floors apply: minNumber, and kMinCapout while capout is on. With minNumber 13 and capout at
// 25, minus does nothing; with capout off the same press gives 24.
void GameMenuManager::MinusNumber() {
  if ((!isCapout || number > kMinCapout) && minNumber < number) {
    --number;
    showNumber();
  }
}

// Turning capout on lifts a number below kMinCapout up to it, so 13 becomes 25 while 30 stays.
// Turning it off keeps the number.
void GameMenuManager::setCapout() {
  if (isCapoutFreezed) return;
  if (isCapout) {
    isCapout = false;
    setActive(capoutSignGameobject, false);
    return;
  }
  isCapout = true;
  setActive(capoutSignGameobject, true);
  if (number <= kMinCapout - 1) number = kMinCapout;
  showNumber();
}

// Sends the number with the lowest suit index that is on. With no suit chosen the loop runs out
// and nothing is sent.
void GameMenuManager::Talk() {
  if (!canBid()) {
    Log::warning("GameMenuManager: no bid above {} can be made; nothing is sent", minNumber - 1);
    return;
  }
  for (int i = 0; i < static_cast<int>(cardTypeToggles.size()); ++i) {
    const scene::Toggle* t = cardTypeToggles[static_cast<std::size_t>(i)].get();
    if (t && t->isOn()) {
      if (GameManager* g = controller()) g->sendTalk(number, i, isCapout);
      return;
    }
  }
}

// The three flags are pass, contra and recontra, in that order. The bid in Talk() uses the other
// sendTalk, which takes number, suit and capout.
void GameMenuManager::Pass() {
  if (GameManager* g = controller()) g->sendTalk(true, false, false);
}

void GameMenuManager::Contra() {
  if (GameManager* g = controller()) g->sendTalk(false, true, false);
}

void GameMenuManager::Recontra() {
  if (GameManager* g = controller()) g->sendTalk(false, false, true);
}

// Sends the answer, then closes the offer at once without waiting for a reply; CancelAnnounce does
// the same for a refusal.
void GameMenuManager::Announce() {
  if (GameManager* g = controller()) g->Event_Announce();
  OpenAnnouncement(false);
}

void GameMenuManager::CancelAnnounce() {
  if (GameManager* g = controller()) g->Event_Cancel_Announce();
  OpenAnnouncement(false);
}

}  // namespace tess::table
