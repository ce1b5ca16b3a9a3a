#pragma once
// The signed-in player: one process-wide record that every subsystem reads and that the sign-in
// reply, the user-info refresh, the game configuration and the lobby's animations write in place.
// The server is authoritative for every value. Main thread only.

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "link/team_records.h"
#include "platform/image/bitmap.h"

namespace tess::link {

enum class GameType : std::int32_t { Fast = 0, Micro = 1, Big = 2, Prof = 3, Rich = 4, Classic = 5, Friends = 6, Bonus = 7 };

struct Bet {
  std::int32_t rake = 0;
  std::int32_t amount = 0;

  bool operator==(const Bet&) const = default;
};

class Account {
 public:
  using Clock = std::chrono::system_clock;

  std::int32_t outs = 20;
  float rate = 0;  // win rate, 0 to 1
  std::int32_t total = 150;
  std::int32_t red = 0;
  std::int32_t green = 0;
  std::int32_t yellow = 0;  // shown as gold
  std::int32_t lowedge = 0;
  std::int32_t edge = 1000;
  std::int32_t points = 500;
  std::int32_t level = 0;
  std::int32_t currentBestScore = 0;
  std::int32_t discountType = 0;
  Clock::time_point discountEndDate{};
  bool isDeveloper = false;
  std::int32_t friendsGamePrice = 0;
  std::string friendsGameCurrency;
  std::string friendsGamePassword;
  std::int32_t friendsGamePasswordRemainingTime = 0;  // milliseconds
  Clock::time_point friendsGamePasswordEndDate{};
  std::optional<TeamUserInfoData> teamUserInfoData;
  std::map<GameType, Bet> bets;
  std::string firebaseToken;
  std::int32_t userId = 0;
  bool isVIP = false;
  std::string username;
  // The player's picture (the downloaded avatar, or the default one of the gender).
  image::BitmapPtr avatar;
  std::int32_t gender = 0;  // 0 male, 1 female
  std::map<std::string, std::int32_t> badgeLevelsDictionary;

  // VIP time left, measured at the last VIP update; it does not shrink by itself.
  std::chrono::milliseconds endDateTime{0};

  // Writes the eleven statistics; the best score only when `bestScore` is not 0.
  void setStats(float rate, std::int32_t outs, std::int32_t total, std::int32_t red, std::int32_t green,
                std::int32_t yellow, std::int32_t lowedge, std::int32_t edge, std::int32_t points, std::int32_t level,
                std::int32_t bestScore);
  void setStats(std::string username, std::int32_t userId);

  // `endDate`: milliseconds since 1970-01-01 UTC. The VIP time left becomes that moment minus now;
  // 0 (no end date) leaves it as it was. A date the clock cannot hold (past the years 1677-2262 of
  // its 64-bit nanoseconds) is bad input: logged, the time left kept, and false returned.
  bool SetVIPEndDate(std::int64_t endDate, Clock::time_point now = Clock::now());
  // Whole days of the VIP time left (truncated towards zero) plus one.
  std::int32_t GetVipDays() const;

  // The process-wide record.
  static Account& current();
};

}  // namespace tess::link
