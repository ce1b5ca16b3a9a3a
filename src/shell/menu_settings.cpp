/*
 * Runs the side menu as two panels that slide in together while a background darkens. Creation
 * collects the nodes, start parks the panels off screen, wires the clicks and deactivates the
 * node, and show and hide then move everything under one tween id, so a new slide cancels the one
 * before. The language drop-down has its own id and its own open flag, and takes its order from
 * the current language, so the language must be set before the buttons are arranged. The settings
 * screen is a separate view, held by a handle until its hide has finished.
 */
#include "shell/menu_settings.h"

#include <algorithm>

#include "link/settings.h"
#include "link/social_manager.h"
#include "platform/core/log.h"
#include "platform/scene/node.h"
#include "platform/scene/template_library.h"
#include "platform/scene/world.h"
#include "shell/application.h"
#include "shell/lobby.h"
#include "shell/node_tweens.h"
#include "shell/popups.h"
#include "shell/settings_screen.h"
#include "shell/sound.h"

namespace tess::shell {
namespace {

using LanguageManager::Language;

// Set on creation and reset on destruction; while it is empty, OpenSettings logs a warning and the
// two settings screen calls do nothing.
scene::Handle<MenuSettings> g_instance;

const render::Color kBackgroundShown{0.f, 0.f, 0.f, 0.5f};
const render::Color kBackgroundHidden{0.f, 0.f, 0.f, 0.f};

void playSlide() {
  if (auto* sound = SoundManager::instance()) sound->PlaySingle("Slide Short");
}

float widthOf(const scene::NodeHandle& h) {
  const scene::Node* n = h.get();
  return n ? n->transform().size().x : 0.f;
}

void placeLocal(scene::Node* n, scene::Vec3 at) {
  if (n) n->transform().setLocalPosition(at);
}

}  // namespace

MenuSettings* MenuSettings::instance() { return g_instance.get(); }

SettingsScreen* MenuSettings::settingsScreen() const { return screen_.get(); }

void MenuSettings::OpenSettings() {
  if (auto* m = instance()) {
    m->Open();
  } else {
    Log::warning("MenuSettings.OpenSettings: there is no side menu");
  }
}

void MenuSettings::ShowSettingsScreen() {
  if (auto* m = instance()) m->showScreen();
}

void MenuSettings::HideSettingsScreen() {
  if (auto* m = instance()) m->hideScreen();
}

// With English current, Russian goes to the second place at x -547 and Armenian to the third at
// -297. Russian leaves the switch by its break and takes the last return.
std::array<Language, 2> MenuSettings::dropdownOrder(Language current) {
  switch (current) {
    case Language::Armenian: return {Language::English, Language::Russian};
    case Language::English: return {Language::Russian, Language::Armenian};
    case Language::Russian: break;
  }
  return {Language::English, Language::Armenian};
}

// The current language gets 3, the drop-down's second place 2 and its third place 1, so the
// buttons slide out from under the current one. Keep this in step with dropdownOrder: under
// English it gives Russian 2 and Armenian 1, matching {Russian, Armenian}.
std::array<int, 3> MenuSettings::drawingOrder(Language current) {
  switch (current) {
    case Language::Armenian: return {2, 1, 3};
    case Language::English: return {3, 2, 1};
    case Language::Russian: break;
  }
  return {2, 3, 1};
}

void MenuSettings::onCreated() {
  g_instance = this;
  backgroundButton_ = require<scene::Button>("Background");
  backgroundImage_ = require<scene::Graphic>("Background");
  leftPanel_ = requireNode("Left");
  rightPanel_ = requireNode("Right");
  languages_ = requireNode("Right/Languages");
  // The order English, Russian, Armenian is relied on: ApplyLanguageButtons uses the same index
  // here and in drawingOrder.
  languageButtons_ = {{
      {Language::English, "eng", require<scene::Button>("Right/Languages/English"),
       require<scene::CanvasGroup>("Right/Languages/English")},
      {Language::Russian, "rus", require<scene::Button>("Right/Languages/Russian"),
       require<scene::CanvasGroup>("Right/Languages/Russian")},
      {Language::Armenian, "arm", require<scene::Button>("Right/Languages/Armenian"),
       require<scene::CanvasGroup>("Right/Languages/Armenian")},
  }};
  settingsButton_ = require<scene::Button>("Left/Items/Settings");
  badgesButton_ = require<scene::Button>("Left/Items/Badges");
  chipsButton_ = require<scene::Button>("Left/Items/Chips");
  supportButton_ = require<scene::Button>("Left/Items/Support");
  logoutButton_ = require<scene::Button>("Left/Items/Quit");
}

void MenuSettings::onDestroy() {
  BaseView::onDestroy();
  clicks_.clear();
  // A newer menu may have registered itself before this one is destroyed, and its registration
  // must stay.
  if (g_instance.get() == this) g_instance.reset();
}

MenuSettings::LanguageButton* MenuSettings::buttonOf(Language language) {
  for (auto& b : languageButtons_)
    if (b.language == language) return &b;
  return nullptr;
}

void MenuSettings::onStart() {
  ApplyLanguageButtons();
  for (auto& b : languageButtons_) {
    if (auto* button = b.button.get()) placeLocal(&button->node(), languageStartPosistion);
    if (auto* g = b.group.get()) g->setAlpha(0.f);
  }
  scene::Handle<MenuSettings> self(this);
  auto bind = [&](const scene::Handle<scene::Button>& button, std::function<void(MenuSettings&)> action) {
    if (auto* b = button.get())
      clicks_ += b->onClick.subscribe([self, action] {
        if (auto* m = self.get()) action(*m);
      });
  };
  for (auto& b : languageButtons_) {
    const Language language = b.language;
    bind(b.button, [language](MenuSettings& m) { m.onLanguageButton(language); });
  }
  bind(backgroundButton_, [](MenuSettings& m) { m.Close(); });
  bind(logoutButton_, [](MenuSettings&) { PopUps::ExitPopUp(); });
  bind(settingsButton_, [](MenuSettings& m) { m.showScreen(); });
  bind(badgesButton_, [](MenuSettings& m) {
    MenuManager::StaticSwitchMenuElement("Badges");
    m.Close();
  });
  bind(chipsButton_, [](MenuSettings& m) {
    MenuManager::StaticSwitchMenuElement("BuyChips");
    m.Close();
  });
  bind(supportButton_, [](MenuSettings& m) { m.onSupport(); });
  // Both panels wait off screen, each beyond its own side.
  if (auto* l = leftPanel_.get()) l->transform().setAnchoredPosition({-widthOf(leftPanel_), l->transform().anchoredPosition().y});
  if (auto* r = rightPanel_.get()) r->transform().setAnchoredPosition({widthOf(rightPanel_), r->transform().anchoredPosition().y});
  if (auto* bg = backgroundImage_.get()) {
    bg->setColor(kBackgroundHidden);
    bg->setRaycastTarget(false);
  }
  node().setActive(false);
}

void MenuSettings::ApplyLanguageButtons() {
  const std::array<int, 3> order = drawingOrder(LanguageManager::language());
  // English, Russian, Armenian in that order in languageButtons_; higher orders draw later.
  std::array<std::size_t, 3> byOrder{0, 1, 2};
  // Sorts button indices from lowest to highest order, then places them as siblings from 0 up. For
  // Armenian, {2, 1, 3} sorts to the indices {1, 0, 2}: Russian at 0, English at 1, Armenian at 2
  // and so on top.
  std::sort(byOrder.begin(), byOrder.end(), [&](std::size_t a, std::size_t b) { return order[a] < order[b]; });
  for (std::size_t place = 0; place < byOrder.size(); ++place)
    if (auto* button = languageButtons_[byOrder[place]].button.get()) button->node().setSiblingIndex(static_cast<int>(place));
}

void MenuSettings::Open() {
  // hide clears open_ before its slide ends, so a menu that is still sliding out can be opened
  // again; one that is open and active is left alone.
  if (open_ && node().activeSelf()) return;
  Show();
}

void MenuSettings::Close() {
  if (!open_) return;
  Hide();
}

Task MenuSettings::show(Action beforeShow, Action afterShow) {
  if (beforeShow) beforeShow();
  open_ = true;
  // A hide in progress uses the same id, so its tweens are stopped before they can pull the panels
  // back out.
  tween::kill(kTweenId);
  if (auto* bg = backgroundImage_.get()) {
    bg->setRaycastTarget(true);
    colorTo(bg, kBackgroundShown, kSlide).setId(kTweenId);
  }
  moveAnchoredX(rightPanel_.get(), 0.f, kSlide).setId(kTweenId);
  // The panels and the background take the same kSlide, so waiting for the left panel covers all
  // three.
  tween::Tween slide = moveAnchoredX(leftPanel_.get(), 0.f, kSlide).setId(kTweenId);
  ApplyLanguageButtons();
  if (auto* current = buttonOf(LanguageManager::language()); current && current->group.get()) current->group->setAlpha(1.f);
  playSlide();
  co_await slide;
  if (afterShow) afterShow();
}

Task MenuSettings::hide(Action beforeHide, Action afterHide) {
  if (beforeHide) beforeHide();
  open_ = false;
  tween::kill(kTweenId);
  CloseLanguages();
  moveAnchoredX(leftPanel_.get(), -widthOf(leftPanel_), kSlide).setId(kTweenId);
  moveAnchoredX(rightPanel_.get(), widthOf(rightPanel_), kSlide).setId(kTweenId);
  tween::Tween fade;
  if (auto* bg = backgroundImage_.get()) {
    bg->setRaycastTarget(false);
    fade = colorTo(bg, kBackgroundHidden, kSlide).setId(kTweenId);
  }
  playSlide();
  co_await fade;
  if (afterHide) afterHide();
  node().setActive(false);
}

// ---- languages ---------------------------------------------------------------------------------

void MenuSettings::onLanguageButton(Language language) {
  // The current language's button toggles the drop-down; either of the others picks its language,
  // which also closes it.
  if (language == LanguageManager::language()) {
    if (langOpened)
      CloseLanguages();
    else
      OpenLanguages();
    return;
  }
  const LanguageButton* b = buttonOf(language);
  if (b) selectLanguage(b->code);
}

void MenuSettings::selectLanguage(const std::string& code) {
  const LanguageButton* chosen = nullptr;
  for (const auto& b : languageButtons_)
    if (code == b.code) chosen = &b;
  if (!chosen) {
    Log::warning("side menu: no language has the code '{}'", code);
    return;
  }
  // The language is switched first because the next calls read it back to choose the top button
  // and the one that stays visible.
  LanguageManager::SetLanguage(chosen->language);
  ApplyLanguageButtons();
  CloseLanguages();
  // CloseLanguages skips the current language's fade and has just killed any fade-in, which could
  // have left the chosen button half transparent.
  if (auto* current = buttonOf(LanguageManager::language()); current && current->group.get()) current->group->setAlpha(1.f);
}

// Moves the two other buttons and leaves the current one at the start place. From -797 the second
// travels 250 units in 0.15 s and the third 500 in 0.3 s, so the farther button has twice the
// time.
void MenuSettings::OpenLanguages() {
  langOpened = true;
  tween::kill(kLanguageTweenId);
  const auto order = dropdownOrder(LanguageManager::language());
  const LanguageButton* second = buttonOf(order[0]);
  const LanguageButton* third = buttonOf(order[1]);
  if (second && second->button.get())
    moveLocalX(&second->button->node(), languageSecondPosition.x, kLanguageSecondSlide).setEase(tween::Ease::OutExpo).setId(kLanguageTweenId);
  if (third && third->button.get())
    moveLocalX(&third->button->node(), languageThirdPosition.x, kLanguageThirdSlide).setEase(tween::Ease::OutExpo).setId(kLanguageTweenId);
  for (const LanguageButton* b : {second, third})
    if (b) fadeGroup(b->group.get(), 1.f, kLanguageFade).setId(kLanguageTweenId);
}

// Every button returns, the chosen one included, since after a choice the current language's
// button may still stand in a drop-down place. The others fade out; the current one keeps its
// alpha.
void MenuSettings::CloseLanguages() {
  langOpened = false;
  tween::kill(kLanguageTweenId);
  const Language current = LanguageManager::language();
  for (auto& b : languageButtons_) {
    if (auto* button = b.button.get())
      moveLocalX(&button->node(), languageStartPosistion.x, kLanguageClose).setId(kLanguageTweenId);
    if (b.language != current) fadeGroup(b.group.get(), 0.f, kLanguageClose).setId(kLanguageTweenId);
  }
}

// ---- buttons -----------------------------------------------------------------------------------

void MenuSettings::onSupport() {
  const std::string& link = link::SocialManager::IsFB ? supportChatLink : supportEmailLink;
  if (link.empty()) {
    Log::warning("side menu: no support link is configured");
    return;
  }
  Application::OpenURL(link);
}

void MenuSettings::showScreen() {
  // The handle stays set until the hide has finished, so a request during the hide makes no second
  // screen.
  if (screen_) return;
  scene::World* w = world();
  const scene::TemplateLibrary* templates = w ? w->resources().templates : nullptr;
  if (!templates) {
    Log::error("side menu: no template library to make the settings screen from");
    return;
  }
  scene::Node* parent = screenContainer.get() ? screenContainer.get() : &node();
  scene::Node* made = templates->instantiate(settingsScreenTemplate, parent);
  SettingsScreen* screen = made ? made->getComponent<SettingsScreen>() : nullptr;
  if (!screen) {
    Log::error("side menu: the template '{}' gives no settings screen", settingsScreenTemplate);
    if (made) made->destroy();
    return;
  }
  screen_ = screen;
  screen->Initialize(nullptr);
  screen->Show();
}

void MenuSettings::hideScreen() {
  SettingsScreen* screen = screen_.get();
  if (!screen) return;
  screen->DeInitialize(nullptr);
  scene::Handle<MenuSettings> self(this);
  scene::Handle<SettingsScreen> handle(screen);
  // Destruction waits for the hide to end. Both ends are handles because either may be gone by
  // then, and screen_ is reset only while it still refers to this screen.
  screen->Hide({}, [self, handle] {
    if (auto* s = handle.get()) s->node().destroy();
    if (auto* m = self.get(); m && m->screen_ == handle) m->screen_.reset();
  });
}

}  // namespace tess::shell
