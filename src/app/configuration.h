#pragma once
// Where the executable finds its assets, its server list and its preferences.
//
// Assets: $TESSARINE_ASSETS, else assets/ of the source tree. Servers: <config dir>/servers.json
// when --config names a directory that has one, else assets/config/servers.json; the file also names
// the CA file that the local test server's certificate is checked against. Preferences:
// <config dir>/preferences.json, else the user's configuration directory. The same file's optional
// "requests" block sets the request timeouts and its optional "reporting" block the error-log access
// key and the crash reporter's address. Logs and crash reports go to the state directory
// ($XDG_STATE_HOME/tessarine).

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "link/network.h"
#include "link/reporting.h"
#include "link/requests.h"

namespace tess::app {

struct Configuration {
  std::filesystem::path assetsRoot;
  std::filesystem::path serversFile;
  link::ServerConfig servers;
  std::filesystem::path preferencesFile;
  // The desktop's stand-ins for the phone platform's own accounts (game services, social networks)
  // keep their sessions here, beside the preferences but apart from them: erasing the preferences
  // (logging out) does not erase the platform's accounts, as on a phone.
  std::filesystem::path platformAccountsFile;
  // The store's unfinished transactions, beside the platform's accounts.
  std::filesystem::path storeTransactionsFile;
  std::filesystem::path dataDir;  // the persistent data directory
  std::filesystem::path stateDir;  // logs and crash reports
  network::RequestSettings requests;
  // Nothing when the server list has no "reporting" block: no error-log key, reports only on file.
  std::optional<link::ReportingConfig> reporting;
  // How long a rewarded video may go without its network saying how it ended ("ads" block).
  float adsShowTimeLimitSeconds = 120.f;
  // The server's offers ("offers" block): the hosts whose pages get the session token (empty: the
  // environments' hosts), the scheme of the pages' messages, the download page of an update.
  std::vector<std::string> offerPageHosts;
  std::string offerMessageScheme = "tessoffer";
  std::string updatePage = "https://live.tessarine.invalid/download";
};

// Nothing (with the reason logged) when the server list cannot be read or one of its blocks is
// broken.
std::optional<Configuration> loadConfiguration(const CommandLine& commandLine);

}  // namespace tess::app
