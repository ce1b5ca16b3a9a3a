#pragma once
// The desktop's stand-in for the phone platform's game-services account, which identifies a guest.
// On its first sign-in it makes a local identity (an e-mail-like account id, a player id, a name
// and a random identity token) and keeps it with the device preferences; later sign-ins give the
// same identity. The identity token travels with the guest sign-in so that the server can check
// that whoever presents the e-mail also holds the token made for it. Nothing of it is logged.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "link/login_service.h"
#include "platform/storage/preferences.h"

namespace tess::link {

struct GameServicesIdentity {
  std::string email;
  std::string playerId;
  std::string name;
  std::string token;
};

class DesktopGameServicesLogin : public ILogin {
 public:
  static constexpr std::string_view kEmailKey = "gameServices.email";
  static constexpr std::string_view kPlayerIdKey = "gameServices.playerId";
  static constexpr std::string_view kNameKey = "gameServices.name";
  static constexpr std::string_view kTokenKey = "gameServices.token";

  explicit DesktopGameServicesLogin(Preferences& preferences) : preferences_(preferences) {}

  void Initialize() override {}
  void Login(std::function<void(LoginResult)> done) override;

  // The stored identity, when a whole and well-formed one is stored.
  std::optional<GameServicesIdentity> stored() const;
  // The stored identity, or a new one made and stored now.
  GameServicesIdentity identity();

 private:
  Preferences& preferences_;
};

}  // namespace tess::link
