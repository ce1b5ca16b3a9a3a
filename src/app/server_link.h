#pragma once
// The client's ties to the game server, made from the configuration at start-up: the addresses of
// the chosen environment, the request timeouts and the extra trusted CA file of the shared web
// client, the server's error log, the crash reporter (its reports kept in the state directory) and
// the server hub. The hub is made but not connected; signing in opens the connection.
//
// Every popup hub that appears (the one in "Main") is bound to the server hub at the end of the
// frame in which it was made. The account's team id is published to the hub at the end of every frame
// in which it changed, for the hub's "listen" on the transport thread.

#include <memory>

#include "app/configuration.h"
#include <optional>

#include "link/account.h"
#include "link/requests.h"
#include "link/server_client.h"
#include "link/settings.h"
#include "platform/core/engine.h"
#include "platform/core/event.h"
#include "platform/scene/object.h"

namespace tess::shell {
class PopUps;
}

namespace tess::link {
class ErrorLog;
}

namespace tess::app {

// Binds each new popup hub to `hub` at the end of every frame in which one has appeared.
class PopupHubBinding {
 public:
  PopupHubBinding(Engine& engine, link::FrontEndManager& hub);
  // Binds the live popup hub now if it is not bound yet.
  void bindNew();
  bool bound() const;

 private:
  link::FrontEndManager& hub_;
  scene::Handle<shell::PopUps> bound_;
  Subscription hook_;
};

// Publishes the team id of `account` (main-thread state) to `hub` at the end of every frame in
// which it changed, and once when made.
class AccountTeamPublisher {
 public:
  AccountTeamPublisher(Engine& engine, link::FrontEndManager& hub, const link::Account& account);
  void publishIfChanged();

 private:
  link::FrontEndManager& hub_;
  const link::Account& account_;
  std::optional<int> published_;
  Subscription hook_;
};

class ServerLink {
 public:
  ServerLink(Engine& engine, const Configuration& config, link::Settings& settings);
  ~ServerLink();
  ServerLink(const ServerLink&) = delete;
  ServerLink& operator=(const ServerLink&) = delete;

  const link::RequestPaths& paths() const { return paths_; }
  link::FrontEndManager& hub() { return *hub_; }
  // The server's error log; null when the server list has no "reporting" block.
  link::ErrorLog* errorLog() { return errorLog_.get(); }

 private:
  link::RequestPaths paths_;
  std::unique_ptr<link::ErrorLog> errorLog_;
  std::shared_ptr<link::FrontEndManager> hub_;
  std::unique_ptr<PopupHubBinding> popups_;
  std::unique_ptr<AccountTeamPublisher> team_;
};

}  // namespace tess::app
