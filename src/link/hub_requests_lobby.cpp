// The requests the lobby makes for the rewards (level-up check and badge chain, gifts, wheel), the
// economy (rewarded videos, offers, user popups, fast game), the tournaments and the teams.
#include <algorithm>

#include "link/account.h"
#include "link/hub_requests.h"
#include "link/json_fields.h"
#include "link/server_client.h"
#include "link/settings.h"
#include "platform/core/log.h"

namespace tess::link {
namespace {

using OrderedJson = nlohmann::ordered_json;

// The content type the server expects on these form bodies (they stay form-encoded).
constexpr std::string_view kFormLabelledJson = network::kJsonContentType;

// A try-view body with its keys in the order the server reads them.
std::string tryViewText(const TryViewVideoRequestBody& b) {
  OrderedJson j;
  j["userId"] = b.userId;
  j["platform"] = b.platform;
  j["type"] = b.type;
  j["popup"] = b.popup;
  j["action"] = b.action;
  j["screen"] = b.screen;
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The text of a value as the lenient readers see it: a JSON text without its quotes, else its JSON.
std::string plainText(const nlohmann::json& v) { return v.is_string() ? v.get<std::string>() : v.dump(); }

}  // namespace

// ---- level-up check and badge chain ------------------------------------------------------------

TaskHandle HubRequests::post_getLevelUp() { return startTask(levelUp()); }

Task HubRequests::levelUp() {
  auto pending = started();
  sendForm(paths().url_check_levelup(), {{"userId", playerIdText()}, {"mobile", "true"}}, {}, kFormLabelledJson,
           filler(pending));
  WaitUntil arrived{[pending] { return pending->done; }};
  co_await arrived;
  const network::WebResult& r = pending->result;
  if (r.failed()) co_return;
  Json reply = Json::parse(r.text, nullptr, false);
  const Json* status = reply.is_discarded() ? nullptr : fields::find(reply, "status");
  if (!status) {
    Log::error("level-up check: the reply has no \"status\"; the badge check does not follow");
    co_return;
  }
  const std::string text = plainText(*status);
  bool reached = false;
  if (text == "true" || text == "True") {
    reached = true;
  } else if (text != "false" && text != "False") {
    Log::warning("level-up check: \"status\" {} is not a boolean; taken as false", text);
  }
  if (!reached) {
    co_await badgeRewards();
    co_return;
  }
  if (env_.hub->onCheckLevelUp.subscriberCount() > 0) queue([this, reply] { env_.hub->onCheckLevelUp.raise(reply); });
}

TaskHandle HubRequests::post_getBadgeRewards() { return startTask(badgeRewards()); }

Task HubRequests::badgeRewards() {
  auto pending = started();
  sendJson("POST", paths().url_check_badges_level_up(), Json{{"userId", env_.hub->playerId()}}, sessionHeader(),
           filler(pending));
  WaitUntil arrived{[pending] { return pending->done; }};
  co_await arrived;
  const network::WebResult& r = pending->result;
  if (r.failed() || r.text.empty()) co_return;
  Json claims = Json::parse(r.text, nullptr, false);
  const bool records = claims.is_array() && std::all_of(claims.begin(), claims.end(), [](const Json& e) {
                         return e.is_object();
                       });
  if (!records) {
    Log::error("badge rewards: the reply is not a list of claim records");
    co_return;
  }
  if (claims.empty()) {
    co_await userBadges();
  } else if (claims.size() == 1 && claims[0].value("bage", std::string()) == "bagesLevelUp") {
    onBadgeReInitializeAllowed.raise();
    co_await userBadges();
  } else {
    queue([this, claims] { onBadgeRewards.raise(claims); });
  }
}

TaskHandle HubRequests::post_getUserBadges() { return startTask(userBadges()); }

Task HubRequests::userBadges() {
  auto pending = started();
  sendJson("POST", paths().url_get_user_badges(), Json{{"userId", env_.hub->playerId()}}, sessionHeader(),
           filler(pending));
  WaitUntil arrived{[pending] { return pending->done; }};
  co_await arrived;
  const network::WebResult& r = pending->result;
  if (r.failed() || r.text.empty()) co_return;
  Json badges = Json::parse(r.text, nullptr, false);
  if (badges.is_discarded()) {
    Log::error("user badges: the reply is not JSON");
    co_return;
  }
  queue([this, badges] { onUserBadges.raise(badges); });
}

// ---- gifts and wheel ----------------------------------------------------------------------------

void HubRequests::post_getAllGifts() {
  Settings* s = settings();
  sendForm(paths().url_get_all_gifts(), {{"gameVersion", s ? s->version : std::string()}}, {},
           network::kFormContentType, guarded([this](network::WebResult r) {
             if (r.failed() || r.text.empty()) return;
             queue([this, text = std::move(r.text)] { env_.hub->onGetGifts.raise(text); });
           }));
}

void HubRequests::post_getWheelData() {
  Settings* s = settings();
  sendForm(paths().url_wheel_data(), {{"userId", playerIdText()}, {"platform", s ? s->osType : "android"}}, {},
           network::kFormContentType, guarded([this](network::WebResult r) {
             if (r.failed() || r.text.empty()) return;
             Json data = Json::parse(r.text, nullptr, false);
             if (data.is_discarded() || !data.is_object()) {
               Log::error("wheel data: the reply is not a JSON object");
               return;
             }
             queue([this, data] { env_.hub->onWheelData.raise(data); });
           }));
}

// ---- rewarded videos, offers, popups, fast game ---------------------------------------------------

void HubRequests::post_tryViewVideo(const TryViewVideoRequestBody& body) {
  Settings* s = settings();
  const std::string url = paths().url_video_try() + "/?user_id=" + std::to_string(account().userId) +
                          "&platform=" + (s ? s->osType : std::string("android"));
  web().send("POST", url, {{"Content-Type", std::string(network::kJsonContentType)}}, tryViewText(body),
             guarded([this](network::WebResult r) {
               if (r.failed()) return;
               Json reply = Json::parse(r.text, nullptr, false);
               const Json* status = reply.is_discarded() ? nullptr : fields::find(reply, "status");
               if (!status) return;
               const bool canView = plainText(*status) == "true";
               int time = 0;
               if (!canView) {
                 try {
                   fields::read(reply, "ms", time);
                 } catch (const fields::RecordError&) {
                   time = 0;
                 }
               }
               if (onTryViewVideo.subscriberCount() > 0)
                 queue([this, canView, time] { onTryViewVideo.raise(canView, time, VideoType::Red); });
             }));
}

void HubRequests::post_tryViewVideo_gold(const TryViewVideoRequestBody& body) {
  Settings* s = settings();
  const std::string url = paths().url_video_try_gold() + "/?user_id=" + std::to_string(account().userId) +
                          "&platform=" + (s ? s->osType : std::string("android"));
  web().send("POST", url, {{"Content-Type", std::string(network::kJsonContentType)}}, tryViewText(body),
             guarded([this](network::WebResult r) {
               if (r.failed()) return;
               std::string problem;
               auto reply = fields::parse<TryViewVideoResponseBody>(r.text, problem);
               if (!reply) {
                 Log::error("gold video check: the reply cannot be read: {}", problem);
                 return;
               }
               if (onTryViewVideo.subscriberCount() > 0)
                 queue([this, v = *reply] { onTryViewVideo.raise(v.status, v.ms, VideoType::Gold); });
             }));
}

void HubRequests::post_getOffers(AppState state) {
  Settings* s = settings();
  const int action = static_cast<int>(state);
  network::FormFields form = {{"userId", playerIdText()},
                              {"state", std::to_string(action)},
                              {"platform", s ? s->osType : std::string("android")},
                              {"version", s ? s->version : std::string()},
                              {"extend", "bundle"}};
  sendForm(paths().url_offers(), form, {}, kFormLabelledJson, guarded([this, action](network::WebResult r) {
             if (r.failed()) return;
             Json offers = Json::parse(r.text, nullptr, false);
             if (!offers.is_array()) {
               Log::error("offers: the reply is not a list");
               return;
             }
             env_.hub->onOffers.raise(offers);
             if (!offers.empty()) return;
             Settings* st = settings();
             GetUserPopups(
                 {st ? st->osType : std::string("android"), action, "lobby"},
                 [this](std::string text) {
                   Json popups = Json::parse(text, nullptr, false);
                   if (!popups.is_array()) {
                     Log::error("user popups: the reply is not a list");
                     return;
                   }
                   onUserPopups.raise(popups);
                 },
                 {});
           }));
}

void HubRequests::GetUserPopups(const GetUserPopupsRequestBody& requestBody, std::function<void(std::string)> onSuccess,
                                std::function<void(std::string, int)> onFail) {
  const std::string url = paths().url_get_user_popups() + "?platform=" + requestBody.platform +
                          "&action=" + std::to_string(requestBody.action) + "&screen=" + requestBody.screen;
  get(url, sessionHeader(), guarded([onSuccess = std::move(onSuccess), onFail = std::move(onFail)](network::WebResult r) {
        if (r.failed()) {
          if (onFail) onFail(r.text, r.status);
        } else if (onSuccess) {
          onSuccess(r.text);
        }
      }));
}

void HubRequests::post_getFastGameData() {
  sendForm(paths().url_fast_game_data(), {{"userId", playerIdText()}}, {}, network::kFormContentType,
           guarded([this](network::WebResult r) {
             if (r.failed() || r.text.empty()) return;
             Json data = Json::parse(r.text, nullptr, false);
             if (data.is_discarded()) {
               Log::error("fast game data: the reply is not JSON");
               return;
             }
             onFastGameData.raise(data);
           }));
}

void HubRequests::post_fastGameVideoViewed() {
  sendJson("PUT", paths().url_fast_game_video_viewed(), Json{{"userId", env_.hub->playerId()}}, {},
           guarded([this](network::WebResult r) {
             if (r.failed()) return;
             Json reply = Json::parse(r.text, nullptr, false);
             const Json* status = reply.is_object() ? fields::find(reply, "status") : nullptr;
             if (!status || !status->is_boolean() || !status->get<bool>()) {
               Log::info("fast game: the watched video was not taken ({})", r.text.substr(0, 80));
               return;
             }
             onFastGameVideoViewed.raise();
           }));
}

FastGameData readFastGameData(const nlohmann::json& data) {
  FastGameData out;
  if (!data.is_object()) return out;
  const nlohmann::json* game = fields::find(data, "game");
  const nlohmann::json* video = fields::find(data, "video");
  if (!game || !game->is_object() || !video || !video->is_object()) return out;
  const auto isTrue = [](const nlohmann::json& o, const char* key) {
    const nlohmann::json* v = fields::find(o, key);
    return v && v->is_boolean() && v->get<bool>();
  };
  if (isTrue(*video, "allowed")) {
    out.kind = FastGameData::Kind::VideoNow;
  } else if (isTrue(*game, "allowed")) {
    out.kind = FastGameData::Kind::GameHeld;
  } else if (const nlohmann::json* wait = fields::find(*game, "willBeAvailableIn"); wait) {
    int ms = 0;
    try {
      fields::read(*game, "willBeAvailableIn", ms);
    } catch (const fields::RecordError& e) {
      Log::error("fast game data: \"willBeAvailableIn\" is unreadable ({}); no countdown", e.what());
      return out;
    }
    out.kind = FastGameData::Kind::Countdown;
    out.milliseconds = ms;
  }
  return out;
}

// ---- tournaments ----------------------------------------------------------------------------------

void HubRequests::post_getTournamentList() {
  Settings* s = settings();
  network::FormFields form = {{"gameVersion", s ? s->version : std::string()},
                              {"userId", playerIdText()},
                              {"platform", s ? s->osType : std::string("android")}};
  sendForm(paths().url_tournament_list(), form, {}, kFormLabelledJson, guarded([this](network::WebResult r) {
             FrontEndManager& hub = *env_.hub;
             if (r.failed()) {
               if (r.status == 500 && hub.canRepeatListRequest) {
                 hub.canRepeatListRequest = false;
                 post_getTournamentList();
               }
               return;
             }
             Json list = Json::parse(r.text, nullptr, false);
             if (list.is_discarded()) {
               Log::error("tournament list: the reply is not JSON");
               return;
             }
             if (hub.onTournamentList.subscriberCount() == 0) return;
             hub.canRepeatListRequest = true;
             queue([this, list] { env_.hub->onTournamentList.raise(list); });
           }));
}

void HubRequests::InitializeTournaments() {
  Settings* s = settings();
  const std::string platform = s ? s->osType : std::string("android");
  const std::string version = s ? s->version : std::string();
  const std::int32_t userId = account().userId;
  auto raiseParsed = [this](const Event<Json>& event, const char* what) {
    return [alive = lifetimeToken(), &event, what](int, std::string text) {
      if (alive.expired()) return;
      Json reply = Json::parse(text, nullptr, false);
      if (reply.is_discarded()) {
        Log::error("tournaments: the {} reply is not JSON", what);
        return;
      }
      event.raise(reply);
    };
  };
  OrderedJson list;
  list["platform"] = platform;
  list["userId"] = userId;
  list["gameVersion"] = version;
  tournamentService_.PostText(network::RequestType::TournamentList, list.dump(),
                              raiseParsed(onTournamentModelList, "list"), {});
  OrderedJson user;
  user["userId"] = userId;
  user["gameVersion"] = version;
  tournamentService_.PostText(network::RequestType::TournamentGetUser, user.dump(),
                              raiseParsed(onTournamentModelGetUser, "player"), {});
  tournamentService_.GetText(network::RequestType::TournamentCalculationPoints, {}, false,
                             raiseParsed(onTournamentCalculationPoints, "point table"), {});
}

}  // namespace tess::link
