/*
 * Wires the hub connection to the rest of the client: configures the shared web client, crash
 * reporter and reporting service, then creates the hub from a set of callbacks. Two helpers hook
 * the end of each frame and poll, one handing the current popups object to the hub's binding, the
 * other passing on changes of the account's team. The callbacks read addresses, tokens and device
 * facts when called, so later changes are picked up without rebuilding the hub.
 */
#include "app/server_link.h"

#include "teams/team_game.h"

#include "link/network.h"
#include "link/reporting.h"
#include "platform/core/log.h"
#include "platform/net/websocket.h"
#include "platform/sdk/crash_reporter.h"
#include "shell/popups.h"

namespace tess::app {

PopupHubBinding::PopupHubBinding(Engine& engine, link::FrontEndManager& hub) : hub_(hub) {
  hook_ = engine.addHook(FramePhase::EndOfFrame, [this](const Time&) { bindNew(); });
}

void PopupHubBinding::bindNew() {
  shell::PopUps* popups = shell::PopUps::instance();
  // Binds each popups object once; a replacement is noticed at the end of a frame because its
  // pointer differs from the bound one.
  if (!popups || bound_.get() == popups) return;
  popups->bindHub(hub_);
  bound_ = popups;
}

// False also between the appearance of a new popups object and the end-of-frame hook that binds
// it.
bool PopupHubBinding::bound() const { return bound_.get() != nullptr && bound_.get() == shell::PopUps::instance(); }

AccountTeamPublisher::AccountTeamPublisher(Engine& engine, link::FrontEndManager& hub, const link::Account& account)
    : hub_(hub), account_(account) {
  publishIfChanged();
  hook_ = engine.addHook(FramePhase::EndOfFrame, [this](const Time&) { publishIfChanged(); });
}

// Missing user info counts as no team. With 5 already published, frames reading 5, 5 and then none
// make one hub call, with none.
void AccountTeamPublisher::publishIfChanged() {
  const auto& info = account_.teamUserInfoData;
  const std::optional<int> team = info ? info->teamId : std::nullopt;
  if (team == published_) return;
  published_ = team;
  hub_.setAccountTeamId(team);
}

ServerLink::ServerLink(Engine& engine, const Configuration& config, link::Settings& settings)
    : paths_(config.servers, [&settings] { return settings.Environment(); }) {
  auto& web = network::WebClient::shared();
  web.setSettings(config.requests);
  web.setCaFileSource([this] { return paths_.caFile(); });

  sdk::CrashReporter::Options reports;
  reports.directory = config.stateDir;
  reports.caFile = paths_.caFile();
  if (config.reporting) reports.reportUrl = config.reporting->crashReportUrl;
  sdk::CrashReporter::shared().configure(std::move(reports));

  auto& reporting = link::ReportingService::instance();
  if (config.reporting) {
    errorLog_ = std::make_unique<link::ErrorLog>(paths_, config.reporting->errorLogKey, reporting);
    // The lambda holds a raw pointer to the log this object owns, so the destructor has to clear
    // it from the service, which outlives the link.
    reporting.setRecordLog([log = errorLog_.get()](const link::ReportData& data) { log->RecordLog(data); });
  } else {
    Log::warning("reporting: the server list has no \"reporting\" block; the server's error log is not used");
  }

  link::HubEnvironment env;
  env.factory = [](const net::WebSocketOptions& options) { return net::makeTlsWebSocket(options); };
  env.caFile = paths_.caFile();
  env.socketAddress = [this] { return paths_.url_socket_connect(); };
  env.sessionToken = [] { return link::SessionTokens::current().JWT; };
  env.deviceFacts = [] {
    link::DeviceFacts facts;
    if (const link::Settings* s = link::Settings::instance()) {
      facts = {s->osVersion, s->osType, s->deviceModel, s->version, s->OneSignalId};
    }
    return facts;
  };
  env.reportException = [](const std::string& what) {
    sdk::CrashReporter::shared().recordException("Exception", what);
  };
  env.teamInfoTeamId = []() -> std::optional<int> {
    const auto* game = teams::TeamGame::Instance();
    const auto* team = game ? game->TeamInfo() : nullptr;
    return team ? std::optional<int>(team->teamId) : std::nullopt;
  };
  hub_ = link::FrontEndManager::create(std::move(env));
  popups_ = std::make_unique<PopupHubBinding>(engine, *hub_);
  team_ = std::make_unique<AccountTeamPublisher>(engine, *hub_, link::Account::current());
}

// Order matters: the helpers refer to the hub from their frame hooks, so they go before it. The
// shared services are then given empty callbacks while the paths and error log that the old ones
// point to still exist.
ServerLink::~ServerLink() {
  team_.reset();
  popups_.reset();
  hub_->Quit();
  hub_.reset();
  link::ReportingService::instance().setRecordLog({});
  network::WebClient::shared().setCaFileSource({});
}

}  // namespace tess::app
