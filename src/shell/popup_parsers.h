#pragma once
// Readers of the server's notification lists that the popup hub acts on. They only read; the hub
// applies what they return. Every entry that cannot be used is logged and skipped, and the rest
// of the list is still read.

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "link/payload.h"

namespace tess::shell {

using Json = link::Json;

// The offer to open: the kind of the entry that ended the reading (1 or 2); else 3 when web pages
// were read (whatever kinds followed them), else the last kind read; the two buttons; the web
// addresses of the kind-3 entries read, in order.
struct OfferChoice {
  int kind = 0;
  bool closeButton = false;
  bool okButton = false;
  std::deque<std::string> urls;
};
// Nothing (logged) when `offers` is not a list.
std::optional<OfferChoice> chooseOffer(const Json& offers);

struct ChipAmounts {
  std::int32_t red = 0;
  std::int32_t green = 0;
  std::int32_t yellow = 0;
  bool operator==(const ChipAmounts&) const = default;
};

// One usable entry of a resources list: chips to show being added, and whether it grants VIP.
struct ResourceGrant {
  ChipAmounts chips;
  bool vip = false;
};
// `vipBonus` gives a VIP pack's bonus by id, or nothing for an unknown pack.
std::vector<ResourceGrant> readResources(const Json& notifications,
                                         const std::function<std::optional<ChipAmounts>(int)>& vipBonus);

// The chips of a user-info reply's notifications, one entry each, to take out of the balance and
// show being added again.
std::vector<ChipAmounts> readBalanceNotifications(const Json& notifications);

}  // namespace tess::shell
