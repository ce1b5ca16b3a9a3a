#pragma once
// The lobby's side menu: the language choice (the current language's button on top, opening a
// drop-down of the other two), the sound and music switches, and the buttons to the settings screen,
// the badges, the chip store, the support and the quit confirmation. The menu slides in from both
// sides over a darkened background; a tap on the background closes it.
//
// The settings screen is made from its UI template when it is asked for and destroyed when it has
// hidden; at most one exists. Main thread only.

#include <array>
#include <string>

#include "localisation/language.h"
#include "platform/core/event.h"
#include "platform/scene/canvas.h"
#include "platform/scene/graphic.h"
#include "platform/scene/object.h"
#include "platform/scene/selectable.h"
#include "shell/views.h"

namespace tess::shell {

class SettingsScreen;

class MenuSettings : public BaseView {
 public:
  static constexpr float kSlide = 0.5f;
  static constexpr const char* kTweenId = "settings";
  static constexpr const char* kLanguageTweenId = "language";
  // The language drop-down: the second language slides out this long, the third this long, both
  // fading in; they slide back and fade out this long.
  static constexpr float kLanguageSecondSlide = 0.15f;
  static constexpr float kLanguageThirdSlide = 0.3f;
  static constexpr float kLanguageFade = 0.1f;
  static constexpr float kLanguageClose = 0.1f;

  // The drop-down's three places of the language buttons, in the right panel's units.
  scene::Vec3 languageStartPosistion{-797.f, 0.f, 0.f};
  scene::Vec3 languageSecondPosition{-547.f, 0.f, 0.f};
  scene::Vec3 languageThirdPosition{-297.f, 0.f, 0.f};
  bool langOpened = false;

  // Template settings: the settings screen's template and where it is made, and the support links.
  std::string settingsScreenTemplate = "views/SettingsScreen";
  scene::NodeHandle screenContainer;
  std::string supportChatLink;
  std::string supportEmailLink;

  static MenuSettings* instance();
  // Opens the side menu (the lobby's settings button).
  static void OpenSettings();
  static void ShowSettingsScreen();
  static void HideSettingsScreen();

  void Open();
  void Close();
  // "arm", "eng" or "rus"; any other code changes nothing.
  void selectLanguage(const std::string& code);
  // Re-applies the drawing order of the language buttons for the current language.
  void ApplyLanguageButtons();
  void OpenLanguages();
  void CloseLanguages();

  SettingsScreen* settingsScreen() const;
  bool isOpen() const { return open_; }

  // The languages of the drop-down under `current`, in order (second place, third place).
  static std::array<LanguageManager::Language, 2> dropdownOrder(LanguageManager::Language current);
  // The drawing order of the English, Russian and Armenian buttons (higher on top) under `current`.
  static std::array<int, 3> drawingOrder(LanguageManager::Language current);

 protected:
  void onCreated() override;
  void onStart() override;
  void onDestroy() override;
  Task show(Action beforeShow, Action afterShow) override;
  Task hide(Action beforeHide, Action afterHide) override;

 private:
  struct LanguageButton {
    LanguageManager::Language language;
    const char* code;
    scene::Handle<scene::Button> button;
    scene::Handle<scene::CanvasGroup> group;
  };
  LanguageButton* buttonOf(LanguageManager::Language language);
  void onLanguageButton(LanguageManager::Language language);
  void onSupport();
  void showScreen();
  void hideScreen();

  scene::Handle<scene::Button> backgroundButton_;
  scene::Handle<scene::Graphic> backgroundImage_;
  scene::NodeHandle leftPanel_, rightPanel_, languages_;
  std::array<LanguageButton, 3> languageButtons_;
  scene::Handle<scene::Button> logoutButton_, settingsButton_, badgesButton_, chipsButton_, supportButton_;
  scene::Handle<SettingsScreen> screen_;
  bool open_ = false;
  SubscriptionBag clicks_;
};

}  // namespace tess::shell
