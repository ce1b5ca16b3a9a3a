#include "app/configuration.h"

#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/storage/preferences.h"

namespace tess::app {
namespace fs = std::filesystem;

namespace {

// The "requests" and "reporting" blocks of the server list; each may be left out.
bool readOptionalBlocks(const fs::path& file, Configuration& config) {
  std::ifstream in(file);
  nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return false;  // ServerConfig::load said why
  const std::string origin = file.string();
  if (auto it = json.find("requests"); it != json.end()) {
    auto requests = network::RequestSettings::fromJson(*it, origin);
    if (!requests) return false;
    config.requests = *requests;
  }
  if (auto it = json.find("reporting"); it != json.end()) {
    auto reporting = link::ReportingConfig::fromJson(*it, origin);
    if (!reporting) return false;
    config.reporting = std::move(*reporting);
  }
  return true;
}

}  // namespace

std::optional<Configuration> loadConfiguration(const CommandLine& commandLine) {
  Configuration config;
  if (const char* env = std::getenv("TESSARINE_ASSETS"); env && *env)
    config.assetsRoot = env;
  else
    config.assetsRoot = fs::path(TESSARINE_SOURCE_DIR) / "assets";

  config.serversFile = config.assetsRoot / "config" / "servers.json";
  if (!commandLine.configDir.empty()) {
    const fs::path dir = commandLine.configDir;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
      Log::error("configuration: --config {} is not a directory", dir.string());
      return std::nullopt;
    }
    if (fs::exists(dir / "servers.json", ec)) config.serversFile = dir / "servers.json";
    config.preferencesFile = dir / "preferences.json";
    config.dataDir = dir / "data";
    config.platformAccountsFile = dir / "platform-accounts.json";
    config.storeTransactionsFile = dir / "store-transactions.json";
  } else {
    config.preferencesFile = FilePreferences::defaultFile();
    config.dataDir = config.preferencesFile.parent_path() / "data";
    config.platformAccountsFile = config.preferencesFile.parent_path() / "platform-accounts.json";
    config.storeTransactionsFile = config.preferencesFile.parent_path() / "store-transactions.json";
  }
  config.stateDir = RotatingFileLogSink::defaultDirectory();

  auto servers = link::ServerConfig::load(config.serversFile.string());
  if (!servers || !readOptionalBlocks(config.serversFile, config)) {
    Log::error("configuration: the server list {} cannot be used", config.serversFile.string());
    return std::nullopt;
  }
  config.servers = std::move(*servers);
  return config;
}

}  // namespace tess::app
