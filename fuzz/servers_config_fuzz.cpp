// servers.json: any file content read by the client's configuration loader (hosts, CA files, the
// request time-outs, the reporting block). A list it accepts has usable values.

#include "app/configuration.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tess;
  fuzz::installDiscardingLog();
  const auto& folder = fuzz::scratchFolder("servers");
  fuzz::resetFolder(folder);
  fuzz::writeFile(folder / "servers.json", fuzz::asText(data, size));

  app::CommandLine commandLine;
  commandLine.configDir = folder.string();
  const auto config = app::loadConfiguration(commandLine);
  if (!config) return 0;
  TESS_FUZZ_CHECK(config->serversFile == folder / "servers.json");
  for (auto timeout : {config->requests.connectTimeout, config->requests.totalTimeout}) {
    TESS_FUZZ_CHECK(timeout >= network::RequestSettings::kMinTimeout && timeout <= network::RequestSettings::kMaxTimeout);
  }
  for (int env = 0; env < link::kEnvironmentCount; ++env) {
    TESS_FUZZ_CHECK(!config->servers.environment(static_cast<link::QuillonEnvironment>(env)).host.empty());
  }
  return 0;
}
