/*
 * Turns chat records into what the chat view needs, keeping no state between calls. A reply's text
 * becomes a list of entries, each entry is mapped to an item kind, its date to text, and the
 * items' heights to positions. Failures come back as an empty optional.
 */
#include "teams/chat_entries.h"

#include <ctime>

#include <fmt/format.h>

#include "link/json_fields.h"
#include "platform/core/log.h"
#include "shell/extensions.h"

namespace tess::teams::chat {

using Entry = link::ChatMessageReceive;

std::optional<ItemKind> historyItem(const Entry& entry) {
  switch (entry.messageType) {
    case Entry::Chat: return ItemKind::Message;
    case Entry::UserJoined: return ItemKind::Join;
    case Entry::UserLeft: return ItemKind::Leave;
    case Entry::Administration: return ItemKind::Administration;
    case Entry::LeaderAnnouncement:
      Log::error("Leader announcement type notification in chat is not implemented");
      return std::nullopt;
    default:
      Log::error("Chat message type not implemented, ask about new type from back end developer. Type : {}",
                 entry.messageType);
      return std::nullopt;
  }
}

std::optional<ItemKind> liveItem(const Entry& entry) {
  switch (entry.messageType) {
    case Entry::Chat: return ItemKind::Message;
    case Entry::UserJoined: return ItemKind::Join;
    case Entry::UserLeft: return ItemKind::Leave;
    default: return std::nullopt;
  }
}

std::chrono::seconds deviceOffset(std::chrono::sys_seconds at) {
  const std::time_t t = at.time_since_epoch().count();
  std::tm local{};
  // If the conversion fails the offset is zero, so the time shows as UTC.
  if (!localtime_r(&t, &local)) return std::chrono::seconds{0};
  return std::chrono::seconds{local.tm_gmtoff};
}

std::string dateText(link::TeamTime date, const LocalOffset& offset) {
  using namespace std::chrono;
  const auto instant = floor<seconds>(date);
  // The shift comes before the day is split off, so the date follows local time: 23:30 on Jul 1
  // with an offset of 7200 s gives "Jul 2, 01:30". An empty `offset` means UTC.
  const auto local = instant + (offset ? offset(instant) : seconds{0});
  const auto day = floor<days>(local);
  const year_month_day ymd{day};
  const hh_mm_ss<seconds> time{local - day};
  return fmt::format("{} {}, {:02}:{:02}", QuillonExtensions::ToShortMonthName(ymd), static_cast<unsigned>(ymd.day()),
                     time.hours().count(), time.minutes().count());
}

std::optional<std::vector<Entry>> readHistory(const std::string& text) {
  std::string problem;
  auto json = link::fields::parse<nlohmann::json>(text, problem);
  if (!json || !json->is_array()) {
    Log::error("teams: the chat history cannot be read: {}", json ? "not a list" : problem);
    return std::nullopt;
  }
  std::vector<Entry> entries;
  entries.reserve(json->size());
  // One entry that fails to convert discards the whole list. An empty array is a valid history and
  // gives an empty vector.
  try {
    for (auto it = json->rbegin(); it != json->rend(); ++it) entries.push_back(it->get<Entry>());
  } catch (const std::exception& e) {
    Log::error("teams: the chat history cannot be read: {}", e.what());
    return std::nullopt;
  }
  return entries;
}

bool sameEntry(const Entry& a, const Entry& b) {
  return a.messageType == b.messageType && a.userId == b.userId && a.date == b.date && a.message == b.message;
}

Stack stackFromBottom(const std::vector<float>& heights) {
  Stack s;
  s.y.resize(heights.size());
  // Heights {10, 20, 30} give y = {50, 30, 0} and height 60. Testing before the decrement keeps
  // the unsigned index from wrapping, also for an empty list.
  for (std::size_t i = heights.size(); i-- > 0;) {
    s.y[i] = s.height;
    s.height += heights[i];
  }
  return s;
}

}  // namespace tess::teams::chat
