#pragma once
// The replies of the sign-in and account requests, read whole into scratch records before anything
// is applied: the sign-in reply (the player's data and the session token), the user-info refresh
// and the registration check.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "link/team_records.h"

namespace tess::link {

struct SignInReply {
  std::string jwt;  // the session token; never logged
  std::int32_t userId = 0;
  TeamUserInfoData teamInfo;
  nlohmann::json notificationPrize;  // handed on unread; null when absent
  std::int32_t out = 0, total = 0, red = 0, green = 0, yellow = 0, edge = 0, points = 0, level = 0;
  std::int32_t bestScore = 0;
  std::int32_t gender = 0;  // 0 male, 1 female
  float rate = 0;
  std::int32_t bagesLevel = 0;
  std::optional<nlohmann::json> bages;     // the badge records (a list), when present and not null
  std::optional<nlohmann::json> fastGame;  // "fast_game", when present
  std::string friendsGamePass;
  std::int32_t friendsGameTimer = 0;  // milliseconds
  bool vip = false;
  std::int64_t vipDt = 0;  // milliseconds since 1970 UTC
  std::string fullName;
  std::string avatar;
  std::optional<bool> isDeveloper;  // only when present and not null

  // The name shown: the full name cut before its first space when that space is not its first
  // character.
  std::string displayName() const;
};

// What reading a sign-in reply gave.
struct SignInRead {
  enum class Outcome { Accepted, Refused, Unreadable };
  Outcome outcome = Outcome::Unreadable;
  SignInReply reply;   // filled when accepted
  std::string reason;  // the server's error text, or what is wrong with the reply
};

// Reads the reply text: not JSON, not an object, a field of the wrong kind, a session token that is
// not a non-empty text or a missing player id make it unreadable; an "error" key makes it refused.
SignInRead readSignInReply(std::string_view text);

// The user-info refresh: the statistics, the balances and the experience (a missing key reads 0).
struct UserInfoReply {
  std::int32_t out = 0, total = 0, red = 0, green = 0, yellow = 0, edge = 0, points = 0, level = 0;
  float rate = 0;
};

struct AuthStandardCheckResponseBody {
  bool show = false;
};

const fields::FieldList<UserInfoReply>& fieldsOf(const UserInfoReply&);
const fields::FieldList<AuthStandardCheckResponseBody>& fieldsOf(const AuthStandardCheckResponseBody&);
void from_json(const nlohmann::json& j, UserInfoReply& v);
void from_json(const nlohmann::json& j, AuthStandardCheckResponseBody& v);

}  // namespace tess::link
