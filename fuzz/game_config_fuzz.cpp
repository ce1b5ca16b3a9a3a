// The game configuration reader over any text: the reply is read whole or not at all, a record that
// was read names every staked room, and everything the lobby computes from it (stakes, wins, the
// rooms locked for a level, the score targets) is computed as the lobby does.

#include "fuzz_support.h"
#include "shell/game_configuration.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tess;
  using namespace tess::shell;
  fuzz::installDiscardingLog();
  const nlohmann::json json = nlohmann::json::parse(fuzz::asText(data, size), nullptr, /*allow_exceptions=*/false);
  std::string error;
  const std::optional<GameConfiguration> config = readGameConfiguration(json, error);
  TESS_FUZZ_CHECK(config.has_value() == error.empty());
  if (!config) return 0;

  long long sum = 0;
  const auto use = [&](const RoomConfiguration& r) { sum += r.stake() + r.win() + r.scoreEnd + r.minLevel; };
  if (config->fast) use(*config->fast);
  for (const auto& name : GameConfiguration::stakedRooms()) {
    const auto it = config->rooms.find(name);
    TESS_FUZZ_CHECK(it != config->rooms.end());
    use(it->second);
  }
  for (const std::int32_t level : {0, 1, 7, 100, -5, 2147483647}) {
    for (const auto& locked : config->lockedRooms(level)) sum += static_cast<long long>(locked.size());
  }
  for (const auto& [room, target] : config->scoreTargets()) sum += target + static_cast<long long>(room.size());
  for (const auto& pack : config->vipPacks) {
    for (const auto& [colour, amount] : pack.bonus) sum += amount + static_cast<long long>(colour.size());
  }
  (void)sum;
  return 0;
}
