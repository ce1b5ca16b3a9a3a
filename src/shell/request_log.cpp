/*
 * Turns the request framework's send, success and failure reports into log lines when the stored
 * switch allows it. The adapter class forwards each virtual call to a static function, and each of
 * those reads the switch again, so a change counts from the next report. The preferences pointer
 * is shared by the whole process and has to be set before the switch can be kept.
 */
#include "shell/request_log.h"

#include <fmt/format.h>

#include "platform/core/log.h"
#include "platform/core/thread_check.h"
#include "platform/storage/preferences.h"

namespace tess::shell {
namespace {

// Borrowed, not owned: whoever sets it must set null again before the preferences are destroyed.
Preferences* g_preferences = nullptr;

class LumbermillRequestLog : public network::RequestLog {
 public:
  void LogRequestSend(const std::string& api) override { Lumbermill::LogRequestSend(api); }
  void LogRequestSuccess(const std::string& api, const std::string& response) override {
    Lumbermill::LogRequestSuccess(api, response);
  }
  void LogRequestFail(const std::string& api, int statusCode, const std::string& errorMessage) override {
    Lumbermill::LogRequestFail(api, statusCode, errorMessage);
  }
};

}  // namespace

void Lumbermill::UsePreferences(Preferences* preferences) { g_preferences = preferences; }

bool Lumbermill::Enabled() {
  TESS_ASSERT_MAIN_THREAD("the request log");
  // The pointer is tested before it is used, and the default of 0 makes a missing key read as off.
  return g_preferences && g_preferences->getInt(PrefsLogsEnabledKey, 0) == 1;
}

void Lumbermill::SetEnabled(bool enabled) {
  TESS_ASSERT_MAIN_THREAD("the request log");
  if (!g_preferences) {
    Log::warning("request log: no preferences to keep the switch in");
    return;
  }
  g_preferences->setInt(PrefsLogsEnabledKey, enabled ? 1 : 0);
  // Saved at once, after the value is set, so the save includes it.
  g_preferences->save();
}

void Lumbermill::LogRequestSend(const std::string& api) {
  if (!Enabled()) return;
  Log::info("<color=blue> Request sent : </color> {}", api);
}

void Lumbermill::LogRequestSuccess(const std::string& api, const std::string& response) {
  if (!Enabled()) return;
  Log::info("<color=green> Request success :  </color> {} \n Response : {}", api, response);
}

void Lumbermill::LogRequestFail(const std::string& api, int statusCode, const std::string& errorMessage) {
  // The switch is read before the line is written, so neither address nor error text is passed on
  // while it is off.
  if (!Enabled()) return;
  Log::warning("<color=red> Request failed :  </color> {0} \n Status code : {1} Message {2}", api, statusCode,
               errorMessage);
}

std::shared_ptr<network::RequestLog> Lumbermill::RequestLog() { return std::make_shared<LumbermillRequestLog>(); }

}  // namespace tess::shell
