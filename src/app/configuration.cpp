/*
 * Works out where the client's files are and reads the server list into a Configuration.
 * loadConfiguration settles the paths first, then opens the list twice: ServerConfig::load reads
 * the servers, and readOptionalBlocks the blocks that may be missing. A block that is left out
 * keeps the defaults of the struct. Any failure gives up the whole configuration, so a caller
 * never receives one that is partly filled.
 */
#include "app/configuration.h"

#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/storage/preferences.h"

namespace tess::app {
namespace fs = std::filesystem;

namespace {

// {"pageHosts": ["host[:port]", ...], "messageScheme": "name", "updatePage": "https://..."}, each optional.
bool readOffersBlock(const nlohmann::json& block, const std::string& origin, Configuration& config) {
  // Logs and returns false in one step, so each check can refuse in a single statement. The
  // messages name the field and its rule but not the value found.
  auto fail = [&](const char* what) {
    Log::error("{}: \"offers\" {}", origin, what);
    return false;
  };
  if (!block.is_object()) return fail("must be an object");
  if (auto hosts = block.find("pageHosts"); hosts != block.end()) {
    if (!hosts->is_array()) return fail("\"pageHosts\" must be a list of host names");
    // Gathered aside and moved over only when every entry has passed: "a.invalid" followed by an
    // empty string refuses the block and leaves config's list as it was.
    std::vector<std::string> out;
    for (const auto& h : *hosts) {
      if (!h.is_string() || h.get<std::string>().empty()) return fail("\"pageHosts\" must be a list of host names");
      out.push_back(h.get<std::string>());
    }
    config.offerPageHosts = std::move(out);
  }
  if (auto scheme = block.find("messageScheme"); scheme != block.end()) {
    // A value that isn't a string becomes empty text and fails as an empty name does. Upper-case
    // letters and spaces fail the character test, so "a b" is refused.
    const std::string text = scheme->is_string() ? scheme->get<std::string>() : std::string();
    const bool letters = !text.empty() && text.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789+-.") == std::string::npos;
    if (!letters || text == "http" || text == "https") return fail("\"messageScheme\" must be a scheme name other than http(s)");
    config.offerMessageScheme = text;
  }
  if (auto page = block.find("updatePage"); page != block.end()) {
    if (!page->is_string() || page->get<std::string>().rfind("https://", 0) != 0) return fail("\"updatePage\" must be an https address");
    config.updatePage = page->get<std::string>();
  }
  return true;
}

// The "requests", "reporting", "ads" and "offers" blocks of the server list; each may be left out.
bool readOptionalBlocks(const fs::path& file, Configuration& config) {
  std::ifstream in(file);
  // With false as the third argument, broken JSON gives a discarded value instead of an exception.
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
  if (auto it = json.find("ads"); it != json.end()) {
    // When "ads" is no object, limit is only an end marker, so the condition below tests the
    // object first and the number's type before its value. Both ends are allowed: 1 and 3600 pass,
    // 0.5 does not.
    const auto limit = it->is_object() ? it->find("showTimeLimitSeconds") : it->end();
    if (!it->is_object() || (limit != it->end() && (!limit->is_number() || limit->get<double>() < 1 || limit->get<double>() > 3600))) {
      Log::error("{}: \"ads\" must be an object whose \"showTimeLimitSeconds\" is from 1 to 3600", origin);
      return false;
    }
    if (limit != it->end()) config.adsShowTimeLimitSeconds = limit->get<float>();
  }
  if (auto it = json.find("offers"); it != json.end()) {
    if (!readOffersBlock(*it, origin, config)) return false;
  }
  return true;
}

}  // namespace

std::optional<Configuration> loadConfiguration(const CommandLine& commandLine) {
  Configuration config;
  // A variable that is set but empty counts as unset.
  if (const char* env = std::getenv("TESSARINE_ASSETS"); env && *env)
    config.assetsRoot = env;
  else
    config.assetsRoot = fs::path(TESSARINE_SOURCE_DIR) / "assets";

  config.serversFile = config.assetsRoot / "config" / "servers.json";
  if (!commandLine.configDir.empty()) {
    const fs::path dir = commandLine.configDir;
    // With an error code the file checks don't throw; a path that can't be examined is treated as
    // no directory.
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
      Log::error("configuration: --config {} is not a directory", dir.string());
      return std::nullopt;
    }
    // Only the server list falls back to the shipped one. The paths below point into the directory
    // whether or not the files exist yet.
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

  // The optional blocks are read only after load has accepted the file.
  auto servers = link::ServerConfig::load(config.serversFile.string());
  if (!servers || !readOptionalBlocks(config.serversFile, config)) {
    Log::error("configuration: the server list {} cannot be used", config.serversFile.string());
    return std::nullopt;
  }
  config.servers = std::move(*servers);
  return config;
}

}  // namespace tess::app
