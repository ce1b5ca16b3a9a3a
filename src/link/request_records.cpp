#include "link/request_records.h"

#include "link/json_fields.h"

namespace tess::link {

using fields::read;

void from_json(const nlohmann::json& j, TryViewVideoRequestBody& v) {
  fields::requireObject(j, "video request");
  TryViewVideoRequestBody r;
  read(j, "userId", r.userId);
  read(j, "platform", r.platform);
  read(j, "type", r.type);
  read(j, "popup", r.popup);
  read(j, "action", r.action);
  read(j, "screen", r.screen);
  v = std::move(r);
}

void to_json(nlohmann::json& j, const TryViewVideoRequestBody& v) {
  j = nlohmann::json{{"userId", v.userId}, {"platform", v.platform}, {"type", v.type},
                     {"popup", v.popup},   {"action", v.action},     {"screen", v.screen}};
}

void from_json(const nlohmann::json& j, TryViewVideoResponseBody& v) {
  fields::requireObject(j, "video reply");
  TryViewVideoResponseBody r;
  read(j, "status", r.status);
  read(j, "ms", r.ms);
  v = r;
}

void to_json(nlohmann::json& j, const TryViewVideoResponseBody& v) { j = nlohmann::json{{"status", v.status}, {"ms", v.ms}}; }

void from_json(const nlohmann::json& j, VideoViewedResponseBody& v) {
  fields::requireObject(j, "video-viewed reply");
  VideoViewedResponseBody r;
  read(j, "red", r.red);
  read(j, "gold", r.gold);
  v = r;
}

void to_json(nlohmann::json& j, const VideoViewedResponseBody& v) { j = nlohmann::json{{"red", v.red}, {"gold", v.gold}}; }

void from_json(const nlohmann::json& j, GetUserPopupsRequestBody& v) {
  fields::requireObject(j, "user-popups request");
  GetUserPopupsRequestBody r;
  read(j, "platform", r.platform);
  read(j, "action", r.action);
  read(j, "screen", r.screen);
  v = std::move(r);
}

void to_json(nlohmann::json& j, const GetUserPopupsRequestBody& v) {
  j = nlohmann::json{{"platform", v.platform}, {"action", v.action}, {"screen", v.screen}};
}

void from_json(const nlohmann::json& j, UserPopupData& v) {
  fields::requireObject(j, "user popup");
  UserPopupData r;
  read(j, "type", r.type);
  read(j, "data", r.data);
  read(j, "expireAt", r.expireAt);
  v = std::move(r);
}

void to_json(nlohmann::json& j, const UserPopupData& v) {
  j = nlohmann::json{{"type", v.type}, {"data", v.data}, {"expireAt", v.expireAt}};
}

void from_json(const nlohmann::json& j, BuyIconSetBody& v) {
  fields::requireObject(j, "icon-set purchase");
  BuyIconSetBody r;
  read(j, "setId", r.setId);
  v = r;
}

void to_json(nlohmann::json& j, const BuyIconSetBody& v) { j = nlohmann::json{{"setId", v.setId}}; }

void from_json(const nlohmann::json& j, BaseRequestError& v) {
  fields::requireObject(j, "error reply");
  BaseRequestError r;
  read(j, "errorCode", r.errorCode);
  v = r;
}

void to_json(nlohmann::json& j, const BaseRequestError& v) { j = nlohmann::json{{"errorCode", v.errorCode}}; }

}  // namespace tess::link
