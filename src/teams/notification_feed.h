#pragma once
// What the team notifications hold: the rows listed (invitations and join requests from the stored
// pages, any kind pushed live), the server's total of stored notifications of every kind, how many
// of them the pages brought, and the paging state. The counter shows the rows held plus the stored
// notifications not fetched yet, so it reaches 0 once every row is answered, though the stored
// pages also count kinds that are never listed. Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "link/team_records.h"

namespace tess::teams {

class NotificationFeed {
 public:
  static constexpr int kLimit = 20;

  // Kinds a row can show; others are not listed.
  static bool Listable(std::int32_t type) { return type >= 0 && type <= 5; }
  // Kinds the stored pages list (the others appear only when pushed live).
  static bool Stored(std::int32_t type) { return type == 4 || type == 5; }

  const std::vector<link::NotificationBody>& Rows() const { return rows_; }
  int Count() const;
  int Page() const { return page_; }
  bool Pending() const { return pending_; }
  bool Exhausted() const { return exhausted_; }

  // A fetch of page `Page()` starts: the generation its answer must carry.
  std::uint64_t StartFetch();
  void FetchFailed(std::uint64_t generation);
  // A page arrived; false when it belongs to an earlier generation or ends the paging (then the
  // rows stay as they were). Rows already held are not listed twice.
  bool ApplyPage(std::uint64_t generation, const link::TeamNotificationsResponseBody& reply);
  // The rows shown should grow: the last row shown (zero-based) has passed half the rows held.
  bool WantsNextPage(int lastShownIndex) const;
  // Fewer rows than the list can show, and more stored: ask for the next page at once.
  bool WantsFill(int visibleRows) const;
  // A live notification: at the top. False for a kind no row shows.
  bool Push(const link::NotificationBody& note);
  // The row answered or dismissed; false when none has that id.
  bool Remove(const std::string& id);
  // After a new connection: page 1 again (live rows of unstored kinds are kept).
  void Restart();
  void Clear();

 private:
  std::vector<link::NotificationBody> rows_;
  int total_ = 0;
  int received_ = 0;
  int page_ = 1;
  bool pending_ = false;
  bool exhausted_ = false;
  std::uint64_t generation_ = 0;
};

}  // namespace tess::teams
