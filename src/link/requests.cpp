#include "link/requests.h"

#include <cctype>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"

namespace tess::link {
namespace {

constexpr std::array<std::string_view, kEnvironmentCount> kEnvironmentNames = {"Live", "Test", "Local", "Stage",
                                                                               "Preview"};
constexpr std::array<std::string_view, 3> kTeamServerNames = {"Live", "Test", "Stage"};

constexpr HubPathInfo kPaths[] = {
#define TESS_HUB_PATH_INFO(name, path, where, jwt) {#name, path, PathBase::where, jwt},
    TESS_HUB_PATHS(TESS_HUB_PATH_INFO)
#undef TESS_HUB_PATH_INFO
};
static_assert(std::size(kPaths) == static_cast<std::size_t>(kHubPathCount));

// A host is "name[:port]": letters, digits, dots, hyphens, one optional port. Anything that could
// change the address's meaning (a slash, "@", "?", spaces) is refused.
bool isValidHost(std::string_view host) {
  if (host.empty()) return false;
  auto colon = host.find(':');
  std::string_view name = host.substr(0, colon);
  if (name.empty()) return false;
  for (char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
    if (!ok) return false;
  }
  if (colon == std::string_view::npos) return true;
  std::string_view port = host.substr(colon + 1);
  if (port.empty() || port.size() > 5) return false;
  for (char c : port) {
    if (c < '0' || c > '9') return false;
  }
  return std::stoi(std::string(port)) <= 65535;
}

std::size_t teamIndex(TeamServer server) { return static_cast<std::size_t>(server); }

}  // namespace

std::string_view environmentName(QuillonEnvironment env) {
  int v = static_cast<int>(env);
  return isKnownEnvironment(v) ? kEnvironmentNames[static_cast<std::size_t>(v)] : std::string_view{};
}

bool isKnownEnvironment(int value) { return value >= 0 && value < kEnvironmentCount; }

TeamServer teamServerOf(QuillonEnvironment env) {
  switch (env) {
    case QuillonEnvironment::Live: return TeamServer::Live;
    case QuillonEnvironment::Stage: return TeamServer::Stage;
    default: return TeamServer::Test;
  }
}

ServerConfig::ServerConfig() {
  for (std::size_t i = 0; i < environments_.size(); ++i) {
    std::string lower(kEnvironmentNames[i]);
    for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    environments_[i].host = lower + ".tessarine.invalid";
  }
  teamHosts_ = {"team.tessarine.invalid", "team-test.tessarine.invalid", "team-stage.tessarine.invalid"};
}

std::string ServerConfig::defaultPath() { return std::string(TESSARINE_SOURCE_DIR) + "/assets/config/servers.json"; }

std::optional<ServerConfig> ServerConfig::load(const std::string& path) {
  std::ifstream in(path);
  if (!in) {
    Log::error("servers: cannot open {}", path);
    return std::nullopt;
  }
  nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
  if (json.is_discarded()) {
    Log::error("servers: {} is not valid JSON", path);
    return std::nullopt;
  }
  return fromJson(json, path);
}

std::optional<ServerConfig> ServerConfig::fromJson(const nlohmann::json& json, std::string_view origin) {
  auto fail = [&](std::string_view what) {
    Log::error("servers: {}: {}", origin, what);
    return std::nullopt;
  };
  if (!json.is_object()) return fail("the top level is not an object");
  auto envs = json.find("environments");
  if (envs == json.end() || !envs->is_object()) return fail("\"environments\" is missing or not an object");
  auto teams = json.find("teamServers");
  if (teams == json.end() || !teams->is_object()) return fail("\"teamServers\" is missing or not an object");

  ServerConfig config;
  for (std::size_t i = 0; i < kEnvironmentNames.size(); ++i) {
    std::string name(kEnvironmentNames[i]);
    auto entry = envs->find(name);
    if (entry == envs->end() || !entry->is_object()) return fail("environment \"" + name + "\" is missing");
    auto host = entry->find("host");
    if (host == entry->end() || !host->is_string() || !isValidHost(host->get<std::string>())) {
      return fail("environment \"" + name + "\" has no valid \"host\"");
    }
    config.environments_[i].host = host->get<std::string>();
    auto ca = entry->find("caFile");
    if (ca != entry->end()) {
      if (!ca->is_string()) return fail("environment \"" + name + "\": \"caFile\" is not a text");
      config.environments_[i].caFile = ca->get<std::string>();
    }
  }
  for (std::size_t i = 0; i < kTeamServerNames.size(); ++i) {
    std::string name(kTeamServerNames[i]);
    auto host = teams->find(name);
    if (host == teams->end() || !host->is_string() || !isValidHost(host->get<std::string>())) {
      return fail("team server \"" + name + "\" has no valid host");
    }
    config.teamHosts_[i] = host->get<std::string>();
  }
  if (auto id = json.find("testDeviceId"); id != json.end()) {
    if (!id->is_string() || id->get<std::string>().empty()) return fail("\"testDeviceId\" is not a non-empty text");
    config.testDeviceId_ = id->get<std::string>();
  }
  return config;
}

const EnvironmentHost& ServerConfig::environment(QuillonEnvironment env) const {
  return environments_.at(static_cast<std::size_t>(env));
}

void ServerConfig::setEnvironment(QuillonEnvironment env, EnvironmentHost host) {
  if (!isKnownEnvironment(static_cast<int>(env)) || !isValidHost(host.host)) {
    Log::error("servers: refused host \"{}\" for environment {}", host.host, static_cast<int>(env));
    return;
  }
  environments_[static_cast<std::size_t>(env)] = std::move(host);
}

const std::string& ServerConfig::teamHost(TeamServer server) const { return teamHosts_.at(teamIndex(server)); }

void ServerConfig::setTeamHost(TeamServer server, std::string host) {
  if (!isValidHost(host)) {
    Log::error("servers: refused team host \"{}\"", host);
    return;
  }
  teamHosts_.at(teamIndex(server)) = std::move(host);
}

const HubPathInfo& pathInfo(HubPath path) { return kPaths[static_cast<std::size_t>(path)]; }

RequestPaths::RequestPaths(const ServerConfig& config, EnvironmentSource environment)
    : config_(config), environment_(std::move(environment)) {}

std::string RequestPaths::url_socket_connect() const {
  QuillonEnvironment env = environment_();
  if (!isKnownEnvironment(static_cast<int>(env))) return {};
  return "wss://" + config_.environment(env).host + "/socket/socketcluster/?token=";
}

std::string RequestPaths::route() const {
  QuillonEnvironment env = environment_();
  if (!isKnownEnvironment(static_cast<int>(env))) return {};
  return "https://" + config_.environment(env).host;
}

std::string RequestPaths::teamSubdomain() const {
  if (!isKnownEnvironment(static_cast<int>(environment_()))) return {};
  const std::string& host = config_.teamHost(teamServerOf(environment_()));
  return host.substr(0, host.find_first_of(".:"));
}

std::string RequestPaths::teamRoute() const {
  QuillonEnvironment env = environment_();
  if (!isKnownEnvironment(static_cast<int>(env))) return {};
  return "https://" + config_.teamHost(teamServerOf(env));
}

std::string RequestPaths::caFile() const {
  QuillonEnvironment env = environment_();
  if (!isKnownEnvironment(static_cast<int>(env))) return {};
  return config_.environment(env).caFile;
}

std::string RequestPaths::url(HubPath path) const {
  const HubPathInfo& info = pathInfo(path);
  std::string base = info.base == PathBase::TeamServer ? teamRoute() : route();
  if (base.empty()) {
    Log::error("requests: no address for {} in environment {}", info.property, static_cast<int>(environment_()));
    return {};
  }
  return base + std::string(info.path);
}

EnvironmentSwitcher::EnvironmentSwitcher(CurrentEnvironment current, SetEnvironment set, ShowToggle show)
    : current_(std::move(current)), set_(std::move(set)), show_(std::move(show)) {}

void EnvironmentSwitcher::Initialize() {
  if (!show_ || !current_) return;
  QuillonEnvironment now = current_();
  for (int i = 0; i < kEnvironmentCount; ++i) {
    auto env = static_cast<QuillonEnvironment>(i);
    show_(env, env == now);
  }
}

void EnvironmentSwitcher::toggled(QuillonEnvironment env, bool on) {
  if (!on || !set_) return;
  set_(env);
}

SessionTokens& SessionTokens::current() {
  static SessionTokens tokens;
  return tokens;
}

}  // namespace tess::link
