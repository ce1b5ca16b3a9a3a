/*
 * Checks a guest's nickname, shows it with the chosen gender's picture for confirmation, and sends
 * both to the sign-in. Submitting leads to the second step only after TestName has accepted the
 * name; that test also stores the name in tempText, which the confirming button later sends. The
 * two gender toggles drive the picture switcher, with the male flag keeping each change to a
 * single swap.
 */
#include "shell/guest_menu.h"

#include "link/sign_in.h"
#include "localisation/texts.h"
#include "platform/core/log.h"
#include "platform/core/utf8.h"
#include "platform/input/event_system.h"
#include "platform/scene/node.h"
#include "platform/scene/while_alive.h"
#include "shell/lobby.h"
#include "shell/node_tweens.h"
#include "shell/sound.h"

namespace tess::shell {

// The length is counted in code points, not bytes: "Аня" takes six bytes in UTF-8 but counts as
// three characters and passes. An empty name gets through the loop and fails on length.
bool isValidGuestName(std::string_view name) {
  const std::vector<char32_t> codePoints = decodeUtf8(name);
  for (char32_t cp : codePoints) {
    // Ё and ё lie outside the contiguous range from А to я, so they are tested separately.
    const bool ok = (cp >= U'0' && cp <= U'9') || (cp >= U'A' && cp <= U'Z') || (cp >= U'a' && cp <= U'z') ||
                    cp == U'_' || (cp >= 0x0410 && cp <= 0x044F) || cp == 0x0401 || cp == 0x0451 ||
                    (cp >= 0x0531 && cp <= 0x0556) || (cp >= 0x0561 && cp <= 0x0587);
    if (!ok) return false;
  }
  return codePoints.size() >= 3 && codePoints.size() <= 12;
}

// ---- GuestGenderImageSwitcher ------------------------------------------------------------------

void GuestGenderImageSwitcher::ToggleGender() {
  // The swap runs in two stages: the newly chosen picture first moves aside, turning and growing,
  // then comes to the front and slides back to the centre while the other one tilts and dims
  // behind it.
  isMale = !isMale;
  Picture& chosen = isMale ? man : woman;
  Picture& other = isMale ? woman : man;
  const render::Color warm{0.9411765f, 0.7882353f, 0.6117647f, 1.f};
  const render::Color dim{0.5f, 0.4f, 0.3f, 1.f};
  scene::Node* c = chosen.rect.get();
  scene::Node* o = other.rect.get();
  moveAnchoredX(c, 280.f, kDuration);
  rotateZTo(c, 13.f, kDuration);
  scaleTo(c, {1.1f, 1.1f, 1.f}, kDuration);
  colorTo(chosen.image.get(), warm, kDuration);
  colorTo(chosen.background.get(), warm, kDuration);
  if (auto* sound = SoundManager::instance()) sound->PlaySingle("Gender Change");
  scene::NodeHandle ch(c), oh(o);
  scene::Handle<GuestGenderImageSwitcher> self(this);
  // Captured by value so that the second stage keeps to the pictures it began with, even if
  // another toggle flips isMale in between.
  const bool male = isMale;
  moveAnchoredX(c, 280.f, kDuration).onComplete([self, ch, oh, male, dim] {
    GuestGenderImageSwitcher* s = self.get();
    scene::Node* chosenNode = ch.get();
    scene::Node* otherNode = oh.get();
    // The scene may have gone while the first stage ran, so the handles are resolved again here.
    if (!s || !chosenNode || !otherNode) return;
    Picture& chosenPic = male ? s->man : s->woman;
    Picture& otherPic = male ? s->woman : s->man;
    // The chosen picture comes to the front.
    chosenNode->setAsLastSibling();
    moveAnchoredX(chosenNode, 0.f, kDuration);
    moveAnchoredX(otherNode, 31.f, kDuration);
    rotateZTo(otherNode, -13.393f, kDuration);
    rotateZTo(chosenNode, 0.f, kDuration);
    scaleTo(chosenNode, {1, 1, 1}, kDuration);
    colorTo(otherPic.image.get(), dim, kDuration);
    colorTo(otherPic.background.get(), dim, kDuration);
    moveLocalX(otherPic.shadow.get(), 20.f, kDuration);
    moveLocalX(chosenPic.shadow.get(), 20.f, 0.3f).setDelay(0.3f).setEase(tween::Ease::OutExpo);
  });
}

// ---- GuestMenu -------------------------------------------------------------------------------------

void GuestMenu::FocusNickname() {
  scene::InputField* field = nicknameInput.get();
  // A hidden field is left alone.
  if (!field || !field->node().activeInHierarchy()) return;
  if (input::EventSystem* events = input::EventSystem::current())
    events->setSelected(&field->node());
  else
    field->beginEdit();
}

// Controls that are not set are skipped. Leaving the nickname field runs the name test too, so the
// error can show before the submit button is pressed.
void GuestMenu::onStart() {
  scene::Handle<GuestMenu> self(this);
  if (auto* b = submitButton.get())
    subs_ += b->onClick.subscribe(scene::whileAlive(self, &GuestMenu::OnSubmit));
  if (auto* b = yesButton.get())
    subs_ += b->onClick.subscribe(scene::whileAlive(self, &GuestMenu::OnYes));
  if (auto* t = maleToggle.get())
    subs_ += t->onValueChanged.subscribe(scene::whileAlive(self, &GuestMenu::OnMaleToggle));
  if (auto* t = femaleToggle.get())
    subs_ += t->onValueChanged.subscribe(scene::whileAlive(self, &GuestMenu::OnFemaleToggle));
  if (auto* f = nicknameInput.get())
    subs_ += f->onEndEdit.subscribe([self](const std::string&) {
      if (auto* m = self.get()) m->TestName();
    });
}

// A missing input field counts as an empty name and so fails.
bool GuestMenu::TestName() {
  tempText = nicknameInput ? nicknameInput->text() : std::string();
  const bool valid = isValidGuestName(tempText);
  if (auto* t = errorText.get()) t->setText(valid ? std::string() : LanguageManager::Guest1_NameError());
  if (auto* w = warningImage.get()) w->setActive(!valid);
  return valid;
}

void GuestMenu::OnSubmit() {
  if (!TestName()) return;
  const bool female = femaleToggle && femaleToggle->isOn();
  if (auto* a = step2Avatar.get()) a->setSprite(female ? femaleSprite : maleSprite);
  if (auto* d = maleDecoration.get()) d->setActive(!female);
  if (auto* d = femaleDecoration.get()) d->setActive(female);
  if (auto* t = step2Nickname.get()) t->setText(tempText);
  MenuManager::GoToGuest2();
  if (auto* t = errorText.get()) t->setText({});
}

// The gender is read from the toggle again, and the second argument is true for a male guest.
void GuestMenu::OnYes() {
  const bool female = femaleToggle && femaleToggle->isOn();
  if (auto* s = link::SignIn::instance()) {
    s->PostGuestLogin(tempText, !female);
  } else {
    Log::error("guest menu: there is no sign-in to send the guest's name to");
  }
}

void GuestMenu::OnMaleToggle(bool on) {
  if (on && !male) {
    if (auto* s = genderSwitcher.get()) s->ToggleGender();
    male = true;
  }
}

// Switching back to male may report "female off" or "male on" first. Whichever comes first swaps
// the pictures and sets male to true, so the other finds nothing to do; without the flag the
// pictures would swap twice.
void GuestMenu::OnFemaleToggle(bool on) {
  if (on && male) {
    if (auto* s = genderSwitcher.get()) s->ToggleGender();
    male = false;
  } else if (!on && !male) {
    if (auto* s = genderSwitcher.get()) s->ToggleGender();
    male = true;
  }
}

}  // namespace tess::shell
