#pragma once
// Lumbermill, the client's request log: the request framework reports every HTTPS request's
// sending, success and failure to it, and it writes them to the log with rich-text colour tags while
// the device preference "Lumbermill/LogsEnabled" holds 1 (off when missing). Failure lines follow
// the same switch, so a client with the switch off writes no address and no reply text at all; the
// lines it does write go through the log's redactor like every other line, which masks tokens in an
// address and secret members in a reply. Main thread only.

#include <memory>
#include <string>
#include <string_view>

#include "link/network.h"

namespace tess {
class Preferences;
}

namespace tess::shell {

class Lumbermill {
 public:
  static constexpr std::string_view PrefsLogsEnabledKey = "Lumbermill/LogsEnabled";

  // Where the switch is read and written; null (the default) reads as off and keeps nothing.
  static void UsePreferences(Preferences* preferences);

  static bool Enabled();
  static void SetEnabled(bool enabled);

  static void LogRequestSend(const std::string& api);
  static void LogRequestSuccess(const std::string& api, const std::string& response);
  static void LogRequestFail(const std::string& api, int statusCode, const std::string& errorMessage);

  // The request framework's log that reports here.
  static std::shared_ptr<network::RequestLog> RequestLog();
};

}  // namespace tess::shell
