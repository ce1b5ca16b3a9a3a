/*
 * Finds the card's parts once on creation and subscribes to their clicks and toggles; Initialize
 * then writes the texts and decides whether the environment panel shows. The subscriptions live in
 * subs_, and callbacks that need the screen hold a Handle to it, which they check before use.
 * Environment changes pass through an EnvironmentSwitcher that knows neither the settings nor the
 * toggles, only the three callbacks it is given. Showing and hiding fade one canvas group and open
 * or close it to input around the fade.
 */
#include "shell/settings_screen.h"

#include "link/account.h"
#include "link/settings.h"
#include "localisation/texts.h"
#include "platform/core/log.h"
#include "platform/scene/node.h"
#include "shell/account_popups.h"
#include "shell/application.h"
#include "shell/menu_settings.h"
#include "shell/node_tweens.h"
#include "shell/popups_manager.h"

namespace tess::shell {
namespace {

namespace lm = LanguageManager;

std::string underlined(const std::string& text) { return "<u>" + text + "</u>"; }

// An empty handle is skipped, so a missing label costs only its own text.
void write(const scene::Handle<scene::Text>& label, const std::string& text) {
  if (auto* t = label.get()) t->setText(text);
}

}  // namespace

void SettingsScreen::onCreated() {
  group_ = node().getComponent<scene::CanvasGroup>();
  if (!group_) group_ = node().addComponent<scene::CanvasGroup>();
  // The screen starts invisible and deaf to input; show() lifts both.
  group_->setAlpha(0.f);
  group_->setBlocksRaycasts(false);
  title_ = require<scene::Text>("Card/Title");
  close_ = require<scene::Button>("Card/Close");
  logout_ = require<scene::Button>("Card/Buttons/Logout");
  logoutLabel_ = require<scene::Text>("Card/Buttons/Logout/Label");
  delete_ = require<scene::Button>("Card/Buttons/Delete");
  deleteLabel_ = require<scene::Text>("Card/Buttons/Delete/Label");
  terms_ = require<scene::Button>("Card/Links/Terms");
  termsLabel_ = require<scene::Text>("Card/Links/Terms/Label");
  privacy_ = require<scene::Button>("Card/Links/Privacy");
  privacyLabel_ = require<scene::Text>("Card/Links/Privacy/Label");
  environmentPanel_ = requireNode("Card/Environment");
  // The array index is the environment's enum value, and the toggle's node is found by the
  // environment's name. Renaming either side breaks the lookup.
  for (int i = 0; i < link::kEnvironmentCount; ++i) {
    const auto env = static_cast<link::QuillonEnvironment>(i);
    environmentToggles_[i] = require<scene::Toggle>("Card/Environment/Toggles/" + std::string(link::environmentName(env)));
  }
  // Binding comes after the lookups because it skips empty handles without a word: run earlier, it
  // would connect nothing.
  bindButtons();
  bindEnvironmentToggles();
}

void SettingsScreen::bindButtons() {
  scene::Handle<SettingsScreen> self(this);
  // The lambda outlives this function, so it copies self and the member pointer instead of taking
  // them by reference.
  auto bind = [&](const scene::Handle<scene::Button>& button, void (SettingsScreen::*handler)()) {
    if (auto* b = button.get())
      subs_ += b->onClick.subscribe([self, handler] {
        if (auto* s = self.get()) (s->*handler)();
      });
  };
  bind(logout_, &SettingsScreen::OnLogout);
  bind(delete_, &SettingsScreen::OnDeleteAccount);
  bind(terms_, &SettingsScreen::OnTerms);
  bind(privacy_, &SettingsScreen::OnPrivacy);
  // Closing goes through MenuSettings rather than this screen's own hide(), so no handle is
  // captured.
  if (auto* b = close_.get()) subs_ += b->onClick.subscribe([] { MenuSettings::HideSettingsScreen(); });
}

void SettingsScreen::bindEnvironmentToggles() {
  scene::Handle<SettingsScreen> self(this);
  // The callbacks read the environment, store it and move a toggle, in that order. While no
  // Settings exists, the read answers Live and the write is dropped.
  switcher_ = std::make_unique<link::EnvironmentSwitcher>(
      [] {
        const link::Settings* s = link::Settings::instance();
        return s ? s->Environment() : link::QuillonEnvironment::Live;
      },
      [](link::QuillonEnvironment env) {
        if (link::Settings* s = link::Settings::instance()) s->SetEnvironment(env);
      },
      [self](link::QuillonEnvironment env, bool on) {
        auto* s = self.get();
        const int i = static_cast<int>(env);
        if (s && i >= 0 && i < link::kEnvironmentCount)
          if (auto* t = s->environmentToggles_[i].get()) t->setIsOn(on, false);
      });
  using Handler = void (link::EnvironmentSwitcher::*)(bool);
  // Paired by index with environmentToggles_, so the order must follow the enum's values. Two
  // swapped entries would make a toggle select another environment.
  const std::array<Handler, link::kEnvironmentCount> handlers = {
      &link::EnvironmentSwitcher::LiveToggleVlaueChangeListener, &link::EnvironmentSwitcher::TestToggleValueChangeListener,
      &link::EnvironmentSwitcher::LocalToggleValueChangeListener, &link::EnvironmentSwitcher::StageToggleValueChangeListener,
      &link::EnvironmentSwitcher::PreviewToggleValueChangeListener};
  for (int i = 0; i < link::kEnvironmentCount; ++i) {
    auto* t = environmentToggles_[i].get();
    if (!t) continue;
    const Handler handler = handlers[i];
    subs_ += t->onValueChanged.subscribe([self, handler](bool on) {
      if (auto* s = self.get(); s && s->switcher_) ((*s->switcher_).*handler)(on);
    });
  }
}

// Also runs for ReInitialize, so it must stay repeatable: it rewrites texts and panel state but
// subscribes to nothing. The data argument is unused.
void SettingsScreen::Initialize(const IViewDataContainer*) {
  write(title_, lm::Settings_Settings());
  write(logoutLabel_, lm::LogoutPopup_Logout());
  write(deleteLabel_, underlined(lm::DeleteAccountPopup_Title1()));
  write(privacyLabel_, underlined(lm::Settings_PrivacyPolicy()));
  write(termsLabel_, underlined(lm::Settings_TermsAndConditions()));
  // Read afresh each time, so a change of account is picked up at the next initialisation. For
  // other accounts the panel is switched off and the switcher is left alone.
  const bool developer = link::Account::current().isDeveloper;
  if (auto* panel = environmentPanel_.get()) panel->setActive(developer);
  if (developer && switcher_) switcher_->Initialize();
}

void SettingsScreen::DeInitialize(const IViewDataContainer*) {}

bool SettingsScreen::environmentSwitcherShown() const {
  // Asks for activity in the hierarchy, so a panel under an inactive parent counts as not shown.
  const scene::Node* panel = environmentPanel_.get();
  return panel && panel->activeInHierarchy();
}

scene::Toggle* SettingsScreen::environmentToggle(link::QuillonEnvironment env) const {
  const int i = static_cast<int>(env);
  // The range check comes before the indexing; a value outside the enum gives nullptr, as does a
  // toggle that is gone.
  return i >= 0 && i < link::kEnvironmentCount ? environmentToggles_[i].get() : nullptr;
}

Task SettingsScreen::show(Action beforeShow, Action afterShow) {
  if (beforeShow) beforeShow();
  tween::Tween fade = fadeGroup(group_.get(), 1.f, kFade).setId(animationId());
  co_await fade;
  // Input opens only once the fade has ended. The handle is read again because the group may have
  // gone while the coroutine was suspended.
  if (auto* g = group_.get()) g->setBlocksRaycasts(true);
  if (afterShow) afterShow();
}

Task SettingsScreen::hide(Action beforeHide, Action afterHide) {
  if (beforeHide) beforeHide();
  // The reverse order of show(): input closes before the fade, so a fading button can't be
  // clicked.
  if (auto* g = group_.get()) g->setBlocksRaycasts(false);
  tween::Tween fade = fadeGroup(group_.get(), 0.f, kFade).setId(animationId());
  co_await fade;
  if (afterHide) afterHide();
}

void SettingsScreen::OnLogout() {
  if (auto* queue = PopupsManager::Instance()) queue->ShowPopup<LogoutPopup>();
}

void SettingsScreen::OnDeleteAccount() {
  if (auto* queue = PopupsManager::Instance()) queue->ShowPopup<DeleteAccountPopup>();
}

void SettingsScreen::OnTerms() {
  if (pagesHost.empty()) {
    Log::warning("settings: no host is configured for the terms page");
    return;
  }
  // Host and path are joined as they stand. The path brings its own leading slash, so pagesHost
  // should not end with one.
  Application::OpenURL(pagesHost + std::string(kTermsPath));
}

void SettingsScreen::OnPrivacy() {
  if (pagesHost.empty()) {
    Log::warning("settings: no host is configured for the privacy page");
    return;
  }
  Application::OpenURL(pagesHost + std::string(kPrivacyPath));
}

}  // namespace tess::shell
