// The real-card gift form's two requests. The delivery details are personal: they travel to the
// server and to the form, and never into a log line.

#include "link/hub_requests.h"
#include "link/server_client.h"
#include "platform/core/log.h"

namespace tess::link {
namespace {

// Decides which fields readRealCardDetails returns. A key added here appears in its map; other
// keys in the reply are ignored.
constexpr const char* kDetailKeys[] = {"fullName", "email", "country", "city", "address", "zipCode", "phone"};

}  // namespace

// Returns nothing for an empty text, a reply that is not an object, or a "status" of false.
// Otherwise the map holds an entry for every key in kDetailKeys, so the form need not test for
// missing ones.
std::optional<std::map<std::string, std::string>> readRealCardDetails(std::string_view text) {
  if (text.empty()) return std::nullopt;
  const nlohmann::json reply = nlohmann::json::parse(text, nullptr, false);
  if (!reply.is_object()) {
    Log::error("real card: the saved details are not a JSON object");
    return std::nullopt;
  }
  // Only a boolean false stops the read; a missing "status" or one of another type lets it go on.
  if (const auto status = reply.find("status"); status != reply.end() && status->is_boolean() && !status->get<bool>())
    return std::nullopt;
  std::map<std::string, std::string> details;
  for (const char* key : kDetailKeys) {
    const auto v = reply.find(key);
    // A value that is not text becomes empty: a "zipCode" sent as the number 1234 gives "", while
    // "1234" is kept.
    details[key] = v != reply.end() && v->is_string() ? v->get<std::string>() : std::string();
  }
  return details;
}

// Three results: nothing for an empty reply, true for a boolean "status" of true, and false for
// everything else.
std::optional<bool> readRealCardStatus(std::string_view text) {
  if (text.empty()) return std::nullopt;
  const nlohmann::json reply = nlohmann::json::parse(text, nullptr, false);
  if (!reply.is_object()) {
    Log::error("real card: the submission's reply is not a JSON object; taken as a failure");
    return false;
  }
  const auto status = reply.find("status");
  return status != reply.end() && status->is_boolean() && status->get<bool>();
}

void HubRequests::post_getRealCardForm(std::function<void(std::map<std::string, std::string>)> fill) {
  nlohmann::ordered_json body;
  body["userId"] = env_.hub->playerId();
  network::Headers headers = sessionHeader();
  headers.emplace_back("Content-Type", std::string(network::kJsonContentType));
  // Both card requests use sendPrivate, not the send of the video checks, and log no more than the
  // status on failure. Keep it so when changing them, since body and reply hold personal details.
  web().sendPrivate("POST", paths().url_get_user_details(), std::move(headers), body.dump(),
                    guarded([this, fill = std::move(fill)](network::WebResult r) {
                      if (r.failed()) {
                        Log::warning("real card: the saved details did not come (status {})", r.status);
                        return;
                      }
                      auto details = readRealCardDetails(r.text);
                      if (!details || !fill) return;
                      queue([fill, details = std::move(*details)] { fill(details); });
                    }));
}

void HubRequests::post_realCardForm(const std::vector<std::pair<std::string, std::string>>& fields,
                                    std::function<void(bool)> answered) {
  nlohmann::ordered_json body;
  body["userId"] = env_.hub->playerId();
  // A key that occurs twice keeps its first place and takes the last value.
  for (const auto& [key, value] : fields) body[key] = value;
  network::Headers headers = sessionHeader();
  headers.emplace_back("Content-Type", std::string(network::kJsonContentType));
  web().sendPrivate("POST", paths().url_give_gift_cards(), std::move(headers),
                    body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                    guarded([this, answered = std::move(answered)](network::WebResult r) {
                      // answered is not called after a failed request or an empty reply, so the
                      // caller must not rely on it to end a wait.
                      if (r.failed()) {
                        Log::warning("real card: the form was not answered (status {})", r.status);
                        return;
                      }
                      const std::optional<bool> status = readRealCardStatus(r.text);
                      if (!status || !answered) return;
                      queue([answered, ok = *status] { answered(ok); });
                    }));
}

}  // namespace tess::link
