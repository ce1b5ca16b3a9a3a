// The registration screen against the test game server, acted through the screen: shown after the
// welcome when the server's check asks for it, every entry checked as it is typed (the
// confirmation again when the password changes), a failed registration keeping the screen with an
// error, a registration that goes through closing it; and the guest's later default sign-in
// carrying the stored name and gender. Screenshots under screenshots/.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/account_test_world.h"
#include "localisation/texts.h"
#include "platform/scene/input_field.h"
#include "shell/registration_screen.h"
#include "testing/e2e_waits.h"

namespace tess::app_test {
namespace {

using LanguageManager::Language;
namespace lm = LanguageManager;

constexpr const char* kScreen = "AccountCanvas/Registration/RegistrationScreen";

class Registration : public AccountSession {
 protected:
  std::string field(const std::string& name) const { return std::string(kScreen) + "/Card/Fields/" + name; }
  std::string errorOf(const std::string& name) const {
    return shown(field(name) + "/Error") ? textAt(field(name) + "/Error/Text") : std::string();
  }
  // Replaces the entry's text by typing: select it, erase what is there, type the new text.
  void retype(const std::string& name, const std::string& text) {
    tap(field(name) + "/Input");
    auto* input = component<scene::InputField>(field(name) + "/Input");
    ASSERT_TRUE(input);
    while (!input->text().empty()) {
      events_->key(scene::Key::Backspace);
    }
    type(text);
  }
  shell::RegistrationScreen* screen() const {
    auto* m = shell::RegistrationManager::Instance();
    return m ? m->screen() : nullptr;
  }
};

TEST_F(Registration, TheScreenChecksEveryEntryAndOnlyAnAcceptedRegistrationClosesIt) {
  start(Language::English);
  ASSERT_NO_FATAL_FAILURE(signInNewGuest("Reg_1"));
  EXPECT_FALSE(screen()) << "the server did not ask";
  const int userId = link::Account::current().userId;
  server().updateAccount(userId, {{"registrationRequired", true}});
  stop();
  start(Language::English);
  // Shown from the welcome, whose waiting overlay goes once the welcome's last request is sent.
  ASSERT_TRUE(until([&] { return screen() && alphaOf(kScreen) == 1.f && inputEnabled() && !shown(kWaiting); }, 30s))
      << "shown after the welcome";
  EXPECT_EQ(textAt(std::string(kScreen) + "/Card/Title"), lm::RegistrationScreen_InfoTitle());
  advance(kSettle);

  // The e-mail or phone entry.
  retype("EmailPhone", "+37499123456");
  EXPECT_EQ(errorOf("EmailPhone"), lm::RegistrationScreen_ErrorInvalidFormat());
  retype("EmailPhone", "37499123456");
  EXPECT_EQ(errorOf("EmailPhone"), "");
  retype("EmailPhone", "Reg.One@Example.AM");
  EXPECT_EQ(errorOf("EmailPhone"), "") << "an address in capitals is an address";

  // The password and its confirmation, which follows the password as it changes.
  retype("Password", "abc1234");
  EXPECT_EQ(errorOf("Password"), lm::RegistrationScreen_ErrorShortPassword());
  EXPECT_EQ(textAt(field("Password") + "/Input/Text").find("abc"), std::string::npos) << "the password is not shown";
  retype("Password", "abc12345");
  EXPECT_EQ(errorOf("Password"), "");
  retype("Confirm", "abc12345");
  EXPECT_EQ(errorOf("Confirm"), "");
  retype("Password", "abc123456");
  EXPECT_EQ(errorOf("Confirm"), lm::RegistrationScreen_WrongPassword()) << "checked again when the password changes";
  EXPECT_FALSE(screen()->allValid());
  tap(std::string(kScreen) + "/Card/Buttons/Register");
  EXPECT_FALSE(server().waitUntil([&] {
    for (const auto& r : server().requests())
      if (r.path == "/api/auth/standard") return true;
    return false;
  }, std::chrono::milliseconds(300))) << "nothing is sent while an entry is invalid";
  retype("Confirm", "abc123456");
  ASSERT_TRUE(screen()->allValid());
  screenshot("registration_en");

  // A refused registration: the screen stays, with an error.
  server().setHttpBehaviour("/api/auth/standard", {.status = 500});
  tap(std::string(kScreen) + "/Card/Buttons/Register");
  ASSERT_TRUE(settle([&] { return !screen()->requestRunning(); }));
  ASSERT_TRUE(screen());
  EXPECT_EQ(screen()->errorText(), lm::Common_RequestFailed());
  EXPECT_TRUE(inputEnabled());
  screenshot("registration_failed_en");

  // Accepted: the screen closes; the server holds the address.
  server().clearHttpBehaviour("/api/auth/standard");
  tap(std::string(kScreen) + "/Card/Buttons/Register");
  ASSERT_TRUE(settle([&] { return !screen(); }));
  advance(wellPast(shell::RegistrationScreen::kFade));
  EXPECT_EQ(find(kScreen), nullptr);
  EXPECT_TRUE(inputEnabled());
  EXPECT_EQ(server().account(userId).at("registered").at("email"), "reg.one@example.am");
  const auto sent = server().requests();
  const auto last = std::find_if(sent.rbegin(), sent.rend(), [](const auto& r) { return r.path == "/api/auth/standard"; });
  ASSERT_NE(last, sent.rend());
  EXPECT_EQ(last->body, R"({"phone":null,"email":"Reg.One@Example.AM","password":"abc123456"})") << "the keys in their order";
  EXPECT_TRUE(last->headers.contains("jwt"));
}

TEST_F(Registration, APhoneNumberIsSentAsPhoneAndCancelClosesTheScreen) {
  start(Language::English);
  ASSERT_NO_FATAL_FAILURE(signInNewGuest("Reg_2"));
  auto* manager = shell::RegistrationManager::Instance();
  ASSERT_TRUE(manager);
  manager->ShowRegistrationScreen();
  manager->ShowRegistrationScreen();
  advance(past(shell::RegistrationScreen::kFade));
  EXPECT_EQ(find(std::string(kScreen)), find("AccountCanvas/Registration")->find("RegistrationScreen"))
      << "a second request while one is shown is ignored";
  EXPECT_EQ(find("AccountCanvas/Registration")->childCount(), 1u);
  retype("EmailPhone", "37499123456");
  retype("Password", "Secret12");
  retype("Confirm", "Secret12");
  tap(std::string(kScreen) + "/Card/Buttons/Register");
  ASSERT_TRUE(settle([&] { return !screen(); }));
  EXPECT_EQ(server().account(link::Account::current().userId).at("registered").at("phone"), "37499123456");

  manager->ShowRegistrationScreen();
  advance(past(shell::RegistrationScreen::kFade));
  tap(std::string(kScreen) + "/Card/Buttons/Cancel");
  advance(wellPast(shell::RegistrationScreen::kFade));
  EXPECT_FALSE(screen());
  EXPECT_EQ(find(kScreen), nullptr);
}

TEST_F(Registration, AReturningGuestSignsInWithTheStoredNameAndGender) {
  start(Language::English);
  ASSERT_NO_FATAL_FAILURE(signInNewGuest("Nare_5", true));
  stop();
  server().reset();
  start(Language::English);
  ASSERT_TRUE(until([&] { return inLobby(); }, 30s));
  const auto sent = server().requests();
  const auto signIn = std::find_if(sent.begin(), sent.end(), [](const auto& r) { return r.path == "/api/auth/native/"; });
  ASSERT_NE(signIn, sent.end());
  EXPECT_NE(signIn->body.find("name=Nare_5&gender=1&"), std::string::npos) << signIn->body;
  EXPECT_NE(signIn->body.find("&identityToken="), std::string::npos) << "the identity token goes with it";
}

}  // namespace
}  // namespace tess::app_test
