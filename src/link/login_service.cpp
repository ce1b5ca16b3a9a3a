/*
 * Holds one adapter per sign-in kind in a process-wide service and passes each login to the
 * matching one. Initialize has to run before Login, which otherwise answers "no adapter".
 */
#include "link/login_service.h"

#include "platform/core/log.h"

namespace tess::link {
namespace {

// The kinds that sign in through the social manager.
class NotImplementedLogin : public ILogin {
 public:
  void Initialize() override {}
  void Login(std::function<void(LoginResult)> done) override {
    LoginResult result;
    result.error = "not implemented";
    // Runs the callback before Login returns, so a caller must be ready for its answer at once.
    if (done) done(std::move(result));
  }
};

}  // namespace

LoginService& LoginService::Instance() {
  static LoginService service;
  return service;
}

void LoginService::Initialize(std::unique_ptr<ILogin> guest) {
  _adapters.clear();
  _adapters[LoginType::Guest] = std::move(guest);
  _adapters[LoginType::Facebook] = std::make_unique<NotImplementedLogin>();
  _adapters[LoginType::Apple] = std::make_unique<NotImplementedLogin>();
  _adapters[LoginType::Ok] = std::make_unique<NotImplementedLogin>();
  for (LoginType t : {LoginType::Guest, LoginType::Facebook, LoginType::Apple, LoginType::Ok}) {
    // A null guest is stored but skipped here; Login later treats it like an unregistered kind.
    if (auto& adapter = _adapters[t]) adapter->Initialize();
  }
}

void LoginService::Login(LoginType type, std::function<void(LoginResult)> done) {
  auto it = _adapters.find(type);
  if (it == _adapters.end() || !it->second) {
    Log::error("sign-in: no adapter for kind {}", static_cast<int>(type));
    LoginResult result;
    result.error = "no adapter";
    if (done) done(std::move(result));
    return;
  }
  it->second->Login(std::move(done));
}

}  // namespace tess::link
