#include "app/configuration.h"

#include <cstdlib>

#include "platform/core/log.h"
#include "platform/storage/preferences.h"

namespace tess::app {
namespace fs = std::filesystem;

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
  } else {
    config.preferencesFile = FilePreferences::defaultFile();
    config.dataDir = config.preferencesFile.parent_path() / "data";
  }

  auto servers = link::ServerConfig::load(config.serversFile.string());
  if (!servers) {
    Log::error("configuration: the server list {} cannot be used", config.serversFile.string());
    return std::nullopt;
  }
  config.servers = std::move(*servers);
  return config;
}

}  // namespace tess::app
