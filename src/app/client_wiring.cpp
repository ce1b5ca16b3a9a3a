/*
 * Builds the client's services in the order they depend on each other and takes them down in
 * reverse. The constructor first points process-wide hooks at the caller's preferences, then
 * starts the settings; the server link is made over those, and the session over the link. The
 * session's requests then go to the table, the ads and the offers. The destructor passes null to
 * the hooks that were given a pointer or a handler, because they outlive the object. For the same
 * reason two instances must not overlap: the end of one would cut off the other.
 */
#include "app/client_wiring.h"

#include "link/network.h"
#include "platform/core/log.h"
#include "platform/scene/world.h"
#include "shell/application.h"
#include "shell/debug_console.h"
#include "shell/extensions.h"
#include "shell/language_settings_link.h"
#include "shell/request_log.h"
#include "shell/startup_components.h"
#include "table/bot_avatars.h"
#if TESSARINE_DEV_TOOLS
#include "economy/store.h"
#include "shell/developer/developer_behaviours.h"
#endif

namespace tess::app {

ClientWiring::ClientWiring(Engine& engine, const Configuration& config, Preferences& preferences,
                           Preferences& platformAccounts, const render::SpriteRegistry& sprites,
                           ClientWiringOptions options) {
  QuillonExtensions::SetPersistentDataPath(config.dataDir);
  shell::Lumbermill::UsePreferences(&preferences);
  network::WebClient::shared().setRequestLog(shell::Lumbermill::RequestLog());
  shell::ConnectDeveloperMessages();

  settings_ = std::make_unique<link::Settings>(preferences);
  // A function handed in by the caller wins. This must be settled before start(), which receives
  // the options.
  if (!options.start.applyStoredLanguage) options.start.applyStoredLanguage = startup::applyStoredLanguage();
  settings_->start(options.start);
  startup::connectLanguageToSettings();
  // Comes after start() and before Environment() is read, so that the log line and the server link
  // see the chosen environment. The cast checks no range; parseCommandLine lets only 0 to 4
  // through.
  if (options.serverEnvironment)
    settings_->SetEnvironment(static_cast<link::QuillonEnvironment>(*options.serverEnvironment));
  const auto env = settings_->Environment();
  const auto& host = config.servers.environment(env);
  Log::info("tessarine {}: server environment {} ({}) at {}{}", options.start.appVersion, static_cast<int>(env),
            link::environmentName(env), host.host, host.caFile.empty() ? "" : ", trusting " + host.caFile);

  link_ = std::make_unique<ServerLink>(engine, config, *settings_);
  session_ = std::make_unique<SessionWiring>(engine, *link_, *settings_, tableSession_, sprites, platformAccounts,
                                             options.storeTransactions);
  table_ = std::make_unique<TableWiring>(engine, link_->hub(), tableSession_);
  // The table gets a pointer to an object reached through the session, so the session must be made
  // first and destroyed after it.
  table_->setRequests(&session_->requests());
  ads_ = std::make_unique<AdsWiring>(engine, link_->paths(), link_->hub(), session_->requests(), *settings_,
                                     config.adsShowTimeLimitSeconds);
  offers_ = std::make_unique<OffersWiring>(engine, link_->paths(), config.servers, link_->hub(), session_->requests(),
                                           *settings_,
                                           OffersOptions{config.offerPageHosts, config.offerMessageScheme, config.updatePage});
  // The bots' pictures of a game are kept with the preferences, for a player who rejoins it.
  table::BotAvatars::setStorage(&preferences);
#if TESSARINE_DEV_TOOLS
  // The developer's purchase test buys the first red pack through the store.
  shell::developer::InappTest::SetStore(
      [](int index, int discount) { economy::IAPManager::PurchaseProduct_RedChips(index, discount); });
#endif

  Application::SetOpenURLHandler(std::move(options.openUrl));
  Application::SetClipboardHandler(std::move(options.setClipboard));
  Application::SetScreenSleepHandler(std::move(options.allowScreenSleep));
}

// The members are reset by hand, not left to their own destruction, because the language has to be
// disconnected after the link is gone but while the settings still exist.
ClientWiring::~ClientWiring() {
#if TESSARINE_DEV_TOOLS
  shell::developer::InappTest::SetStore(nullptr);
#endif
  // The handlers may capture objects of the caller, so none may stay behind in Application.
  Application::SetScreenSleepHandler(nullptr);
  Application::SetClipboardHandler(nullptr);
  Application::SetOpenURLHandler(nullptr);
  table::BotAvatars::setStorage(nullptr);
  offers_.reset();
  ads_.reset();
  table_.reset();
  session_.reset();
  link_.reset();
  startup::disconnectLanguageFromSettings();
  settings_.reset();
  shell::DisconnectDeveloperMessages();
  network::WebClient::shared().setRequestLog(nullptr);
  shell::Lumbermill::UsePreferences(nullptr);
}

void ClientWiring::registerScenes(scene::World& world) { startup::registerStartupScenes(world.sceneRegistry()); }

}  // namespace tess::app
