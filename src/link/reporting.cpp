/*
 * Builds the texts of reportable failures, passes them to the crash reporter and posts entries to
 * the server's error log. The service and the log are tied together in both directions:
 * ReportPlayersInfoStatus hands its entry to the callback set with setRecordLog, and a failed
 * RecordLog post comes back through Send. Send goes to the crash reporter and not to the log, so a
 * failing log does not trigger further posts. The callback has to be set before the status report
 * is asked for, and each class has its own source for the player id.
 */
#include "link/reporting.h"

#include <fmt/format.h>

#include "link/account.h"
#include "link/json_fields.h"
#include "platform/core/log.h"

namespace tess::link {

FacebookLoginException::FacebookLoginException(const std::string& message)
    : ReportableException("Facebook Login failed with error " + message) {}

// The trailing space belongs to the text: "x" gives "Apple Login failed with error x " with a
// space at the end.
AppleLoginException::AppleLoginException(const std::string& message)
    : ReportableException("Apple Login failed with error " + message + " ") {}

// The message is passed twice: formatted into what() and raw into errorMessage. With "timeout" and
// 504, what() is "Recording log failed. Message : timeout StatusCode : 504" and errorMessage stays
// "timeout".
LogRecordFailedException::LogRecordFailedException(const std::string& message, std::int64_t statusCode)
    : StatusException(fmt::format("Recording log failed. Message : {} StatusCode : {}", message, statusCode), message,
                      statusCode) {}

GetGameConfigRequestFailedWithException::GetGameConfigRequestFailedWithException(const std::string& message,
                                                                                 std::int64_t statusCode)
    : StatusException(fmt::format("GetGameConfig request failed with exception . Message : {} Status Code : {}",
                                  message, statusCode),
                      message, statusCode) {}

GetFriendsPasswordFailedWithException::GetFriendsPasswordFailedWithException(const std::string& message,
                                                                             std::int64_t statusCode)
    : StatusException(fmt::format("GetFriendsPassword request failed with exception . Message : {} Status Code : {}",
                                  message, statusCode),
                      message, statusCode) {}

GetTeamMembersFailedWithException::GetTeamMembersFailedWithException(const std::string& message,
                                                                     std::int64_t statusCode)
    : StatusException(fmt::format("GetTeamMembers request failed with exception . Message : {} Status Code : {}",
                                  message, statusCode),
                      message, statusCode) {}

GetTeamUserInfoFailedWithException::GetTeamUserInfoFailedWithException(const std::string& message,
                                                                       std::int64_t statusCode)
    : StatusException(
          fmt::format("GetTeamUser request failed with exception . Message : {} Status Code : {}", message, statusCode),
          message, statusCode) {}

// These texts differ in small ways, such as no space before the full stop here, so one shared
// format string would change what is reported.
BuyChipsRequestFailedException::BuyChipsRequestFailedException(const std::string& message, std::int64_t statusCode)
    : StatusException(
          fmt::format("BuyChips request failed with exception. Message : {} Status Code : {}", message, statusCode),
          message, statusCode) {}

// Carries no status; "bad" with 10 and 3 becomes "bad discount 10 index 3".
PurchaseProductIndexOutOfRangeException::PurchaseProductIndexOutOfRangeException(const std::string& message,
                                                                                 std::int32_t discountValue,
                                                                                 std::int32_t indexValue)
    : ReportableException(fmt::format("{} discount {} index {}", message, discountValue, indexValue)) {}

WebsocketMessageException::WebsocketMessageException(const std::string& errorMessage,
                                                     const std::string& websocketMessage)
    : ReportableException("Websocket message listener got exception. Error Message " + errorMessage +
                          " WebsocketMessage " + websocketMessage) {}

const fields::FieldList<ReportData>& fieldsOf(const ReportData&) {
  using R = ReportData;
  using fields::field;
  // Allocated once and deliberately not freed, so the list stays usable by code that runs while
  // other statics are being destroyed.
  static const fields::FieldList<R>& list = *new fields::FieldList<R>{
      "report", {field<&R::userId>("userId"), field<&R::type>("type"), field<&R::message>("message")}};
  return list;
}

TESS_RECORD_JSON(ReportData)

bool ReportingConfig::isValidAccessKey(std::string_view key) {
  if (key.size() != 32) return false;
  for (char c : key) {
    // Upper-case digits are refused, which isxdigit would let through.
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

// A missing or malformed key rejects the whole block, whereas a missing crashReportUrl just leaves
// that setting empty.
std::optional<ReportingConfig> ReportingConfig::fromJson(const nlohmann::json& json, std::string_view origin) {
  if (!json.is_object()) {
    Log::error("reporting: {}: the reporting settings are not an object", origin);
    return std::nullopt;
  }
  ReportingConfig config;
  auto key = json.find("errorLogKey");
  // The order matters: the iterator may be read only after the end check, and get<std::string>
  // throws on a value that is not a string.
  if (key == json.end() || !key->is_string() || !isValidAccessKey(key->get<std::string>())) {
    // The key itself is not logged: it is a secret of the server.
    Log::error("reporting: {}: \"errorLogKey\" must be 32 lower-case hexadecimal digits", origin);
    return std::nullopt;
  }
  config.errorLogKey = key->get<std::string>();
  if (auto url = json.find("crashReportUrl"); url != json.end()) {
    if (!url->is_string()) {
      Log::error("reporting: {}: \"crashReportUrl\" is not a text", origin);
      return std::nullopt;
    }
    config.crashReportUrl = url->get<std::string>();
    if (!config.crashReportUrl.empty() && config.crashReportUrl.rfind("https://", 0) != 0) {
      Log::error("reporting: {}: \"crashReportUrl\" must be an https address", origin);
      return std::nullopt;
    }
  }
  return config;
}

// Only a reference is kept, so the reporter must outlive the service.
ReportingService::ReportingService(sdk::CrashReporter& reporter) : reporter_(reporter) {}

// Asked anew for each report, so a change of player shows in the next one.
std::int32_t ReportingService::playerId() const { return playerId_ ? playerId_() : Account::current().userId; }

void ReportingService::Send(const std::exception& exception) {
  reporter_.setCustomKey("user", std::to_string(playerId()));
  // The pointer form of the cast gives null instead of throwing for exceptions of other types;
  // those are recorded under the plain name "Exception".
  auto* reportable = dynamic_cast<const ReportableException*>(&exception);
  reporter_.recordException(reportable ? reportable->typeName() : std::string_view("Exception"), exception.what());
}

void ReportingService::SetUserId(std::int32_t userID) { reporter_.setUserId(std::to_string(userID)); }

void ReportingService::ReportPlayersInfoStatus() {
  ReportData data;
  data.userId = playerId();
  data.type = "players_info";
  if (!lastPlayersInfoMessage.empty()) {
    data.message = lastPlayersInfoMessage;
  } else if (!lastWelcomeUserCBMessage.empty()) {
    data.message = lastWelcomeUserCBMessage;
  } else {
    data.message = "no PlayerInfo or WelcomeUserCB recorded";
  }
  // Calling an empty std::function would throw, so without a target the entry is dropped with a
  // warning.
  if (!recordLog_) {
    Log::warning("reporting: no error log to send the players-info status to");
    return;
  }
  recordLog_(data);
}

void ReportingService::setPlayerIdSource(std::function<std::int32_t()> source) { playerId_ = std::move(source); }

void ReportingService::setRecordLog(std::function<void(const ReportData&)> recordLog) {
  recordLog_ = std::move(recordLog);
}

ReportingService& ReportingService::instance() {
  static ReportingService service;
  return service;
}

ErrorLog::ErrorLog(const RequestPaths& paths, std::string accessKey, ReportingService& reporting,
                   network::WebClient& client)
    : paths_(paths), accessKey_(std::move(accessKey)), reporting_(reporting), client_(client) {
  // Checks the member, since the parameter has already been moved from. A bad key is cleared,
  // which makes headers() leave out "Secret"; the requests are still sent.
  if (!ReportingConfig::isValidAccessKey(accessKey_)) {
    Log::error("error log: the access key is not 32 lower-case hexadecimal digits; requests go without it");
    accessKey_.clear();
  }
}

network::Headers ErrorLog::headers() const {
  network::Headers h;
  if (!accessKey_.empty()) h.emplace_back("Secret", accessKey_);
  return h;
}

void ErrorLog::RecordLog(const ReportData& data) {
  std::string url = paths_.url_error_log();
  if (url.empty()) return;  // unknown environment, already logged
  network::FormFields form = fields::writeForm(data);
  // The callback captures the service and not this object, so it does not depend on the ErrorLog
  // still existing when the reply arrives. The ReportingService must still exist.
  ReportingService* reporting = &reporting_;
  network::PostForm(client_, std::move(url), form, headers(), [reporting](network::WebResult result) {
    if (!result.failed()) return;
    reporting->Send(LogRecordFailedException(result.errorText(), result.status));
  });
}

void ErrorLog::post_errorLog(const std::string& error) {
  std::string url = paths_.url_error_log();
  if (url.empty()) return;
  // This source is separate from the one in ReportingService; setting one leaves the other on the
  // account's id.
  std::int32_t id = playerId_ ? playerId_() : Account::current().userId;
  // The empty callback means a failed post is not reported through Send, unlike in RecordLog.
  network::PostForm(client_, std::move(url), {{"userId", std::to_string(id)}, {"error", error}}, headers(), {});
}

}  // namespace tess::link
