// The hub's requests about the player's account and the players at the table: reporting a player.
#include "link/hub_requests.h"
#include "link/reporting.h"
#include "link/server_client.h"
#include "link/settings.h"
#include "platform/core/log.h"

namespace tess::link {
namespace {

// Whether a completed request's reply says the server did what was asked.
bool accepted(const network::WebResult& r) {
  // An empty body counts as a refusal here, unlike in vipRequestAccepted, where it accepts.
  if (r.failed() || r.text.empty()) return false;
  // With exceptions switched off, text that is not JSON parses to a discarded value instead of
  // throwing inside the completion.
  const nlohmann::json reply = nlohmann::json::parse(r.text, nullptr, false);
  // Valid JSON that is not an object, such as 12 or [], counts as accepted; unparsable text, such
  // as an HTML page, does not.
  if (!reply.is_object()) return !reply.is_discarded();
  // The key alone refuses, whatever its value: {"error": null} is a refusal too.
  if (reply.contains("error")) return false;
  auto success = reply.find("success");
  // Only a boolean false refuses: {} and {"success": 0} both pass.
  return success == reply.end() || !success->is_boolean() || success->get<bool>();
}

}  // namespace

void HubRequests::ReportUser(int playerId, int reportUserId, bool teammate, const std::string& roomId,
                             std::function<void(bool)> done) {
  Settings* s = settings();
  const network::FormFields form = {{"userId", std::to_string(playerId)},
                                    {"reportUserId", std::to_string(reportUserId)},
                                    {"platform", Settings::platformName(s)},
                                    {"roomId", roomId},
                                    {"teammate", teammate ? "1" : "0"}};
  sendForm(paths().url_report_user(), form, sessionHeader(), network::kFormContentType,
           guarded([done = std::move(done), reportUserId](network::WebResult r) {
             const bool ok = accepted(r);
             if (!ok) Log::warning("report: the server did not accept the report of player {}", reportUserId);
             if (done) done(ok);
           }));
}

void HubRequests::GetFriendsGamePassword(std::function<void(std::string)> onSuccess,
                                         std::function<void(std::string, int)> onFail) {
  // Unlike the other two requests here, this one carries no session header; the form's user id is
  // all that identifies the player.
  sendForm(paths().url_get_friends_game_password(), {{"userId", playerIdText()}}, {}, network::kFormContentType,
           guarded([this, onSuccess = std::move(onSuccess), onFail = std::move(onFail)](network::WebResult r) {
             // An empty reply takes the failure path with its own status, so onFail can receive
             // ("empty reply", 200); the code alone does not tell success from failure.
             if (r.failed() || r.text.empty()) {
               const std::string error = r.failed() ? r.errorText() : std::string("empty reply");
               report(GetFriendsPasswordFailedWithException(error, r.status));
               if (onFail) onFail(error, r.status);
               return;
             }
             // The text is handed over unparsed, so judging its content is left to the caller.
             if (onSuccess) onSuccess(r.text);
           }));
}

void HubRequests::PostRegistrationStandard(const std::optional<std::string>& phone,
                                           const std::optional<std::string>& email, const std::string& password,
                                           std::function<void(bool)> done) {
  const std::string base = paths().route();
  // Here `done` runs before this call returns, whereas after a send it runs from the completion;
  // callers must cope with both.
  if (base.empty()) {
    Log::error("registration: the server environment has no address");
    if (done) done(false);
    return;
  }
  // The ordered type keeps insertion order; plain nlohmann::json would sort the keys to email,
  // password, phone.
  nlohmann::ordered_json body;
  body["phone"] = phone ? nlohmann::ordered_json(*phone) : nlohmann::ordered_json(nullptr);
  body["email"] = email ? nlohmann::ordered_json(*email) : nlohmann::ordered_json(nullptr);
  body["password"] = password;
  network::Headers headers = sessionHeader();
  headers.emplace_back("Content-Type", std::string(network::kJsonContentType));
  web().send("POST", base + "/api/auth/standard", std::move(headers),
             body.dump(-1, ' ', true, nlohmann::json::error_handler_t::replace),
             guarded([done = std::move(done)](network::WebResult r) {
               const bool ok = accepted(r);
               if (!ok) Log::warning("registration: the server did not accept the registration");
               if (done) done(ok);
             }));
}

}  // namespace tess::link
