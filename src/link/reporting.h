#pragma once
// Error reporting: the exceptions sent to the crash reporter with their fixed messages, the one
// entry point to the crash reporter (ReportingService), and the server's error log over HTTPS
// (ErrorLog: the hub's RecordLog and post_errorLog). Main thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "link/network.h"
#include "link/requests.h"
#include "platform/sdk/crash_reporter.h"

namespace tess::link {

// An exception made to be reported; typeName() names it in the report.
class ReportableException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
  virtual std::string_view typeName() const = 0;
};

#define TESS_REPORTABLE_NAME(Name) \
  std::string_view typeName() const override { return #Name; }

class FacebookLoginException : public ReportableException {
 public:
  explicit FacebookLoginException(const std::string& message);
  TESS_REPORTABLE_NAME(FacebookLoginException)
};

class AppleLoginException : public ReportableException {
 public:
  explicit AppleLoginException(const std::string& message);
  TESS_REPORTABLE_NAME(AppleLoginException)
};

// "<what> request failed ..." exceptions that carry the error text and the HTTP status.
class StatusException : public ReportableException {
 public:
  StatusException(std::string text, std::string errorMessage, std::int64_t statusCode)
      : ReportableException(std::move(text)), errorMessage(std::move(errorMessage)), statusCode(statusCode) {}
  std::string errorMessage;
  std::int64_t statusCode;
};

class LogRecordFailedException : public StatusException {
 public:
  LogRecordFailedException(const std::string& message, std::int64_t statusCode);
  TESS_REPORTABLE_NAME(LogRecordFailedException)
};

class GetGameConfigRequestFailedWithException : public StatusException {
 public:
  GetGameConfigRequestFailedWithException(const std::string& message, std::int64_t statusCode);
  TESS_REPORTABLE_NAME(GetGameConfigRequestFailedWithException)
};

class GetFriendsPasswordFailedWithException : public StatusException {
 public:
  GetFriendsPasswordFailedWithException(const std::string& message, std::int64_t statusCode);
  TESS_REPORTABLE_NAME(GetFriendsPasswordFailedWithException)
};

class GetTeamMembersFailedWithException : public StatusException {
 public:
  GetTeamMembersFailedWithException(const std::string& message, std::int64_t statusCode);
  TESS_REPORTABLE_NAME(GetTeamMembersFailedWithException)
};

class GetTeamUserInfoFailedWithException : public StatusException {
 public:
  GetTeamUserInfoFailedWithException(const std::string& message, std::int64_t statusCode);
  TESS_REPORTABLE_NAME(GetTeamUserInfoFailedWithException)
};

class BuyChipsRequestFailedException : public StatusException {
 public:
  BuyChipsRequestFailedException(const std::string& message, std::int64_t statusCode);
  TESS_REPORTABLE_NAME(BuyChipsRequestFailedException)
};

class PurchaseProductIndexOutOfRangeException : public ReportableException {
 public:
  PurchaseProductIndexOutOfRangeException(const std::string& message, std::int32_t discountValue,
                                          std::int32_t indexValue);
  TESS_REPORTABLE_NAME(PurchaseProductIndexOutOfRangeException)
};

class WebsocketMessageException : public ReportableException {
 public:
  WebsocketMessageException(const std::string& errorMessage, const std::string& websocketMessage);
  TESS_REPORTABLE_NAME(WebsocketMessageException)
};

}  // namespace tess::link

namespace tess::network::exceptions {

// Turns an error callback into an exception for the crash reporter.
class RequestFailedException : public link::ReportableException {
 public:
  RequestFailedException(int statusCode, std::string response, const std::string& message)
      : ReportableException(message), statusCode(statusCode), response(std::move(response)) {}
  TESS_REPORTABLE_NAME(RequestFailedException)
  int statusCode;
  std::string response;
};

}  // namespace tess::network::exceptions

#undef TESS_REPORTABLE_NAME

namespace tess::link {

// One entry of the server's error log.
struct ReportData {
  std::int32_t userId = 0;
  std::string type;
  std::string message;
};

namespace fields {
template <class Record>
class FieldList;
}
// Written as JSON and as the error log's form, in this order.
const fields::FieldList<ReportData>& fieldsOf(const ReportData&);
void from_json(const nlohmann::json& j, ReportData& v);
void to_json(nlohmann::json& j, const ReportData& v);

// Settings of reporting, from the "reporting" block of assets/config/servers.json.
struct ReportingConfig {
  // The "Secret" header of the error-log requests: 32 lower-case hexadecimal digits.
  std::string errorLogKey;
  // Where the crash reporter posts its reports; empty: only the local file.
  std::string crashReportUrl;

  static bool isValidAccessKey(std::string_view key);
  // On a fault logs it and returns nothing.
  static std::optional<ReportingConfig> fromJson(const nlohmann::json& json, std::string_view origin);
};

class ReportingService {
 public:
  explicit ReportingService(sdk::CrashReporter& reporter = sdk::CrashReporter::shared());

  // Sets the custom key "user" to the player id, then records `exception` as a non-fatal report.
  void Send(const std::exception& exception);
  void SetUserId(std::int32_t userID);

  void SetLastPlayersInfoMessage(std::string message) { lastPlayersInfoMessage = std::move(message); }
  void SetLastWelcomeUserCBMessage(std::string message) { lastWelcomeUserCBMessage = std::move(message); }
  // Sends a "players_info" entry to the error log with the last players-info text, else the last
  // welcome text, else "no PlayerInfo or WelcomeUserCB recorded".
  void ReportPlayersInfoStatus();

  // The player id that reports carry (the table's); by default the account's user id.
  void setPlayerIdSource(std::function<std::int32_t()> source);
  // Where ReportPlayersInfoStatus sends its entry (the hub's RecordLog).
  void setRecordLog(std::function<void(const ReportData&)> recordLog);

  std::string lastPlayersInfoMessage;
  std::string lastWelcomeUserCBMessage;

  static ReportingService& instance();

 private:
  std::int32_t playerId() const;

  sdk::CrashReporter& reporter_;
  std::function<std::int32_t()> playerId_;
  std::function<void(const ReportData&)> recordLog_;
};

// The server's error log: both requests post a form to the error-log path with the access key in
// the header "Secret".
class ErrorLog {
 public:
  ErrorLog(const RequestPaths& paths, std::string accessKey, ReportingService& reporting,
           network::WebClient& client = network::WebClient::shared());

  // Posts "userId", "type", "message". An HTTP or network error sends one
  // LogRecordFailedException(error text, status) to the crash reporter; nothing is retried.
  void RecordLog(const ReportData& data);
  // Posts "userId" (the player's id) and "error"; the reply is not read.
  void post_errorLog(const std::string& error);

  // The hub's player id; by default the account's user id.
  void setPlayerIdSource(std::function<std::int32_t()> source) { playerId_ = std::move(source); }

 private:
  network::Headers headers() const;

  const RequestPaths& paths_;
  std::string accessKey_;
  ReportingService& reporting_;
  network::WebClient& client_;
  std::function<std::int32_t()> playerId_;
};

}  // namespace tess::link
