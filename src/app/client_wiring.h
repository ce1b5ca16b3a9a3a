#pragma once
// The client's services as the executable makes them, in the order it makes them: the persistent
// data directory, the request log and the developer messages on the preferences, the settings
// (with the stored language and the server environment), the language's store, the server link,
// the player's session (with the store's unfinished purchases), the table's ties to both, the bots' kept pictures, and the desktop's ways
// out (the browser, the clipboard, the screen's sleep); then, for a world, the start-up scenes.
// main() and the end-to-end tests build the client through this one class, so that a test drives
// what runs; what differs is only what the caller hands in (files or memory for the preferences,
// the system's handlers or a test's).
//
// Main thread. The caller keeps the engine, the preferences and the sprites alive longer than this
// object, and destroys the world's scenes first.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/ads_wiring.h"
#include "app/offers_wiring.h"
#include "app/configuration.h"
#include "app/server_link.h"
#include "app/session_wiring.h"
#include "app/table_wiring.h"
#include "link/settings.h"
#include "platform/core/engine.h"
#include "platform/render/sprites.h"
#include "platform/storage/preferences.h"
#include "table/table_session.h"

namespace tess::scene {
class World;
}

namespace tess::app {

struct ClientWiringOptions {
  link::Settings::StartOptions start;
  // The environment chosen on the command line, stored over the preferences' one.
  std::optional<int> serverEnvironment;
  // The desktop's handlers; unset ones do nothing.
  std::function<void(const std::string& url)> openUrl;
  std::function<void(const std::string& text)> setClipboard;
  std::function<void(bool allowed)> allowScreenSleep;
  // The store's unfinished purchases (a file readable by the user alone); unset keeps them in memory.
  Preferences* storeTransactions = nullptr;
};

class ClientWiring {
 public:
  // `preferences`: the device's preferences; `platformAccounts`: the platform's accounts (the
  // guest's game-services identity, the social networks' sessions), kept apart from them.
  ClientWiring(Engine& engine, const Configuration& config, Preferences& preferences, Preferences& platformAccounts,
               const render::SpriteRegistry& sprites, ClientWiringOptions options);
  ~ClientWiring();
  ClientWiring(const ClientWiring&) = delete;
  ClientWiring& operator=(const ClientWiring&) = delete;

  // The start-up scenes, for the world the client runs in.
  static void registerScenes(scene::World& world);

  link::Settings& settings() { return *settings_; }
  ServerLink& link() { return *link_; }
  SessionWiring& session() { return *session_; }
  TableWiring& table() { return *table_; }
  // The table session of this client, which the table's and the tournaments' wiring share.
  table::TableSession& tableSession() { return tableSession_; }
  AdsWiring& ads() { return *ads_; }
  OffersWiring& offers() { return *offers_; }

 private:
  table::TableSession tableSession_;  // outlives everything below
  std::unique_ptr<link::Settings> settings_;
  std::unique_ptr<ServerLink> link_;
  std::unique_ptr<SessionWiring> session_;
  std::unique_ptr<TableWiring> table_;
  std::unique_ptr<AdsWiring> ads_;
  std::unique_ptr<OffersWiring> offers_;
};

}  // namespace tess::app
