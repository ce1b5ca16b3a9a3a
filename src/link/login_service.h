#pragma once
// The sign-in adapters by kind. The guest kind is the platform's game-services account; on a
// desktop that is our own stand-in (link/game_services.h). Facebook, Apple and OK sign in through
// the social manager instead, so their adapters here fail with "not implemented".

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace tess::link {

enum class LoginType : std::int32_t { Guest = 0, Facebook = 1, Apple = 2, Ok = 3 };

struct LoginResult {
  bool success = false;
  std::string token;  // the identity token; never logged
  std::string email;
  std::string userId;
  std::string userName;
  std::string newId;
  std::string error;  // why it failed
};

class ILogin {
 public:
  virtual ~ILogin() = default;
  virtual void Initialize() = 0;
  // Delivers the result once, possibly later (always on the main thread).
  virtual void Login(std::function<void(LoginResult)> done) = 0;
};

class LoginService {
 public:
  static LoginService& Instance();

  // Registers Guest -> `guest`, Facebook, Apple and OK -> adapters that fail with "not implemented",
  // and initialises each in that order. A second call replaces the adapters.
  void Initialize(std::unique_ptr<ILogin> guest);
  // The adapter's result; an unregistered kind fails at once.
  void Login(LoginType type, std::function<void(LoginResult)> done);
  void AutoLogin() {}
  bool initialized() const { return !_adapters.empty(); }
  // Forgets the adapters (tests, shutdown).
  void Reset() { _adapters.clear(); }

 private:
  std::map<LoginType, std::unique_ptr<ILogin>> _adapters;
};

}  // namespace tess::link
