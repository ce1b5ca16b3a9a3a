#include "link/sign_in_records.h"

#include "link/json_fields.h"

namespace tess::link {
namespace {

void readStats(const nlohmann::json& j, std::int32_t& out, std::int32_t& total, std::int32_t& red,
               std::int32_t& green, std::int32_t& yellow, std::int32_t& edge, std::int32_t& points,
               std::int32_t& level) {
  fields::read(j, "out", out);
  fields::read(j, "total", total);
  fields::read(j, "red", red);
  fields::read(j, "green", green);
  fields::read(j, "yellow", yellow);
  fields::read(j, "edge", edge);
  fields::read(j, "points", points);
  fields::read(j, "level", level);
}

}  // namespace

std::string SignInReply::displayName() const {
  const auto space = fullName.find(' ');
  if (space == std::string::npos || space == 0) return fullName;
  return fullName.substr(0, space);
}

SignInRead readSignInReply(std::string_view text) {
  SignInRead result;
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded()) {
    result.reason = "the reply is not JSON";
    return result;
  }
  if (!j.is_object()) {
    result.reason = "the reply is not an object";
    return result;
  }
  if (const auto* error = fields::find(j, "error")) {
    result.outcome = SignInRead::Outcome::Refused;
    result.reason = error->is_string() ? error->get<std::string>() : error->dump();
    return result;
  }
  SignInReply r;
  try {
    const auto* jwt = fields::find(j, "jwt");
    if (!jwt || !jwt->is_string() || jwt->get_ref<const std::string&>().empty()) {
      result.reason = "the reply has no session token";
      return result;
    }
    r.jwt = jwt->get<std::string>();
    fields::read(j, "userId", r.userId);
    if (r.userId <= 0) {
      result.reason = "the reply has no player id";
      return result;
    }
    fields::readRecord(j, "teamInfo", r.teamInfo);
    fields::read(j, "notificationPrize", r.notificationPrize);
    readStats(j, r.out, r.total, r.red, r.green, r.yellow, r.edge, r.points, r.level);
    fields::read(j, "bestScore", r.bestScore);
    fields::read(j, "gender", r.gender);
    fields::read(j, "rate", r.rate);
    fields::read(j, "bagesLevel", r.bagesLevel);
    if (const auto* bages = fields::find(j, "bages"); bages && !bages->is_null()) {
      if (!bages->is_array()) throw fields::RecordError("bages: expected a list");
      r.bages = *bages;
    }
    if (const auto* fast = fields::find(j, "fast_game"); fast && !fast->is_null()) {
      if (!fast->is_object()) throw fields::RecordError("fast_game: expected an object");
      r.fastGame = *fast;
    }
    fields::read(j, "friendsGamePass", r.friendsGamePass);
    fields::read(j, "friendsGameTimer", r.friendsGameTimer);
    fields::read(j, "vip", r.vip);
    fields::read(j, "vipDt", r.vipDt);
    fields::read(j, "fullName", r.fullName);
    fields::read(j, "avatar", r.avatar);
    if (const auto* dev = fields::find(j, "isDeveloper"); dev && !dev->is_null()) {
      bool value = false;
      fields::read(j, "isDeveloper", value);
      r.isDeveloper = value;
    }
  } catch (const fields::RecordError& e) {
    result.reason = e.what();
    return result;
  }
  result.outcome = SignInRead::Outcome::Accepted;
  result.reply = std::move(r);
  return result;
}

void from_json(const nlohmann::json& j, UserInfoReply& v) {
  fields::requireObject(j, "user info");
  readStats(j, v.out, v.total, v.red, v.green, v.yellow, v.edge, v.points, v.level);
  fields::read(j, "rate", v.rate);
}

void from_json(const nlohmann::json& j, AuthStandardCheckResponseBody& v) {
  fields::requireObject(j, "registration check");
  fields::read(j, "show", v.show);
}

}  // namespace tess::link
