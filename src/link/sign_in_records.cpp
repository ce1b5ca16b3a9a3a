#include "link/sign_in_records.h"

#include "link/json_fields.h"

namespace tess::link {
namespace {

using fields::field;
using fields::FieldList;

// In the order they are read: the first field of the wrong kind names the reply's fault.
const FieldList<SignInReply>& signInFields() {
  using R = SignInReply;
  static const FieldList<R>& list =
      *new FieldList<R>{"the reply",
                        {field<&R::jwt>("jwt"),
                         field<&R::userId>("userId"),
                         field<&R::teamInfo>("teamInfo"),
                         field<&R::notificationPrize>("notificationPrize"),
                         field<&R::out>("out"),
                         field<&R::total>("total"),
                         field<&R::red>("red"),
                         field<&R::green>("green"),
                         field<&R::yellow>("yellow"),
                         field<&R::edge>("edge"),
                         field<&R::points>("points"),
                         field<&R::level>("level"),
                         field<&R::bestScore>("bestScore"),
                         field<&R::gender>("gender"),
                         field<&R::rate>("rate"),
                         field<&R::bagesLevel>("bagesLevel"),
                         field<&R::bages>("bages", {.json = fields::JsonKind::List}),
                         field<&R::fastGame>("fast_game", {.json = fields::JsonKind::Object}),
                         field<&R::friendsGamePass>("friendsGamePass"),
                         field<&R::friendsGameTimer>("friendsGameTimer"),
                         field<&R::vip>("vip"),
                         field<&R::vipDt>("vipDt"),
                         field<&R::fullName>("fullName"),
                         field<&R::avatar>("avatar"),
                         field<&R::isDeveloper>("isDeveloper")}};
  return list;
}

}  // namespace

const FieldList<UserInfoReply>& fieldsOf(const UserInfoReply&) {
  using R = UserInfoReply;
  static const FieldList<R>& list =
      *new FieldList<R>{"user info",
                        {field<&R::out>("out"), field<&R::total>("total"), field<&R::red>("red"),
                         field<&R::green>("green"), field<&R::yellow>("yellow"), field<&R::edge>("edge"),
                         field<&R::points>("points"), field<&R::level>("level"), field<&R::rate>("rate")}};
  return list;
}

const FieldList<AuthStandardCheckResponseBody>& fieldsOf(const AuthStandardCheckResponseBody&) {
  using R = AuthStandardCheckResponseBody;
  static const FieldList<R>& list = *new FieldList<R>{"registration check", {field<&R::show>("show")}};
  return list;
}

TESS_RECORD_FROM_JSON(UserInfoReply)
TESS_RECORD_FROM_JSON(AuthStandardCheckResponseBody)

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
    // The token and the player id are checked before the rest is read.
    const auto* jwt = fields::find(j, "jwt");
    if (!jwt || !jwt->is_string() || jwt->get_ref<const std::string&>().empty()) {
      result.reason = "the reply has no session token";
      return result;
    }
    std::int32_t userId = 0;
    fields::read(j, "userId", userId);
    if (userId <= 0) {
      result.reason = "the reply has no player id";
      return result;
    }
    signInFields().read(j, r);
  } catch (const fields::RecordError& e) {
    result.reason = e.what();
    return result;
  }
  result.outcome = SignInRead::Outcome::Accepted;
  result.reply = std::move(r);
  return result;
}

}  // namespace tess::link
