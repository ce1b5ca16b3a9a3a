#pragma once
// The team chat's rules that need no screen: which item an entry makes in the history and live,
// the date text in the device's local time, the history read from a reply, and the stacking of
// items from the bottom up.

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "link/team_records.h"

namespace tess::teams::chat {

enum class ItemKind { Message, Join, Leave, Administration };

// The item of a history entry: a message, a join, a leave or the administration welcome; none
// for a leader announcement (3) or an unknown type, which is logged and skipped.
std::optional<ItemKind> historyItem(const link::ChatMessageReceive& entry);
// The item of a live entry: a message, a join or a leave; none (silently) for anything else.
std::optional<ItemKind> liveItem(const link::ChatMessageReceive& entry);

// The offset of local time from UTC at an instant, by the zone's rules (summer time included).
using LocalOffset = std::function<std::chrono::seconds(std::chrono::sys_seconds)>;
// The device's zone (the C library's, from TZ or the system's setting).
std::chrono::seconds deviceOffset(std::chrono::sys_seconds at);

// "MMM d, HH:mm" of `date` in local time: "Jul 1, 14:05".
std::string dateText(link::TeamTime date, const LocalOffset& offset = deviceOffset);

// A history reply's entries, oldest first (the server lists the newest first); none, logged,
// when the text is not a list of entries.
std::optional<std::vector<link::ChatMessageReceive>> readHistory(const std::string& text);

// Whether two entries are the same line (a live line that the history holds already).
bool sameEntry(const link::ChatMessageReceive& a, const link::ChatMessageReceive& b);

// Each item's height above the content's bottom when the items, oldest first, are stacked with
// the newest at the bottom; and the content's height.
struct Stack {
  std::vector<float> y;
  float height = 0.f;
};
Stack stackFromBottom(const std::vector<float>& heights);

}  // namespace tess::teams::chat
