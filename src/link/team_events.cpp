/*
 * Connects the hub's incoming team events to its main-thread callback lists. Each handler turns
 * its payload into a record or a text and posts a task, and the task raises the matching list when
 * the dispatcher runs it. Records are read through JSON text, and one that cannot be read ends
 * there with a log line. The dispatcher and the token store are held by address, so both must
 * outlive the handlers and the posted tasks.
 */
#include "link/team_events.h"

#include "link/json_fields.h"
#include "platform/core/log.h"

namespace tess::link {

namespace {

// The payload as the JSON the records read.
nlohmann::json plainJson(const PayloadMap& payload) {
  // Bytes that are not valid UTF-8 become U+FFFD here; under the default error handler dump would
  // throw.
  return nlohmann::json::parse(toJson(payload).dump(-1, ' ', false, Json::error_handler_t::replace));
}

// Reads the payload into a record through its JSON text, as the records are read everywhere.
template <class T>
std::optional<T> readPayload(const PayloadMap& payload, const char* what) {
  try {
    T record{};
    from_json(plainJson(payload), record);
    return record;
  } catch (const std::exception& e) {
    Log::error("teams: the {} event cannot be read: {}", what, e.what());
    return std::nullopt;
  }
}

}  // namespace

void installTeamEvents(FrontEndManager& hub, Dispatcher& dispatcher, SessionTokens& tokens) {
  // The hub stores the handlers, so a strong pointer in them would keep it alive for good. It must
  // already be owned by a shared_ptr, or this pointer is empty.
  std::weak_ptr<FrontEndManager> weak = hub.weak_from_this();
  SessionTokens* tokenStore = &tokens;

  hub.setHandler(EventType::JWT_CHANGED, [weak, &dispatcher, tokenStore](const PayloadMap& payload) {
    dispatcher.postTo(weak, [payload, tokenStore](FrontEndManager& h) {
      TeamJwtChangeBody change;
      nlohmann::json json;
      try {
        json = plainJson(payload);
        from_json(json, change);
      } catch (const std::exception& e) {
        Log::error("teams: the team token event cannot be read: {}", e.what());
        return;
      }
      // The JSON is asked rather than the record, so that a null or absent jwt cannot overwrite
      // the stored token with the field's default.
      const nlohmann::json* jwt = fields::find(json, "jwt");
      if (jwt && jwt->is_string()) {
        tokenStore->TeamJwt = change.jwt;
      } else {
        Log::warning("teams: a team token event of type {} without a token; the token stays", change.type);
      }
      h.OnTeamJwtChange.raise(change);
    });
  });

  hub.setHandler(EventType::TEAM_NOTIFICATION, [weak, &dispatcher](const PayloadMap& payload) {
    std::string text = toJson(payload).dump(-1, ' ', false, Json::error_handler_t::replace);
    dispatcher.postTo(weak, [text = std::move(text)](FrontEndManager& h) { h.OnTeamNotification.raise(text); });
  });

  hub.setHandler(EventType::TEAM_CHAT, [weak, &dispatcher](const PayloadMap& payload) {
    auto entry = readPayload<ChatMessageReceive>(payload, "team chat");
    if (!entry) return;
    dispatcher.postTo(weak, [entry = std::move(*entry)](FrontEndManager& h) { h.OnChatMessage.raise(entry); });
  });

  hub.setHandler(EventType::BATTLE_UPDATE, [weak, &dispatcher](const PayloadMap& payload) {
    auto update = readPayload<BattleUpdates>(payload, "battle update");
    if (!update) return;
    dispatcher.postTo(weak, [update = *update](FrontEndManager& h) { h.OnBattleUpdates.raise(update); });
  });
}

}  // namespace tess::link
