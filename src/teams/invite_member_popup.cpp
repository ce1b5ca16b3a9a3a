/*
 * Takes a typed player id through one invitation request and shows its outcome. InvitePlayer
 * checks the text, blocks input, fades the button's label out and only then posts; the reply goes
 * to inviteSuccess or inviteFail, and both play the loader's ending before finish restores the
 * button and lifts the block. block_ is set for that whole stretch and is also the busy flag.
 * Tween and request callbacks hold a handle to the popup, since it can be destroyed before they
 * run.
 */
#include "teams/invite_member_popup.h"

#include <charconv>

#include "link/json_fields.h"
#include "link/team_requests.h"
#include "localisation/texts.h"
#include "platform/core/log.h"
#include "shell/graphic_fade.h"
#include "shell/node_tweens.h"
#include "teams/team_game.h"
#include "teams/team_view_parts.h"

namespace tess::teams {

namespace lm = LanguageManager;
using namespace parts;

// A code without a case of its own, such as 3, gets the default message, so a refusal that can be
// read has words to show.
std::string inviteErrorMessage(std::int32_t errorCode) {
  switch (errorCode) {
    case 1: return "This player already wants to join your team";
    case 2: return "You already invited this player";
    case 5: return std::string(lm::Team_InviteError_InTeam());
    case 6: return std::string(lm::Team_InviteError_WasInTeam());
    case 7: return std::string(lm::Team_InviteError_UserNotFound());
    case 8: return std::string(lm::Team_InviteError_MaxMemberReached());
    case 12: return std::string(lm::Team_InviteError_MaxRequestLimit());
    case 16: return std::string(lm::Team_InviteError_WasRejected());
    case 18: return "Not enough level";
    default: return std::string(lm::Team_InviteError_DefaultMessage());
  }
}

namespace {
// With the text gone, done runs at once instead of after the fade. InvitePlayer sends its request
// from done, so dropping the call would leave the popup busy with nothing sent.
void fadeText(const scene::Handle<scene::Text>& text, float alpha, float seconds, std::function<void()> done = {}) {
  scene::Text* t = text.get();
  if (!t) {
    if (done) done();
    return;
  }
  auto tw = shell::fadeAlpha(scene::Handle<scene::Graphic>(t), alpha, seconds, 0.f, tween::Ease::Linear);
  if (done) tw.onComplete(std::move(done));
}
}  // namespace

void InviteMemberPopup::onCreated() {
  _canvasGroup = node().getComponent<scene::CanvasGroup>();
  if (!_canvasGroup) _canvasGroup = node().addComponent<scene::CanvasGroup>();
  // The popup starts unseen and deaf to taps; show and hide switch these three settings from here
  // on.
  _canvasGroup->setAlpha(0.f);
  _canvasGroup->setBlocksRaycasts(false);
  _canvasGroup->setInteractable(false);
  _inputBackground = parts::node(*this, "Card/InputBackground");
  _inputField = part<scene::InputField>(*this, "Card/InputBackground/Input");
  // The resting height has to be read before an error moves the input. Both the shift up and the
  // way back are computed from it.
  inputBaseY_ = inputY();
  _errorRect = parts::node(*this, "Card/Error");
  if (scene::Node* e = _errorRect.get()) _errorCanvasGroup = e->getComponent<scene::CanvasGroup>();
  _errorText = part<scene::Text>(*this, "Card/Error/Text");
  _sendInviteButton = parts::node(*this, "Card/Send");
  _inviteButtonText = part<scene::Text>(*this, "Card/Send/Label");
  _loader = part<shell::ButtonLoader>(*this, "Card/Send/Loader");
  onClick(_disposables, *this, "Card/Send", &InviteMemberPopup::InvitePlayer);
  onClick(_disposables, *this, "Card/Close", &InviteMemberPopup::CloseButton);
  if (scene::CanvasGroup* g = _errorCanvasGroup.get()) g->setAlpha(0.f);
}

// If the popup goes while a request is under way, the callbacks find their handle empty and finish
// does not run, so the block has to be released here.
void InviteMemberPopup::onDestroy() {
  _disposables.clear();
  if (block_) block_->release();
}

std::string InviteMemberPopup::inputText() const { return _inputField ? _inputField->text() : std::string(); }
void InviteMemberPopup::setInputText(const std::string& text) {
  if (scene::InputField* f = _inputField.get()) f->setText(text);
}
bool InviteMemberPopup::errorShown() const { return errorUp_; }
std::string InviteMemberPopup::errorText() const { return read(_errorText); }
float InviteMemberPopup::inputY() const {
  const scene::Node* n = _inputBackground.get();
  return n ? n->transform().anchoredPosition().y : 0.f;
}

float InviteMemberPopup::errorShift() const {
  const scene::Node* e = _errorRect.get();
  return (e ? e->transform().size().y : 0.f) + kErrorGap;
}

void InviteMemberPopup::InvitePlayer() {
  const std::string text = inputText();
  // A block still held means an earlier invitation has not finished, so a second press does
  // nothing.
  if (text.empty() || block_) return;
  int id = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
  // The whole text must be one number that fits an int. For "12a" the parse stops at the "a",
  // short of the end, and a number too large sets ec; both return without a message.
  if (ec != std::errc() || end != text.data() + text.size()) return;
  TeamGame* g = TeamGame::Instance();
  if (!g) return;
  // Made even when there is no event system to block, because busy() and the check above go by the
  // pointer alone.
  block_ = std::make_shared<InputBlock>();
  if (EventSystemManager* input = EventSystemManager::Instance()) *block_ = input->Block();
  scene::Handle<InviteMemberPopup> self(this);
  fadeText(_inviteButtonText, 0.f, kTextFadeSeconds, [self, id] {
    InviteMemberPopup* s = self.get();
    // Looked up again because the fade took time and the game may have gone since. The block is
    // already held, so this way out has to pass through finish.
    TeamGame* game = TeamGame::Instance();
    if (!s) return;
    if (!game) {
      s->finish(false);
      return;
    }
    if (auto* l = s->_loader.get()) l->StartLoading();
    game->requests()->PostInvitePlayer(
        id,
        [self](std::string) {
          if (auto* p = self.get()) p->inviteSuccess();
        },
        [self](std::string body, int status) {
          if (auto* p = self.get()) p->inviteFail(body, status);
        });
  });
}

// The common end of both outcomes. A success empties the input for the next invitation; a failure
// keeps the typed id. Resetting block_ is what lets InvitePlayer run again.
void InviteMemberPopup::finish(bool clearInput) {
  if (auto* l = _loader.get()) l->ResetLoader();
  fadeText(_inviteButtonText, 1.f, kTextFadeSeconds);
  if (clearInput) setInputText("");
  if (block_) block_->release();
  block_.reset();
}

void InviteMemberPopup::inviteSuccess() {
  // A refusal shown before is out of date now.
  HideErrorMessage();
  scene::Handle<InviteMemberPopup> self(this);
  auto done = [self] {
    if (auto* p = self.get()) p->finish(true);
  };
  shell::ButtonLoader* l = _loader.get();
  if (!l) {
    done();
    return;
  }
  scene::Handle<shell::ButtonLoader> loader(l);
  // Two animations in a row, then finish. If the loader disappears between them, done is called
  // directly, or the input would stay blocked.
  l->CompleteLoading().onComplete([loader, done] {
    if (auto* x = loader.get()) x->Hide().onComplete(done);
    else done();
  });
}

// Status 0 and those from 500 up give the general toast, if one is set. A 409 carries a code in
// its body, shown as a message under the input. Another status, such as 404, shows nothing, but
// the loader is still cancelled and finish still runs.
void InviteMemberPopup::inviteFail(const std::string& body, int status) {
  if ((status == 0 || status >= 500) && toast) toast(std::string(lm::Team_Info_RequestError()));
  if (status == 409) {
    std::string problem;
    if (auto fail = link::fields::parse<link::ResponseFailBody>(body, problem)) ShowErrorMessage(inviteErrorMessage(fail->errorCode));
    else Log::error("teams: an invitation's refusal cannot be read: {}", problem);
  }
  scene::Handle<InviteMemberPopup> self(this);
  auto done = [self] {
    if (auto* p = self.get()) p->finish(false);
  };
  shell::ButtonLoader* l = _loader.get();
  if (!l) {
    done();
    return;
  }
  scene::Handle<shell::ButtonLoader> loader(l);
  l->CancelLoading().onComplete([loader, done] {
    if (auto* x = loader.get()) x->Hide().onComplete(done);
    else done();
  });
}

void InviteMemberPopup::ShowErrorMessage(const std::string& message) {
  write(_errorText, message);
  // A second refusal only replaces the words, as the line is already up or on its way. The target
  // is counted from the resting height: base 100 and shift 42 give 142, however often this is
  // called.
  if (errorUp_) return;
  errorUp_ = true;
  if (scene::Node* bg = _inputBackground.get()) shell::moveAnchoredY(bg, inputBaseY_ + errorShift(), kErrorSeconds);
  if (scene::CanvasGroup* g = _errorCanvasGroup.get()) shell::fadeGroup(g, 1.f, kErrorSeconds);
}

void InviteMemberPopup::HideErrorMessage() {
  // Emptied before the check, so closing the popup drops the typed id even when no error is up.
  setInputText("");
  if (!errorUp_) return;
  errorUp_ = false;
  if (scene::Node* bg = _inputBackground.get()) shell::moveAnchoredY(bg, inputBaseY_, kErrorSeconds);
  scene::Handle<scene::Text> text = _errorText;
  if (scene::CanvasGroup* g = _errorCanvasGroup.get()) {
    shell::fadeGroup(g, 0.f, kErrorSeconds).onComplete([text] {
      if (scene::Text* t = text.get()) t->setText("");
    });
  }
}

void InviteMemberPopup::CloseButton() {
  HideErrorMessage();
  Hide();
}

Task InviteMemberPopup::show(shell::Action, shell::Action) {
  tween::Tween fade = shell::fadeGroup(_canvasGroup.get(), 1.f, kFadeSeconds).setId(animationId());
  co_await fade;
  // Taps are let in only after the fade has ended. The group is fetched anew because it may have
  // gone during the wait.
  if (scene::CanvasGroup* g = _canvasGroup.get()) {
    g->setBlocksRaycasts(true);
    g->setInteractable(true);
  }
}

Task InviteMemberPopup::hide(shell::Action, shell::Action) {
  // Switched off before the fade, so a popup on its way out takes no more taps.
  if (scene::CanvasGroup* g = _canvasGroup.get()) {
    g->setBlocksRaycasts(false);
    g->setInteractable(false);
  }
  tween::Tween fade = shell::fadeGroup(_canvasGroup.get(), 0.f, kFadeSeconds).setId(animationId());
  co_await fade;
}

}  // namespace tess::teams
