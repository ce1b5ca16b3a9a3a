// The readers of the server's notification lists (offers, resources, balance notifications) over
// any JSON text.

#include "fuzz_support.h"
#include "shell/popup_parsers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tess::shell;
  tess::fuzz::installDiscardingLog();
  const Json json = Json::parse(tess::fuzz::asText(data, size), nullptr, false);
  if (json.is_discarded()) return 0;

  if (auto offer = chooseOffer(json)) TESS_FUZZ_CHECK(json.is_array());
  const auto vipBonus = [](int id) -> std::optional<ChipAmounts> {
    if (id == 7) return ChipAmounts{1000, 50, 5};
    return std::nullopt;
  };
  // A chip grant adds chips: an amount of zero or less is skipped.
  for (const ResourceGrant& grant : readResources(json, vipBonus)) {
    if (!grant.vip) TESS_FUZZ_CHECK(grant.chips.red > 0 || grant.chips.green > 0 || grant.chips.yellow > 0);
  }
  (void)readBalanceNotifications(json);
  return 0;
}
