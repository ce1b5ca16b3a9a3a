// The readers of HTTP replies: every record the client reads from a reply, through the request
// framework's reader and through Deserialize, over any text. Nothing may escape as an exception; a
// record that was read writes itself out and reads back the same.

#include "fuzz_support.h"
#include "link/account.h"
#include "link/network.h"
#include "link/reporting.h"
#include "link/request_records.h"
#include "link/team_records.h"
#include "shell/extensions.h"

namespace tess::link {

// The VIP end date as the sign-in and purchase replies carry it, read with the 64-bit reader and
// handed to the account.
struct VipEndDateReply {
  std::int64_t endDate = 0;
};
void from_json(const nlohmann::json& j, VipEndDateReply& v) {
  fields::requireObject(j, "vip reply");
  fields::read(j, "endDate", v.endDate);
}
void to_json(nlohmann::json& j, const VipEndDateReply& v) { j = nlohmann::json{{"endDate", v.endDate}}; }

}  // namespace tess::link

namespace {

using namespace tess;

template <class T>
void readReply(std::string_view text) {
  std::string error;
  const std::optional<T> record = link::fields::parse<T>(text, error);
  TESS_FUZZ_CHECK(record.has_value() == error.empty());
  const std::optional<T> again = QuillonExtensions::Deserialize<T>(text);
  TESS_FUZZ_CHECK(again.has_value() == record.has_value());

  int delivered = 0;
  network::WebResult result{200, std::string(text), net::HttpFailure::None, {}, {}};
  network::detail::deliver<T>(
      "https://fuzz.invalid/api", result, std::function<void(T)>([&](T) { ++delivered; }),
      [&](int status, std::string) {
        TESS_FUZZ_CHECK(status == 200);
        --delivered;
      });
  TESS_FUZZ_CHECK(delivered == (record ? 1 : -1));

  if (record) {
    const std::string written = nlohmann::json(*record).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::string rereadError;
    const std::optional<T> reread = link::fields::parse<T>(written, rereadError);
    TESS_FUZZ_CHECK(reread.has_value());
    TESS_FUZZ_CHECK(nlohmann::json(*reread).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) == written);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::installDiscardingLog();
  const std::string_view text = fuzz::asText(data, size);
  readReply<link::TryViewVideoRequestBody>(text);
  readReply<link::TryViewVideoResponseBody>(text);
  readReply<link::VideoViewedResponseBody>(text);
  readReply<link::GetUserPopupsRequestBody>(text);
  readReply<link::UserPopupData>(text);
  readReply<link::BuyIconSetBody>(text);
  readReply<link::BaseRequestError>(text);
  readReply<link::TeamUserInfoData>(text);
  readReply<link::TeamMemberInfo>(text);
  readReply<link::TeamJwtChangeBody>(text);
  readReply<link::BattleData>(text);
  readReply<link::ReportData>(text);
  readReply<link::VipEndDateReply>(text);

  std::string error;
  if (const auto vip = link::fields::parse<link::VipEndDateReply>(text, error)) {
    link::Account account;
    const auto now = link::Account::Clock::time_point(std::chrono::milliseconds(1'800'000'000'000));
    if (account.SetVIPEndDate(vip->endDate, now)) (void)account.GetVipDays();
  }
  return 0;
}
