#pragma once
// Small request and reply records of the hub's JSON requests. Each field is the JSON key of the
// same name; reading follows link/json_fields.h, writing produces every field in the order below.

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace tess::link {

namespace fields {
template <class Record>
class FieldList;
}

struct TryViewVideoRequestBody {
  std::int32_t userId = 0;
  std::string platform;
  std::string type;
  bool popup = false;
  std::string action;
  std::string screen;
};

struct TryViewVideoResponseBody {
  bool status = false;
  std::int32_t ms = 0;
};

struct VideoViewedResponseBody {
  std::int32_t red = 0;
  std::int32_t gold = 0;
};

struct GetUserPopupsRequestBody {
  std::string platform;
  std::int32_t action = 0;
  std::string screen;
};

struct UserPopupData {
  std::int32_t type = 0;
  std::string data;
  double expireAt = 0;
};

struct BuyIconSetBody {
  std::int32_t setId = 0;
};

// The base of error replies.
struct BaseRequestError {
  std::int32_t errorCode = 0;
};

const fields::FieldList<TryViewVideoRequestBody>& fieldsOf(const TryViewVideoRequestBody&);
const fields::FieldList<TryViewVideoResponseBody>& fieldsOf(const TryViewVideoResponseBody&);
const fields::FieldList<VideoViewedResponseBody>& fieldsOf(const VideoViewedResponseBody&);
const fields::FieldList<GetUserPopupsRequestBody>& fieldsOf(const GetUserPopupsRequestBody&);
const fields::FieldList<UserPopupData>& fieldsOf(const UserPopupData&);
const fields::FieldList<BuyIconSetBody>& fieldsOf(const BuyIconSetBody&);
const fields::FieldList<BaseRequestError>& fieldsOf(const BaseRequestError&);
void from_json(const nlohmann::json& j, TryViewVideoRequestBody& v);
void to_json(nlohmann::json& j, const TryViewVideoRequestBody& v);
void from_json(const nlohmann::json& j, TryViewVideoResponseBody& v);
void to_json(nlohmann::json& j, const TryViewVideoResponseBody& v);
void from_json(const nlohmann::json& j, VideoViewedResponseBody& v);
void to_json(nlohmann::json& j, const VideoViewedResponseBody& v);
void from_json(const nlohmann::json& j, GetUserPopupsRequestBody& v);
void to_json(nlohmann::json& j, const GetUserPopupsRequestBody& v);
void from_json(const nlohmann::json& j, UserPopupData& v);
void to_json(nlohmann::json& j, const UserPopupData& v);
void from_json(const nlohmann::json& j, BuyIconSetBody& v);
void to_json(nlohmann::json& j, const BuyIconSetBody& v);
void from_json(const nlohmann::json& j, BaseRequestError& v);
void to_json(nlohmann::json& j, const BaseRequestError& v);

}  // namespace tess::link
