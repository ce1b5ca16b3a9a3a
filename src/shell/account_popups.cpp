/*
 * Runs three account popups: log out, delete the account, and the contact links for an account
 * issue. Each finds its parts in onCreated, binds its buttons through handles and gets its texts
 * in Initialize. Closing goes through the popup queue. Logging out and deleting both erase what
 * this device has stored, but logging out quits at once, while deletion waits for the server and
 * then leaves a last step with an exit button.
 */
#include "shell/account_popups.h"

#include "link/hub_requests.h"
#include "link/social_manager.h"
#include "localisation/text_case.h"
#include "localisation/texts.h"
#include "platform/core/log.h"
#include "platform/scene/node.h"
#include "platform/scene/while_alive.h"
#include "shell/application.h"
#include "shell/device_session.h"
#include "shell/node_tweens.h"
#include "shell/popups_manager.h"

namespace tess::shell {
namespace {

namespace lm = LanguageManager;

// A label missing from the template is skipped.
void write(const scene::Handle<scene::Text>& label, const std::string& text) {
  if (auto* t = label.get()) t->setText(text);
}

// The subscription holds a handle and not the raw pointer, so a click that arrives after the popup
// is gone does nothing. A missing button is left unbound.
template <class P>
void bindClick(SubscriptionBag& bag, const scene::Handle<scene::Button>& button, P* popup, void (P::*handler)()) {
  auto* b = button.get();
  if (!b) return;
  scene::Handle<P> self(popup);
  bag += b->onClick.subscribe([self, handler] {
    if (auto* p = self.get()) (p->*handler)();
  });
}

// Hides `popup` through the queue when it is the queue's current popup.
void closeThroughQueue(BasePopup* popup) {
  // Without the comparison, a press on a popup that is no longer current would hide whichever
  // popup the queue shows now.
  if (auto* m = PopupsManager::Instance(); m && m->currentPopup() == popup) m->HidePopup();
}

// Ends the session on this device: nothing of it stays stored, and the application ends.
void endSession() {
  // Erased before quitting, so the next start finds no session.
  EraseDevicePreferences();
  Application::Quit();
}

}  // namespace

// Accepts a link only if it starts with the https scheme in any letter case, has something after
// it that can begin a host, and contains no blanks, control characters below the space or
// backslashes. It checks the form and nothing about where the link leads.
bool isHttpsLink(std::string_view url) {
  constexpr std::string_view scheme = "https://";
  // The bare scheme has 8 characters and is refused here, which also makes the read of the first
  // host character below valid.
  if (url.size() <= scheme.size()) return false;
  for (std::size_t i = 0; i < scheme.size(); ++i) {
    const char c = url[i];
    // Lowers ASCII letters by hand, so the result doesn't depend on the locale.
    const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    if (lower != scheme[i]) return false;
  }
  const char first = url[scheme.size()];
  if (first == '/' || first == '?' || first == '#' || first == '@') return false;
  // The cast matters where char is signed: bytes from 0x80 up would be negative there and be taken
  // for control characters.
  for (char c : url)
    if (static_cast<unsigned char>(c) <= ' ' || c == '\\') return false;
  return true;
}

// ---- log out --------------------------------------------------------------------------------------

void LogoutPopup::onCreated() {
  FadePopup::onCreated();
  title_ = require<scene::Text>("Card/Title");
  description_ = require<scene::Text>("Card/Description");
  logout_ = require<scene::Button>("Card/Buttons/Logout");
  logoutLabel_ = require<scene::Text>("Card/Buttons/Logout/Label");
  cancel_ = require<scene::Button>("Card/Buttons/Cancel");
  cancelLabel_ = require<scene::Text>("Card/Buttons/Cancel/Label");
  bindClick(clicks_, logout_, this, &LogoutPopup::OnLogout);
  bindClick(clicks_, cancel_, this, &LogoutPopup::OnCancel);
}

void LogoutPopup::Initialize(const IViewDataContainer*) {
  write(title_, UpperCase(lm::LogoutPopup_Logout()));
  write(logoutLabel_, UpperCase(lm::LogoutPopup_LogoutButton()));
  write(cancelLabel_, lm::Guest1_Cancel());
  write(description_, lm::LogoutPopup_Description());
}

// The social login is ended first, because endSession quits the application.
void LogoutPopup::OnLogout() {
  if (auto* social = link::SocialManager::instance()) social->LogOut();
  endSession();
}

void LogoutPopup::OnCancel() { closeThroughQueue(this); }

// ---- delete the account ---------------------------------------------------------------------------

void DeleteAccountPopup::onCreated() {
  FadePopup::onCreated();
  title_ = require<scene::Text>("Card/Title");
  description_ = require<scene::Text>("Card/Description");
  confirmRow_ = requireNode("Card/Confirm");
  _toggle = require<scene::Toggle>("Card/Confirm/Toggle");
  toggleLabel_ = require<scene::Text>("Card/Confirm/Label");
  _fadeInGroup = require<scene::CanvasGroup>("Card/FinalNotice");
  error_ = require<scene::Text>("Card/Error");
  cancel_ = require<scene::Button>("Card/Buttons/Cancel");
  cancelLabel_ = require<scene::Text>("Card/Buttons/Cancel/Label");
  _greenButton = require<scene::Button>("Card/Buttons/Green");
  greenLabel_ = require<scene::Text>("Card/Buttons/Green/Label");
  _closeButton = require<scene::Button>("Card/Close");
  bindClick(clicks_, _greenButton, this, &DeleteAccountPopup::OnGreenButton);
  bindClick(clicks_, cancel_, this, &DeleteAccountPopup::OnCancel);
  bindClick(clicks_, _closeButton, this, &DeleteAccountPopup::OnCancel);
  if (auto* t = _toggle.get()) {
    scene::Handle<DeleteAccountPopup> self(this);
    clicks_ += t->onValueChanged.subscribe(scene::whileAlive(self, &DeleteAccountPopup::OnToggle));
  }
}

void DeleteAccountPopup::onDestroy() {
  // If the popup goes away during a request, its answer no longer reaches deleted or deleteFailed,
  // so the input block is released here.
  requestBlock_.release();
  FadePopup::onDestroy();
}

// Sets up the first step. The green button starts disabled and opens when the toggle is set; the
// final notice is transparent and lets touches through.
void DeleteAccountPopup::Initialize(const IViewDataContainer*) {
  _state = State::Next;
  write(title_, UpperCase(lm::DeleteAccountPopup_Title1()));
  write(description_, lm::DeleteAccountPopup_Description1());
  write(cancelLabel_, UpperCase(lm::Guest1_Cancel()));
  write(greenLabel_, lm::Team_Creation_Next());
  write(toggleLabel_, lm::DeleteAccountPopup_ToggleText());
  write(error_, "");
  if (auto* g = _fadeInGroup.get()) {
    g->setAlpha(0.f);
    g->setBlocksRaycasts(false);
  }
  if (auto* t = _toggle.get()) t->setIsOn(false, false);
  setGreenInteractable(false);
}

void DeleteAccountPopup::setGreenInteractable(bool on) {
  if (auto* b = _greenButton.get()) b->setInteractable(on);
}

// Ignored while a request runs, so the toggle can't enable the button again, and after the
// deletion, when the button has to stay enabled as the exit.
void DeleteAccountPopup::OnToggle(bool on) {
  if (_state == State::Exit || requesting_) return;
  setGreenInteractable(on);
}

// Cancel and the close button share this. Once the request is sent the popup stays until the
// answer, and after a deletion quitting is the only way on.
void DeleteAccountPopup::OnCancel() {
  if (requesting_ || _state == State::Exit) return;
  closeThroughQueue(this);
}

// One button serves all steps: Next leads to Delete, a successful request leads to Exit, and Exit
// quits.
void DeleteAccountPopup::OnGreenButton() {
  switch (_state) {
    case State::Next: toDelete(); break;
    case State::Delete: sendDelete(); break;
    case State::Exit: Application::Quit(); break;
  }
}

void DeleteAccountPopup::toDelete() {
  if (auto* g = _fadeInGroup.get()) {
    scene::Handle<scene::CanvasGroup> h(g);
    // The notice starts to catch touches only when it has fully faded in.
    fadeGroup(g, 1.f, kFadeDuration).onComplete([h] {
      if (auto* group = h.get()) group->setBlocksRaycasts(true);
    });
  }
  write(title_, lm::DeleteAccountPopup_Title2());
  write(description_, lm::DeleteAccountPopup_Description2());
  write(greenLabel_, lm::DeleteAccountPopup_Delete());
  // The last step is confirmed anew: the toggle starts off again and opens the button when set.
  if (auto* t = _toggle.get()) t->setIsOn(false, false);
  setGreenInteractable(false);
  _state = State::Delete;
}

// Sends the request and blocks input until the answer. Both answers clear requesting_ and release
// the block; a new way out of this step has to do the same.
void DeleteAccountPopup::sendDelete() {
  link::HubRequests* requests = link::HubRequests::instance();
  if (!requests) {
    Log::error("delete account: no server requests to send the deletion with");
    deleteFailed();
    return;
  }
  requesting_ = true;
  write(error_, "");
  if (auto* esm = EventSystemManager::Instance()) requestBlock_ = esm->Block();
  scene::Handle<DeleteAccountPopup> self(this);
  requests->PostDeleteUser(
      scene::whileAlive(self, &DeleteAccountPopup::deleted),
      scene::whileAlive(self, &DeleteAccountPopup::deleteFailed));
}

// The stored preferences go as soon as the server confirms, so nothing is left even if the user
// never presses the exit button. The popup then loses its cancel, close and confirm parts.
void DeleteAccountPopup::deleted() {
  requesting_ = false;
  EraseDevicePreferences();
  requestBlock_.release();
  _state = State::Exit;
  if (auto* g = _fadeInGroup.get()) {
    g->setBlocksRaycasts(false);
    fadeGroup(g, 0.f, kFadeDuration);
  }
  if (auto* b = _closeButton.get()) b->node().setActive(false);
  if (auto* b = cancel_.get()) b->node().setActive(false);
  if (auto* n = confirmRow_.get()) n->setActive(false);
  write(title_, lm::DeleteAccountPopup_Title3());
  write(description_, lm::DeleteAccountPopup_Description3());
  write(greenLabel_, lm::DeleteAccountPopup_Exit());
  setGreenInteractable(true);
}

// Also called directly when there is nothing to send the request with. The state stays at Delete,
// so another press tries again.
void DeleteAccountPopup::deleteFailed() {
  requesting_ = false;
  requestBlock_.release();
  Log::warning("delete account: the server did not delete the account; the popup stays at its last step");
  write(error_, lm::Common_RequestFailed());
  // Follows the toggle as it stands now, so a confirmation that is still set allows a retry
  // without toggling again.
  if (auto* t = _toggle.get()) setGreenInteractable(t->isOn());
}

// ---- account issue --------------------------------------------------------------------------------

std::optional<AccountIssuesPopup::DataContainer> AccountIssuesPopup::Read(const nlohmann::json& data) {
  nlohmann::json object = data;
  if (data.is_string()) {
    // Parsing without exceptions: bad text gives a discarded value, which is tested next.
    object = nlohmann::json::parse(data.get_ref<const std::string&>(), nullptr, false);
    if (object.is_discarded()) {
      Log::error("account issue: the popup's data is not JSON text");
      return std::nullopt;
    }
  }
  if (!object.is_object()) {
    Log::error("account issue: the popup's data is not a JSON object");
    return std::nullopt;
  }
  DataContainer out;
  for (auto [key, member] : {std::pair{"telegramUrl", &DataContainer::telegramUrl}, std::pair{"whatsappUrl", &DataContainer::whatsappUrl}}) {
    auto it = object.find(key);
    // A missing or null link is allowed and leaves the field at its default; a value of another
    // type rejects the whole data.
    if (it == object.end() || it->is_null()) continue;
    if (!it->is_string()) {
      Log::error("account issue: \"{}\" is not a text", key);
      return std::nullopt;
    }
    out.*member = it->get<std::string>();
  }
  return out;
}

void AccountIssuesPopup::onCreated() {
  FadePopup::onCreated();
  title_ = require<scene::Text>("Card/Title");
  description_ = require<scene::Text>("Card/Description");
  telegram_ = require<scene::Button>("Card/Buttons/Telegram");
  whatsapp_ = require<scene::Button>("Card/Buttons/WhatsApp");
  close_ = require<scene::Button>("Card/Close");
  bindClick(clicks_, telegram_, this, &AccountIssuesPopup::OnTelegram);
  bindClick(clicks_, whatsapp_, this, &AccountIssuesPopup::OnWhatsApp);
  if (auto* b = close_.get()) {
    scene::Handle<AccountIssuesPopup> self(this);
    clicks_ += b->onClick.subscribe([self] {
      if (auto* p = self.get()) closeThroughQueue(p);
    });
  }
}

void AccountIssuesPopup::Initialize(const IViewDataContainer* data) {
  write(title_, lm::AccountIssue_Title());
  write(description_, lm::AccountIssue_Description());
  // The cast gives null both for no data and for another popup's container. Title and description
  // are already written then, but the links are not touched.
  const auto* d = dynamic_cast<const DataContainer*>(data);
  if (!d) {
    Log::error("AccountIssuesPopup: expected its data container");
    return;
  }
  telegramUrl_ = d->telegramUrl;
  whatsappUrl_ = d->whatsappUrl;
}

namespace {
// The form is checked at the press, just before opening. An empty link is refused as too short, so
// the button then only logs a warning.
void openServerLink(const std::string& url, const char* what) {
  if (!isHttpsLink(url)) {
    Log::warning("account issue: the {} link is not an https address; it is not opened", what);
    return;
  }
  Application::OpenURL(url);
}
}  // namespace

void AccountIssuesPopup::OnTelegram() { openServerLink(telegramUrl_, "Telegram"); }
void AccountIssuesPopup::OnWhatsApp() { openServerLink(whatsappUrl_, "WhatsApp"); }

}  // namespace tess::shell
