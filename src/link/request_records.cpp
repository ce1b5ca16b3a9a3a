#include "link/request_records.h"

#include "link/json_fields.h"

namespace tess::link {

using fields::field;
using fields::FieldList;

const FieldList<TryViewVideoRequestBody>& fieldsOf(const TryViewVideoRequestBody&) {
  using R = TryViewVideoRequestBody;
  static const FieldList<R>& list =
      *new FieldList<R>{"video request",
                        {field<&R::userId>("userId"), field<&R::platform>("platform"), field<&R::type>("type"),
                         field<&R::popup>("popup"), field<&R::action>("action"), field<&R::screen>("screen")}};
  return list;
}

const FieldList<TryViewVideoResponseBody>& fieldsOf(const TryViewVideoResponseBody&) {
  using R = TryViewVideoResponseBody;
  static const FieldList<R>& list =
      *new FieldList<R>{"video reply", {field<&R::status>("status"), field<&R::ms>("ms")}};
  return list;
}

const FieldList<VideoViewedResponseBody>& fieldsOf(const VideoViewedResponseBody&) {
  using R = VideoViewedResponseBody;
  static const FieldList<R>& list =
      *new FieldList<R>{"video-viewed reply", {field<&R::red>("red"), field<&R::gold>("gold")}};
  return list;
}

const FieldList<GetUserPopupsRequestBody>& fieldsOf(const GetUserPopupsRequestBody&) {
  using R = GetUserPopupsRequestBody;
  static const FieldList<R>& list =
      *new FieldList<R>{"user-popups request",
                        {field<&R::platform>("platform"), field<&R::action>("action"), field<&R::screen>("screen")}};
  return list;
}

const FieldList<UserPopupData>& fieldsOf(const UserPopupData&) {
  using R = UserPopupData;
  static const FieldList<R>& list = *new FieldList<R>{
      "user popup", {field<&R::type>("type"), field<&R::data>("data"), field<&R::expireAt>("expireAt")}};
  return list;
}

const FieldList<BuyIconSetBody>& fieldsOf(const BuyIconSetBody&) {
  using R = BuyIconSetBody;
  static const FieldList<R>& list = *new FieldList<R>{"icon-set purchase", {field<&R::setId>("setId")}};
  return list;
}

const FieldList<BaseRequestError>& fieldsOf(const BaseRequestError&) {
  using R = BaseRequestError;
  static const FieldList<R>& list = *new FieldList<R>{"error reply", {field<&R::errorCode>("errorCode")}};
  return list;
}

TESS_RECORD_JSON(TryViewVideoRequestBody)
TESS_RECORD_JSON(TryViewVideoResponseBody)
TESS_RECORD_JSON(VideoViewedResponseBody)
TESS_RECORD_JSON(GetUserPopupsRequestBody)
TESS_RECORD_JSON(UserPopupData)
TESS_RECORD_JSON(BuyIconSetBody)
TESS_RECORD_JSON(BaseRequestError)

}  // namespace tess::link
