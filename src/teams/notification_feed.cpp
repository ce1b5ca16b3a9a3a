/*
 * Keeps the notification list, merging pages from the server with rows pushed live. A fetch begins
 * with StartFetch, whose generation must come back with the reply; Restart raises it, so replies
 * asked for earlier are ignored.
 */
#include "teams/notification_feed.h"

#include <algorithm>

namespace tess::teams {

int NotificationFeed::Count() const {
  // With 18 rows held, 20 received and a total of 50, the count is 18 + 30 = 48. Once exhausted,
  // only held rows count.
  const int unloaded = exhausted_ ? 0 : std::max(0, total_ - received_);
  return static_cast<int>(rows_.size()) + unloaded;
}

std::uint64_t NotificationFeed::StartFetch() {
  pending_ = true;
  return generation_;
}

void NotificationFeed::FetchFailed(std::uint64_t generation) {
  if (generation == generation_) pending_ = false;
}

bool NotificationFeed::ApplyPage(std::uint64_t generation, const link::TeamNotificationsResponseBody& reply) {
  if (generation != generation_) return false;
  pending_ = false;
  if (reply.notifications.empty()) {
    exhausted_ = true;
    return false;
  }
  if (page_ == 1) {
    // Rows pushed live of kinds the pages never list stay; the stored kinds come from the page.
    std::vector<link::NotificationBody> kept;
    for (const auto& r : rows_)
      if (!Stored(r.type)) kept.push_back(r);
    rows_ = std::move(kept);
  }
  for (const auto& n : reply.notifications) {
    if (!Stored(n.type)) continue;
    // A row pushed live may come again in a page, so ids already held are skipped.
    const bool held = std::any_of(rows_.begin(), rows_.end(), [&](const auto& r) { return r.id == n.id; });
    if (!held) rows_.push_back(n);
  }
  // Counts the whole reply, skipped rows included, because total_ is compared with what was sent,
  // not with what was kept.
  received_ = (page_ == 1 ? 0 : received_) + static_cast<int>(reply.notifications.size());
  total_ = reply.total;
  ++page_;
  if (received_ >= total_) exhausted_ = true;
  return true;
}

bool NotificationFeed::WantsNextPage(int lastShownIndex) const {
  if (pending_ || exhausted_) return false;
  // With 20 rows, the next page is wanted from index 10 on.
  return lastShownIndex >= static_cast<int>(rows_.size()) / 2;
}

bool NotificationFeed::WantsFill(int visibleRows) const {
  return !pending_ && !exhausted_ && page_ > 1 && static_cast<int>(rows_.size()) < visibleRows;
}

bool NotificationFeed::Push(const link::NotificationBody& note) {
  if (!Listable(note.type)) return false;
  rows_.insert(rows_.begin(), note);
  return true;
}

bool NotificationFeed::Remove(const std::string& id) {
  auto it = std::find_if(rows_.begin(), rows_.end(), [&](const auto& r) { return r.id == id; });
  if (it == rows_.end()) return false;
  rows_.erase(it);
  return true;
}

// Rows stay until the new first page replaces the stored kinds.
void NotificationFeed::Restart() {
  ++generation_;
  page_ = 1;
  pending_ = false;
  exhausted_ = false;
}

void NotificationFeed::Clear() {
  rows_.clear();
  total_ = received_ = 0;
  Restart();
}

}  // namespace tess::teams
