#pragma once
// Signing the player in: the guest and social sign-in forms, the task that reads the sign-in reply
// into the account and hands the player's data to the lobby before it opens the websocket, and the
// automatic sign-in at start with the kind stored on the device.
//
// Every way a sign-in can go wrong ends on the same path: input back on, the loading screen stopped,
// the login-failed popup shown and the stored kind reset to None. That is: a transport error or a
// time-out, an empty reply, a reply that is not JSON, a reply with "error", a reply without a
// session token or player id, a failed game-services sign-in. The kind (and, for a guest, the mark
// that a guest sign-in succeeded once) is stored only when the reply has been accepted.
//
// The screens and the neighbouring subsystems are reached through SignInServices; an unset service
// does nothing. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "link/hub_requests.h"
#include "link/login_service.h"
#include "link/settings.h"
#include "link/sign_in_records.h"
#include "platform/core/task.h"

namespace tess::link {

class Account;
class FrontEndManager;

struct SignInServices {
  // Switches all input off (false) while the reply is awaited, and on again (true).
  std::function<void(bool enabled)> setInput;
  std::function<void()> showLoginFailed;
  // The loading screen: LoginLoading.StartLoading(n) and Stop(delay).
  std::function<void(int loadCount)> startLoading;
  std::function<void(float delay)> stopLoading;
  // The badge controller takes the sign-in's badge records and level.
  std::function<void(const nlohmann::json& badges, int level)> parseBadges;
  // The fast-game popup takes the "fast_game" block.
  std::function<void(const nlohmann::json& fastGame)> processFastGameData;
  // The teams controller and the tournament model, after the team block is stored.
  std::function<void()> initializeTeams;
  std::function<void()> initializeTournaments;
  // The table's own player id.
  std::function<void(int userId)> setTablePlayerId;
  // The crash reporter's user id.
  std::function<void(int userId)> setReportedUserId;
};

struct SignInEnvironment {
  FrontEndManager* hub = nullptr;        // required
  HubRequests* requests = nullptr;       // required
  const RequestPaths* paths = nullptr;   // required
  network::WebClient* web = nullptr;     // the shared web client when null
  Settings* settings = nullptr;          // Settings::instance() when null
  Account* account = nullptr;            // Account::current() when null
  SessionTokens* tokens = nullptr;       // SessionTokens::current() when null
  Dispatcher* dispatcher = nullptr;      // Dispatcher::main() when null
};

// The social networks' details that the social sign-in form carries.
struct AppleUserInfo {
  std::string userId;
  std::string firstName;
  std::string lastName;
};

class SignIn : public TaskHost {
 public:
  using Kind = Settings::AuthorizationType;

  explicit SignIn(SignInEnvironment env);
  ~SignIn() override;
  SignIn(const SignIn&) = delete;
  SignIn& operator=(const SignIn&) = delete;

  static SignIn* instance();

  SignInServices services;

  // The start-up sign-in: the login service's adapters (the guest one is `guest`), then the action
  // of the stored kind: nothing for None and Apple, the default guest sign-in for Native, the social
  // manager's OK token check and Facebook start, and its VK sign-in one frame later. Without a
  // social manager a stored social kind fails with "not available".
  void StartUp(std::unique_ptr<ILogin> guest);
  // The same with the adapter `makeGuestAdapter` makes (the app sets it: the device's game services).
  void StartUp();
  std::function<std::unique_ptr<ILogin>()> makeGuestAdapter;

  // The guest sign-in: the game-services sign-in, then the form (in order: "playerId", "deviceId",
  // "name", "gender", "allowNotifications", the five device facts, "firebaseToken",
  // "newLvlupRequired", and the identity token as "identityToken") and the reply task.
  void PostGuestLogin(std::string username, bool male);
  // The default guest sign-in (a returning guest, the start-up sign-in of kind Native): the name and
  // gender the last accepted guest sign-in stored, or "default" and male when none is stored.
  void post_defaultGuestLogin();
  // The social sign-in form of `authType` and the reply task.
  void post_socialLogin(const std::string& accesToken, Kind authType, const AppleUserInfo& appleUserInfo,
                        const std::string& vkUserId);

  // The failure path of a social network's own sign-in (before any request to the server): input
  // on, the loading screen stopped, the login-failed popup, the stored kind reset.
  void socialFailed(const std::string& why);

  // The form of a guest sign-in (for tests and the request log).
  network::FormFields guestForm(const LoginResult& identity, const std::string& username, bool male) const;
  network::FormFields socialForm(const std::string& accesToken, Kind authType, const AppleUserInfo& appleUserInfo,
                                 const std::string& vkUserId) const;

  // True while a sign-in runs (from the request to its end).
  bool signingIn() const { return running_.running(); }

 private:
  struct Request;
  Task StartConnectIE(std::shared_ptr<Request> request, Kind kind);
  void send(const std::string& url, const network::FormFields& form, Kind kind);
  void fail(const std::string& why, bool okKind);
  void apply(const SignInReply& reply);
  void queue(std::function<void()> fn);
  void socialStart(Kind kind);

  Settings* settings() const;
  Account& account() const;
  SessionTokens& tokens() const;
  network::WebClient& web() const;

  SignInEnvironment env_;
  TaskHandle running_;
  bool inputHeld_ = false;
};

}  // namespace tess::link
