/*
 * Checks the registration form, sends it to the server and fades the screen in and out. Each
 * change of a field runs its check, and apply stores the result in the field, where OnRegister
 * reads it before sending. The answer comes back through requestDone, which either closes the
 * screen through the manager or shows an error and lets the user try again. The manager makes the
 * screen from a template and keeps one current screen; the screen destroys its own node when its
 * hide has finished.
 */
#include "shell/registration_screen.h"

#include "link/hub_requests.h"
#include "localisation/texts.h"
#include "platform/core/log.h"
#include "platform/scene/node.h"
#include "platform/scene/template_library.h"
#include "platform/scene/while_alive.h"
#include "platform/scene/world.h"
#include "shell/node_tweens.h"

namespace tess::shell {
namespace {

namespace lm = LanguageManager;

// No address is longer.
constexpr std::size_t kMaxEntry = 254;

// Compares plain ranges, so the result does not depend on the locale and the bytes of accented
// letters are refused.
bool isAsciiAlnum(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// A character of the e-mail pattern's local part: [a-z0-9!#$%&'*+/=?^_`{|}~-], in either case.
bool isAtomChar(char c) { return isAsciiAlnum(c) || std::string_view("!#$%&'*+/=?^_`{|}~-").find(c) != std::string_view::npos; }

// The parts of `text` between the dots; every one must satisfy `part`.
template <class Part>
bool dotSeparated(std::string_view text, std::size_t minParts, Part part) {
  // "a..b" gives the pieces "a", "" and "b", and empty text gives one empty piece; both callers
  // refuse an empty piece, which rules out leading, trailing and doubled dots.
  std::size_t count = 0;
  for (std::size_t at = 0;;) {
    const std::size_t dot = text.find('.', at);
    const std::string_view piece = text.substr(at, dot == std::string_view::npos ? std::string_view::npos : dot - at);
    if (!part(piece)) return false;
    ++count;
    if (dot == std::string_view::npos) break;
    at = dot + 1;
  }
  return count >= minParts;
}

// The registration's e-mail pattern
//   ^[atom]+(\.[atom]+)*@([a-z0-9]([a-z0-9-]*[a-z0-9])?\.)+[a-z0-9]([a-z0-9-]*[a-z0-9])?$
// read by hand, letters of either case: dot-separated atoms, one "@", and at least two dot-separated
// labels that begin and end with a letter or digit.
bool matchesEmail(std::string_view text) {
  if (text.empty() || text.size() > kMaxEntry) return false;
  const std::size_t at = text.find('@');
  // Exactly one "@": a second one anywhere after the first fails.
  if (at == std::string_view::npos || text.find('@', at + 1) != std::string_view::npos) return false;
  const bool local = dotSeparated(text.substr(0, at), 1, [](std::string_view atom) {
    if (atom.empty()) return false;
    for (char c : atom)
      if (!isAtomChar(c)) return false;
    return true;
  });
  if (!local) return false;
  return dotSeparated(text.substr(at + 1), 2, [](std::string_view label) {
    // The test for empty has to come first, because front() and back() need at least one
    // character.
    if (label.empty() || !isAsciiAlnum(label.front()) || !isAsciiAlnum(label.back())) return false;
    for (char c : label)
      if (!isAsciiAlnum(c) && c != '-') return false;
    return true;
  });
}

}  // namespace

// ---- checks -------------------------------------------------------------------------------------

bool RegistrationScreen::isEmail(std::string_view text) { return matchesEmail(text); }

// ^[0-9]{11}$
bool RegistrationScreen::isPhone(std::string_view text) {
  if (text.size() != 11) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// ^[a-zA-Z0-9]*$
bool RegistrationScreen::isPasswordText(std::string_view text) {
  // Empty text passes, as the pattern allows; checkPassword deals with it before calling this.
  for (char c : text)
    if (!isAsciiAlnum(c)) return false;
  return true;
}

FieldCheck RegistrationScreen::checkEmailOrPhone(std::string_view text) {
  // An empty field is invalid but carries no message, so the user is not told off before typing
  // anything.
  if (text.empty()) return {false, std::nullopt};
  if (isEmail(text) || isPhone(text)) return {true, std::nullopt};
  return {false, lm::RegistrationScreen_ErrorInvalidFormat()};
}

FieldCheck RegistrationScreen::checkPassword(std::string_view text) {
  if (text.empty()) return {false, std::nullopt};
  // Characters are checked before length, so "ab!" reports the format and "abc1234", with seven
  // characters, reports that it is too short.
  if (!isPasswordText(text)) return {false, lm::RegistrationScreen_PasswordInvalidFormat()};
  if (text.size() < 8) return {false, lm::RegistrationScreen_ErrorShortPassword()};
  return {true, std::nullopt};
}

FieldCheck RegistrationScreen::checkConfirmation(std::string_view confirmation, std::string_view password) {
  if (confirmation.empty()) return {false, std::nullopt};
  if (confirmation == password) return {true, std::nullopt};
  return {false, lm::RegistrationScreen_WrongPassword()};
}

// ---- the screen ---------------------------------------------------------------------------------

void RegistrationScreen::onCreated() {
  group_ = node().getComponent<scene::CanvasGroup>();
  if (!group_) group_ = node().addComponent<scene::CanvasGroup>();
  // Starts invisible and lets clicks through until show has faded it in.
  group_->setAlpha(0.f);
  group_->setBlocksRaycasts(false);
  _emailPhoneInput = require<ValidatableInputField>("Card/Fields/EmailPhone");
  _passwordInput = require<ValidatableInputField>("Card/Fields/Password");
  _passwordConfirmInput = require<ValidatableInputField>("Card/Fields/Confirm");
  register_ = require<scene::Button>("Card/Buttons/Register");
  cancel_ = require<scene::Button>("Card/Buttons/Cancel");
  error_ = require<scene::Text>("Card/Error");

  scene::Handle<RegistrationScreen> self(this);
  // Used for the three fields below; a missing field or input is skipped. The stored callback
  // holds a handle, so a change that arrives after the screen is gone does nothing.
  auto onChange = [&](const scene::Handle<ValidatableInputField>& field, void (RegistrationScreen::*check)()) {
    auto* f = field.get();
    auto* input = f ? f->_inputField.get() : nullptr;
    if (!input) return;
    subs_ += input->onValueChanged.subscribe([self, check](const std::string&) {
      if (auto* s = self.get()) (s->*check)();
    });
  };
  onChange(_emailPhoneInput, &RegistrationScreen::validateEmailOrPhone);
  onChange(_passwordInput, &RegistrationScreen::validatePassword);
  onChange(_passwordConfirmInput, &RegistrationScreen::validateConfirmation);
  if (auto* b = register_.get()) subs_ += b->onClick.subscribe(scene::whileAlive(self, &RegistrationScreen::OnRegister));
  if (auto* b = cancel_.get()) subs_ += b->onClick.subscribe(scene::whileAlive(self, &RegistrationScreen::OnCancel));
}

void RegistrationScreen::onDestroy() {
  // The screen can be destroyed in the middle of a fade, before show or hide reaches its own
  // release; input must not stay blocked then.
  block_.release();
  BaseScreen::onDestroy();
}

void RegistrationScreen::Initialize(const IViewDataContainer*) {
  for (auto* f : {_emailPhoneInput.get(), _passwordInput.get(), _passwordConfirmInput.get()})
    if (f) f->HideError();
  if (auto* e = error_.get()) e->setText("");
}

void RegistrationScreen::DeInitialize(const IViewDataContainer*) {}

void RegistrationScreen::apply(ValidatableInputField* field, const FieldCheck& check) {
  if (!field) return;
  // Validity and message are set separately, because an empty field is invalid without showing an
  // error.
  field->IsValid = check.valid;
  if (check.error)
    field->ShowError(*check.error);
  else
    field->HideError();
}

void RegistrationScreen::validateEmailOrPhone() {
  if (auto* f = _emailPhoneInput.get()) apply(f, checkEmailOrPhone(f->InputText()));
}

void RegistrationScreen::validatePassword() {
  if (auto* f = _passwordInput.get()) apply(f, checkPassword(f->InputText()));
  // The confirmation is compared with the password as it is now.
  auto* confirm = _passwordConfirmInput.get();
  // If the password changes after a matching confirmation was typed, that confirmation has to turn
  // invalid. An empty one is left alone.
  if (confirm && !confirm->InputText().empty()) validateConfirmation();
}

void RegistrationScreen::validateConfirmation() {
  auto* confirm = _passwordConfirmInput.get();
  auto* password = _passwordInput.get();
  if (confirm) apply(confirm, checkConfirmation(confirm->InputText(), password ? password->InputText() : std::string()));
}

// A missing field counts as invalid, so after a true result OnRegister can use the fields without
// testing them again.
bool RegistrationScreen::allValid() const {
  for (auto* f : {_emailPhoneInput.get(), _passwordInput.get(), _passwordConfirmInput.get()})
    if (!f || !f->IsValid) return false;
  return true;
}

std::string RegistrationScreen::errorText() const {
  const scene::Text* e = error_.get();
  return e ? e->text() : std::string();
}

void RegistrationScreen::OnRegister() {
  // One request at a time: further clicks do nothing until requestDone clears the flag.
  if (requesting_) return;
  // Marks every invalid field before returning, not just the first.
  for (auto* f : {_emailPhoneInput.get(), _passwordInput.get(), _passwordConfirmInput.get()})
    if (f && !f->IsValid) f->HighlightError();
  if (!allValid()) return;
  link::HubRequests* requests = link::HubRequests::instance();
  if (!requests) {
    Log::error("registration: no server requests to register with");
    return;
  }
  const std::string entry = _emailPhoneInput->InputText();
  // An entry cannot be both, since a phone number is eleven digits and has no "@". It goes into
  // one of the two arguments and the other stays empty.
  const bool email = isEmail(entry);
  // Set before the request is sent, so that an answer delivered during the call itself would not
  // have its reset overwritten.
  requesting_ = true;
  if (auto* b = register_.get()) b->setInteractable(false);
  if (auto* e = error_.get()) e->setText("");
  scene::Handle<RegistrationScreen> self(this);
  requests->PostRegistrationStandard(email ? std::nullopt : std::optional<std::string>(entry),
                                     email ? std::optional<std::string>(entry) : std::nullopt,
                                     _passwordInput->InputText(), scene::whileAlive(self, &RegistrationScreen::requestDone));
}

void RegistrationScreen::requestDone(bool accepted) {
  // Unlocks the form for either outcome, so a refused registration can be corrected and sent
  // again.
  requesting_ = false;
  if (auto* b = register_.get()) b->setInteractable(true);
  if (accepted) {
    if (auto* m = RegistrationManager::Instance()) m->HideRegistrationScreen();
    return;
  }
  if (auto* e = error_.get()) e->setText(lm::Common_RequestFailed());
}

void RegistrationScreen::OnCancel() {
  if (auto* m = RegistrationManager::Instance()) m->HideRegistrationScreen();
}

Task RegistrationScreen::show(Action beforeShow, Action afterShow) {
  if (beforeShow) beforeShow();
  // Input is blocked for the whole fade and given back before afterShow runs.
  if (auto* esm = EventSystemManager::Instance()) block_ = esm->Block();
  tween::Tween fade = fadeGroup(group_.get(), 1.f, kFade).setId(animationId());
  co_await fade;
  // The group is fetched again after the wait, because it may have been destroyed during the fade.
  if (auto* g = group_.get()) g->setBlocksRaycasts(true);
  block_.release();
  if (afterShow) afterShow();
}

Task RegistrationScreen::hide(Action beforeHide, Action afterHide) {
  if (beforeHide) beforeHide();
  if (auto* esm = EventSystemManager::Instance()) block_ = esm->Block();
  // Clicks stop reaching the screen before it starts to fade, while show allows them only when its
  // fade has ended.
  if (auto* g = group_.get()) g->setBlocksRaycasts(false);
  tween::Tween fade = fadeGroup(group_.get(), 0.f, kFade).setId(animationId());
  co_await fade;
  block_.release();
  if (afterHide) afterHide();
  // Comes last, after afterHide, because the node owns this screen.
  node().destroy();
}

// ---- the manager --------------------------------------------------------------------------------

void RegistrationManager::ShowRegistrationScreen() {
  // While a screen is current, a second request does nothing. If that screen was destroyed by
  // other means, the handle is empty and a new one can be made.
  if (screen_) return;
  scene::World* w = world();
  const scene::TemplateLibrary* templates = w ? w->resources().templates : nullptr;
  if (!templates) {
    Log::error("registration: no template library to make the screen from");
    return;
  }
  scene::Node* parent = container.get() ? container.get() : &node();
  scene::Node* made = templates->instantiate(screenTemplate, parent);
  auto* screen = made ? made->getComponent<RegistrationScreen>() : nullptr;
  if (!screen) {
    Log::error("registration: the template '{}' gives no registration screen", screenTemplate);
    // The instance is already in the tree at this point, so it has to be removed when it has no
    // registration screen.
    if (made) made->destroy();
    return;
  }
  screen_ = screen;
  screen->Initialize(nullptr);
  screen->Show();
}

void RegistrationManager::HideRegistrationScreen() {
  RegistrationScreen* screen = screen_.get();
  if (!screen) return;
  screen->DeInitialize(nullptr);
  screen->Hide();
  // Let go at once, while the screen is still fading out and will destroy itself. A second hide
  // then does nothing, and a new screen can be shown without waiting for the fade.
  screen_.reset();
}

}  // namespace tess::shell
