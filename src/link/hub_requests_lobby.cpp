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

// A record's JSON body, its keys in the order of its field list (the order the server reads them).
template <class Record>
std::string bodyText(const Record& record) {
  // Bytes that are not valid UTF-8 are replaced in the output. By default dump throws on them, and
  // the request would then never be sent.
  return fields::write(record).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The text of a value as the lenient readers see it: a JSON text without its quotes, else its JSON.
std::string plainText(const nlohmann::json& v) { return v.is_string() ? v.get<std::string>() : v.dump(); }

}  // namespace

// ---- level-up check and badge chain ------------------------------------------------------------

TaskHandle HubRequests::post_getLevelUp() {
  // chainRunning_ is set before the task starts and endChain clears it. Calls made meanwhile set
  // only a flag, so three calls during one chain lead to a single further check. Those callers get
  // an empty handle, not the handle of the running task.
  if (chainRunning_) {
    Log::info("level-up check: a check chain runs; this one follows it");
    chainWaiting_ = true;
    return {};
  }
  chainRunning_ = true;
  return startTask(levelUp());
}

// Both flags must be cleared before post_getLevelUp is called. With chainRunning_ still set, that
// call would only mark itself as waiting again and no request would go out. A path that gives up
// on the chain has to come through here, or later checks stay parked.
void HubRequests::endChain() {
  chainRunning_ = false;
  if (!chainWaiting_) return;
  chainWaiting_ = false;
  post_getLevelUp();
}

// First step of the chain. It sends the form, sleeps until the filler marks the pending record
// done, then branches on "status": true hands the reply to the lobby, false goes on to
// badgeRewards in the same task. A failed or unreadable reply ends the chain.
Task HubRequests::levelUp() {
  auto pending = started();
  sendForm(paths().url_check_levelup(), {{"userId", playerIdText()}, {"mobile", "true"}}, sessionHeader(),
           kFormLabelledJson, filler(pending));
  // The condition holds its own copy of pending, and so does this coroutine's frame. The reference
  // to the result taken after the wait therefore stays valid up to the end of the coroutine.
  WaitUntil arrived{[pending] { return pending->done; }};
  co_await arrived;
  const network::WebResult& r = pending->result;
  if (r.failed()) {
    endChain();
    co_return;
  }
  // With exceptions turned off, parse returns a discarded value for bad text. It has to be tested
  // before a key is looked up, so bad JSON and a missing "status" end in the same branch.
  Json reply = Json::parse(r.text, nullptr, false);
  const Json* status = reply.is_discarded() ? nullptr : fields::find(reply, "status");
  if (!status) {
    Log::error("level-up check: the reply has no \"status\"; the badge check does not follow");
    endChain();
    co_return;
  }
  // Going through text lets the boolean true and the strings "true" and "True" count alike. A
  // number such as 1 becomes "1", which matches neither form, so it is logged and taken as false.
  const std::string text = plainText(*status);
  bool reached = false;
  if (text == "true" || text == "True") {
    reached = true;
  } else if (text != "false" && text != "False") {
    Log::warning("level-up check: \"status\" {} is not a boolean; taken as false", text);
  }
  if (!reached) {
    // No endChain here, because badgeRewards takes over the duty of closing the chain. Calling it
    // here as well could start the waiting check twice.
    co_await badgeRewards();
    co_return;
  }
  // A level reached before the lobby listens waits for it (TakePendingLevelUp), rather than being lost.
  queue([this, reply] {
    // Listeners are counted inside the queued call, not when the reply arrives, so one that
    // subscribes in between still gets the event. This branch does not call endChain:
    // chainRunning_ is still set when the task finishes, and the badge requests are what can lead
    // to endChain afterwards.
    if (env_.hub->onCheckLevelUp.subscriberCount() > 0) {
      env_.hub->onCheckLevelUp.raise(reply);
    } else {
      Log::info("level-up: reached before the lobby listens; kept for it");
      // There is room for one reply only; a later one replaces it.
      pendingLevelUp_ = reply;
    }
  });
}

// Hands the kept reply out once. Moving from an optional leaves it engaged, so the reset is what
// makes a second call return nothing.
std::optional<HubRequests::Json> HubRequests::TakePendingLevelUp() {
  std::optional<Json> out = std::move(pendingLevelUp_);
  pendingLevelUp_.reset();
  return out;
}

// Runs the badge step on its own. It neither looks at chainRunning_ nor sets it, yet the step may
// still call endChain and so release a waiting level-up check.
TaskHandle HubRequests::post_getBadgeRewards() { return startTask(badgeRewards()); }

// Second step of the chain, with three outcomes. An empty list goes on to userBadges. A single
// "bagesLevelUp" record first announces the change and then goes on to userBadges. Any other list
// is handed to the onBadgeRewards listeners, and the task stops there.
Task HubRequests::badgeRewards() {
  auto pending = started();
  sendJson("POST", paths().url_check_badges_level_up(), Json{{"userId", env_.hub->playerId()}}, sessionHeader(),
           filler(pending));
  WaitUntil arrived{[pending] { return pending->done; }};
  co_await arrived;
  const network::WebResult& r = pending->result;
  if (r.failed() || r.text.empty()) {
    endChain();
    co_return;
  }
  Json claims = Json::parse(r.text, nullptr, false);
  // all_of is true for an empty list, so [] passes and is handled below as "nothing to claim". The
  // elements must be objects because value() throws on anything else. Discarded JSON is not an
  // array and fails here too.
  const bool records = claims.is_array() && std::all_of(claims.begin(), claims.end(), [](const Json& e) {
                         return e.is_object();
                       });
  if (!records) {
    Log::error("badge rewards: the reply is not a list of claim records");
    endChain();
    co_return;
  }
  if (claims.empty()) {
    co_await userBadges();
  } else if (claims.size() == 1 && claims[0].value("bage", std::string()) == "bagesLevelUp") {
    // Raised before userBadges is awaited, so listeners hear that a rebuild is allowed before the
    // fresh badges are requested.
    onBadgeReInitializeAllowed.raise();
    // The new overall level is the answer's too (it would otherwise wait for the next sign-in).
    if (const Json* level = fields::find(claims[0], "level"); level && level->is_number_integer()) {
      // The value is read as 64 bits and checked against 0 to 1000 before it is narrowed to int,
      // so a huge number cannot wrap into a plausible level. 12 is raised; -1 and 1001 are
      // ignored, and the badges are requested all the same.
      const auto value = level->get<std::int64_t>();
      if (value >= 0 && value <= 1000) queue([this, value] { onBadgesLevel.raise(static_cast<int>(value)); });
    }
    co_await userBadges();
  } else {
    // Reached with several claims, or with one of another kind. Neither userBadges nor endChain is
    // called on this path, so the chain flag keeps its value.
    queue([this, claims] { onBadgeRewards.raise(claims); });
  }
}

TaskHandle HubRequests::post_getUserBadges() { return startTask(userBadges()); }

// Last step of the chain, also started alone by post_getUserBadges. endChain comes before the
// reply is examined, so a failed or unreadable answer cannot hold back a waiting check. Run alone,
// it clears the chain flag just the same.
Task HubRequests::userBadges() {
  auto pending = started();
  sendJson("POST", paths().url_get_user_badges(), Json{{"userId", env_.hub->playerId()}}, sessionHeader(),
           filler(pending));
  WaitUntil arrived{[pending] { return pending->done; }};
  co_await arrived;
  const network::WebResult& r = pending->result;
  // The chain ends here, whatever the answer.
  endChain();
  if (r.failed() || r.text.empty()) co_return;
  Json badges = Json::parse(r.text, nullptr, false);
  // Only text that does not parse is turned away. Any valid JSON, whatever its shape, reaches the
  // listeners.
  if (badges.is_discarded()) {
    Log::error("user badges: the reply is not JSON");
    co_return;
  }
  queue([this, badges] { onUserBadges.raise(badges); });
}

// ---- gifts and wheel ----------------------------------------------------------------------------

void HubRequests::post_getAllGifts() {
  // settings() may return null, in which case the version goes out as an empty string. The other
  // requests here that send a version do the same.
  Settings* s = settings();
  sendForm(paths().url_get_all_gifts(), {{"gameVersion", s ? s->version : std::string()}}, {},
           network::kFormContentType, guarded([this](network::WebResult r) {
             if (r.failed() || r.text.empty()) return;
             // Listeners get the reply as raw text, not parsed. The text is moved into the queued
             // call because r ends with this handler.
             queue([this, text = std::move(r.text)] { env_.hub->onGetGifts.raise(text); });
           }));
}

void HubRequests::post_getWheelData() {
  Settings* s = settings();
  sendForm(paths().url_wheel_data(), {{"userId", playerIdText()}, {"platform", Settings::platformName(s)}},
           sessionHeader(), network::kFormContentType, guarded([this](network::WebResult r) {
             if (r.failed() || r.text.empty()) return;
             Json data = Json::parse(r.text, nullptr, false);
             // Stricter than the badge reply: a valid JSON list or number is refused too, so
             // onWheelData listeners can count on an object.
             if (data.is_discarded() || !data.is_object()) {
               Log::error("wheel data: the reply is not a JSON object");
               return;
             }
             queue([this, data] { env_.hub->onWheelData.raise(data); });
           }));
}

// Reports a finished roll once, with no repeat on failure. The done callback learns whether the
// server took the report, which depends on the status alone and not on what the reply says.
void HubRequests::post_sendWheelRolled(std::function<void(bool delivered)> done) {
  Settings* s = settings();
  const std::string url = paths().url_wheel_rolled() + "/?userId=" + std::to_string(account().userId) +
                          "&platform=" + Settings::platformName(s);
  sendForm(url, {{"userId", playerIdText()}}, sessionHeader(), network::kFormContentType,
           guarded([this, done = std::move(done)](network::WebResult r) {
             // Delivery needs both a transfer that did not fail and a 2xx status: 200 and 204
             // count, 302 does not.
             const bool delivered = !r.failed() && r.status >= 200 && r.status < 300;
             if (!delivered) Log::error("wheel: the roll report failed ({}); it is not sent again", r.errorText());
             if (delivered) {
               Json reply = Json::parse(r.text, nullptr, false);
               // An empty or unreadable body only means that onWheelRolled is not raised; done
               // still gets true. A discarded parse is not an object, so this one test covers it.
               if (reply.is_object() && env_.hub->onWheelRolled.subscriberCount() > 0)
                 queue([this, reply] { env_.hub->onWheelRolled.raise(reply); });
             }
             if (done) queue([done, delivered] { done(delivered); });
           }));
}

// ---- rewarded videos, offers, popups, fast game ---------------------------------------------------

// The address of a video request: the path, the doubled slash, then the account and the platform.
std::string HubRequests::videoAddress(const std::string& path, const char* userKey) const {
  // For account 42 and key "user_id" the result is the path followed by /?user_id=42&platform= and
  // the platform name. The key is a parameter because the requests differ: the two checks and the
  // gold credit use "user_id", the red credit uses "userId".
  Settings* s = settings();
  return path + "/?" + userKey + "=" + std::to_string(account().userId) +
         "&platform=" + Settings::platformName(s);
}

// Makes the same request as post_tryViewVideo, but hands the raw reply to the caller's own
// callbacks instead of raising onTryViewVideo. They run straight from the reply handler, not
// through the queue, and either one may be empty. The failure callback takes the status first,
// then the text.
void HubRequests::PostTryViewVideo(const TryViewVideoRequestBody& body, std::function<void(std::string)> onSuccess,
                                   std::function<void(int, std::string)> onFail) {
  web().send("POST", videoAddress(paths().url_video_try(), "user_id"),
             {{"Content-Type", std::string(network::kJsonContentType)}}, bodyText(body),
             guarded([onSuccess = std::move(onSuccess), onFail = std::move(onFail)](network::WebResult r) {
               if (r.failed()) {
                 if (onFail) onFail(r.status, r.text);
               } else if (onSuccess) {
                 onSuccess(r.text);
               }
             }));
}

// The crediting requests name the player by id; the session token goes with them so that the
// server credits only the signed-in player.
void HubRequests::post_videoViewed() {
  sendForm(videoAddress(paths().url_video_viewed(), "userId"), {{"userId", playerIdText()}}, sessionHeader(),
           network::kFormContentType, guarded([this](network::WebResult r) {
             if (r.failed() || r.text.empty()) return;
             Json reply = Json::parse(r.text, nullptr, false);
             // Zero stands for "nothing to credit". A missing, unreadable or zero "red" all end at
             // the same check below, and no event is raised.
             int red = 0;
             if (reply.is_object() && fields::find(reply, "red")) {
               try {
                 fields::read(reply, "red", red);
               } catch (const fields::RecordError& e) {
                 Log::error("red video credit: \"red\" is unreadable ({})", e.what());
                 // Set back to zero so that the check below stops here, whatever the failed read
                 // left behind.
                 red = 0;
               }
             } else {
               Log::warning("red video credit: the reply has no \"red\" ({})", r.text.substr(0, 80));
             }
             if (red == 0) return;
             // The event has one place for each currency, red first and gold second. This request
             // fills the first with the second at 0; post_videoViewed_gold does the reverse.
             if (env_.hub->onVideoViewed.subscriberCount() > 0) queue([this, red] { env_.hub->onVideoViewed.raise(red, 0); });
           }));
}

void HubRequests::post_videoViewed_gold() {
  sendJson("POST", videoAddress(paths().url_video_viewed_gold(), "user_id"), Json{{"userId", playerIdText()}},
           sessionHeader(), guarded([this](network::WebResult r) {
             if (r.failed()) return;
             std::string problem;
             // The reply is read as a typed record, so one parse covers both bad JSON and bad
             // fields. Unlike the red credit, there is no test for zero: a gold of 0 is raised
             // too.
             auto reply = fields::parse<VideoViewedResponseBody>(r.text, problem);
             if (!reply) {
               Log::error("gold video credit: the reply cannot be read: {}", problem);
               return;
             }
             if (env_.hub->onVideoViewed.subscriberCount() > 0)
               queue([this, gold = reply->gold] { env_.hub->onVideoViewed.raise(0, gold); });
           }));
}

// Asks whether a red video may be watched now. The answer goes out through onTryViewVideo, which
// the gold check shares; the VideoType argument tells the two apart.
void HubRequests::post_tryViewVideo(const TryViewVideoRequestBody& body) {
  web().send("POST", videoAddress(paths().url_video_try(), "user_id"),
             {{"Content-Type", std::string(network::kJsonContentType)}}, bodyText(body),
             guarded([this](network::WebResult r) {
               if (r.failed()) return;
               Json reply = Json::parse(r.text, nullptr, false);
               const Json* status = reply.is_discarded() ? nullptr : fields::find(reply, "status");
               if (!status) return;
               // Accepts the boolean true and the text "true", but not "True", which the level-up
               // check does accept.
               const bool canView = plainText(*status) == "true";
               int time = 0;
               // The waiting time matters only when viewing is refused. A "status" of false with
               // "ms" 30000 raises (false, 30000, Red); a "status" of true raises a time of 0,
               // even if "ms" was sent.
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

// The gold twin of post_tryViewVideo. It reads a typed record and passes "ms" on whatever the
// status is, where the red check sends 0 with a positive answer.
void HubRequests::post_tryViewVideo_gold(const TryViewVideoRequestBody& body) {
  web().send("POST", videoAddress(paths().url_video_try_gold(), "user_id"), {{"Content-Type", std::string(network::kJsonContentType)}}, bodyText(body),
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

// Fetches the offers for an app state and, if there are none, falls back to the user popups. The
// state's number is sent as "state" here and travels on as the popup request's "action", so both
// answers concern the same state.
void HubRequests::post_getOffers(AppState state) {
  Settings* s = settings();
  const int action = static_cast<int>(state);
  network::FormFields form = {{"userId", playerIdText()},
                              {"state", std::to_string(action)},
                              {"platform", Settings::platformName(s)},
                              {"version", s ? s->version : std::string()},
                              {"extend", "bundle"}};
  sendForm(paths().url_offers(), form, {}, kFormLabelledJson, guarded([this, action](network::WebResult r) {
             if (r.failed()) return;
             Json offers = Json::parse(r.text, nullptr, false);
             if (!offers.is_array()) {
               Log::error("offers: the reply is not a list");
               return;
             }
             // Raised before the test for emptiness, so listeners also hear about an empty list
             // and can clear what they show.
             env_.hub->onOffers.raise(offers);
             if (!offers.empty()) return;
             // The settings are fetched again because this runs when the reply arrives, later than
             // the pointer read at the start of the method.
             Settings* st = settings();
             GetUserPopups(
                 {Settings::platformName(st), action, "lobby"},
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

// Only fetches; judging the text is left to onSuccess. Note the order of the failure callback:
// text first, then status, the opposite of PostTryViewVideo. Either callback may be empty, as the
// failure one is when post_getOffers calls this.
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
             // Raised directly from the reply handler rather than through the queue, as
             // post_fastGameVideoViewed also does.
             onFastGameData.raise(data);
           }));
}

void HubRequests::post_fastGameVideoViewed() {
  sendJson("PUT", paths().url_fast_game_video_viewed(), Json{{"userId", env_.hub->playerId()}}, {},
           guarded([this](network::WebResult r) {
             if (r.failed()) return;
             Json reply = Json::parse(r.text, nullptr, false);
             // Only a real boolean true counts as taken. The text "true", which the red video
             // check accepts, is treated as a refusal here.
             const Json* status = reply.is_object() ? fields::find(reply, "status") : nullptr;
             if (!status || !status->is_boolean() || !status->get<bool>()) {
               Log::info("fast game: the watched video was not taken ({})", r.text.substr(0, 80));
               return;
             }
             onFastGameVideoViewed.raise();
           }));
}

// Reduces the reply to one state. The order of the tests is the priority: a video that is allowed
// wins even if the game is allowed too, and the countdown is looked at only when neither is. A
// reply without both the "game" and "video" objects gives the default value.
FastGameData readFastGameData(const nlohmann::json& data) {
  FastGameData out;
  if (!data.is_object()) return out;
  const nlohmann::json* game = fields::find(data, "game");
  const nlohmann::json* video = fields::find(data, "video");
  if (!game || !game->is_object() || !video || !video->is_object()) return out;
  // Strict on purpose of the test order: a missing key, a null or the text "true" all count as not
  // allowed, and the next case is tried.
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
      // The kind is set only after the read succeeds, so out still holds its defaults here. With
      // both "allowed" flags false and "willBeAvailableIn" 60000, the result is Countdown with
      // 60000 milliseconds.
      return out;
    }
    out.kind = FastGameData::Kind::Countdown;
    out.milliseconds = ms;
  }
  return out;
}

// ---- tournaments ----------------------------------------------------------------------------------
// Every tournament form carries the session token: the server answers them only for the player the
// token names.

void HubRequests::post_getTournamentList() {
  Settings* s = settings();
  network::FormFields form = {{"gameVersion", s ? s->version : std::string()},
                              {"userId", playerIdText()},
                              {"platform", Settings::platformName(s)}};
  sendForm(paths().url_tournament_list(), form, sessionHeader(), kFormLabelledJson, guarded([this](network::WebResult r) {
             FrontEndManager& hub = *env_.hub;
             if (r.failed()) {
               // The flag is cleared before the repeat, so two replies of 500 in a row make two
               // requests and no third. Without that order the method would call itself for as
               // long as the server kept answering 500.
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
             // The repeat is allowed again only at this point, after a readable reply that
             // somebody listens for. A reply nobody listens for leaves the flag as it was.
             hub.canRepeatListRequest = true;
             queue([this, list] { env_.hub->onTournamentList.raise(list); });
           }));
}

void HubRequests::post_getTournamentGetUser() {
  Settings* s = settings();
  network::FormFields form = {{"userId", playerIdText()}, {"gameVersion", s ? s->version : std::string()}};
  sendForm(paths().url_tournament_get_user(), form, sessionHeader(), kFormLabelledJson,
           guarded([this](network::WebResult r) {
             FrontEndManager& hub = *env_.hub;
             if (r.failed()) {
               // Repeats on a wider set of failures than the list does: everything except 404, so
               // a 503 or a request with no answer gets its one repeat as well. The flag is
               // separate, so a repeated list request does not use up this one.
               if (r.status != 404 && hub.canRepeatGetUserRequest) {
                 hub.canRepeatGetUserRequest = false;
                 post_getTournamentGetUser();
               }
               return;
             }
             Json user = Json::parse(r.text, nullptr, false);
             if (user.is_discarded()) {
               Log::error("tournament player: the reply is not JSON");
               return;
             }
             if (hub.onTournamentGetUser.subscriberCount() == 0) return;
             hub.canRepeatGetUserRequest = true;
             queue([this, user] { env_.hub->onTournamentGetUser.raise(user); });
           }));
}

// Signs the player up under the account's user name. Both failure paths raise onHideWaitingScreen,
// since no onTournamentJoin event will follow to tell the screen that the wait is over. On success
// this method leaves the waiting screen to others.
void HubRequests::post_getTournamentJoin(const std::string& tournamentId) {
  network::FormFields form = {{"userId", playerIdText()}, {"tourId", tournamentId}, {"name", account().username}};
  sendForm(paths().url_tournament_join(), form, sessionHeader(), kFormLabelledJson, guarded([this](network::WebResult r) {
             if (r.failed()) {
               onHideWaitingScreen.raise();
               return;
             }
             Json reply = Json::parse(r.text, nullptr, false);
             if (reply.is_discarded()) {
               onHideWaitingScreen.raise();
               Log::error("Got exception : post_tournamentJoinIE");
               return;
             }
             if (env_.hub->onTournamentJoin.subscriberCount() == 0) return;
             queue([this, reply] { env_.hub->onTournamentJoin.raise(reply); });
           }));
}

void HubRequests::post_getTournamentTop(const std::string& tournamentId, int skip, int limit) {
  network::FormFields form = {{"tourId", tournamentId}, {"skip", std::to_string(skip)}, {"limit", std::to_string(limit)}};
  sendForm(paths().url_tournament_top(), form, sessionHeader(), kFormLabelledJson,
           guarded([this, tournamentId, skip, limit](network::WebResult r) {
             FrontEndManager& hub = *env_.hub;
             if (r.failed()) {
               if (r.status == 500 && hub.canRepeatTopRequest) {
                 hub.canRepeatTopRequest = false;
                 post_getTournamentTop(tournamentId, skip, limit);
               }
               return;
             }
             Json rows = Json::parse(r.text, nullptr, false);
             if (rows.is_discarded()) {
               Log::error("tournament top: the reply is not JSON");
               return;
             }
             if (hub.onTournamentTop.subscriberCount() == 0) return;
             hub.canRepeatTopRequest = true;
             queue([this, rows] { env_.hub->onTournamentTop.raise(rows); });
           }));
}

// Looks up the player's place in one tournament for one row of the caller's list. The id is taken
// by value so that the coroutine owns it across the wait. The Task is returned without being
// passed to startTask, which is left to the caller.
Task HubRequests::post_getTournamentUserPosition(std::string tournamentId, int index) {
  auto pending = started();
  sendForm(paths().url_tournament_user_position(), {{"userId", playerIdText()}, {"tourId", tournamentId}},
           sessionHeader(), kFormLabelledJson, filler(pending));
  WaitUntil arrived{[pending] { return pending->done; }};
  co_await arrived;
  const network::WebResult& r = pending->result;
  if (r.failed()) co_return;
  Json reply = Json::parse(r.text, nullptr, false);
  if (!reply.is_object()) {
    Log::error("tournament place: the reply is not a JSON object");
    co_return;
  }
  // Writes the caller's index into the reply, replacing any the server sent, so that a listener
  // can match answers that arrive out of order to their rows. The object check above is needed
  // because a string key on a list would throw.
  reply["index"] = index;
  if (env_.hub->onTournamentUserPosition.subscriberCount() > 0) env_.hub->onTournamentUserPosition.raise(reply);
}

void HubRequests::post_getTournamentHistory() {
  Settings* s = settings();
  network::FormFields form = {{"userId", playerIdText()}, {"gameVersion", s ? s->version : std::string()}};
  sendForm(paths().url_tournament_history(), form, sessionHeader(), kFormLabelledJson,
           guarded([this](network::WebResult r) {
             FrontEndManager& hub = *env_.hub;
             if (r.failed()) {
               // Same single repeat as the tournament list, with a flag of its own: only a 500 is
               // repeated.
               if (r.status == 500 && hub.canRepeatHistoryRequest) {
                 hub.canRepeatHistoryRequest = false;
                 post_getTournamentHistory();
               }
               return;
             }
             Json history = Json::parse(r.text, nullptr, false);
             if (history.is_discarded()) {
               Log::error("tournament history: the reply is not JSON");
               return;
             }
             if (hub.onTournamentHistory.subscriberCount() == 0) return;
             hub.canRepeatHistoryRequest = true;
             queue([this, history] { env_.hub->onTournamentHistory.raise(history); });
           }));
}

// Makes a CHARGE_USER event fetch the notifications. The handler itself touches nothing of this
// object: it only posts, using copies of the dispatcher and the lifetime token. The token is
// tested inside the posted call, because the object may be gone by the time that runs.
void HubRequests::InstallChargeEvent(std::function<bool()> atTable) {
  chargeAtTable_ = std::move(atTable);
  env_.hub->setHandler(EventType::CHARGE_USER, [alive = lifetimeToken(), dispatcher = env_.dispatcher,
                                                 this](const PayloadMap&) {
    dispatcher->post([alive, this] {
      if (!alive.expired()) CheckNotifications();
    });
  });
}

void HubRequests::CheckNotifications() {
  const std::string url = paths().url_check_notifications() + "?userId=" + playerIdText();
  get(url, sessionHeader(), guarded([this](network::WebResult r) {
        if (r.failed() || r.text.empty()) return;
        // Asked when the reply arrives, not when the request is sent, so a player who sat down at
        // a table in between is not interrupted. An empty chargeAtTable_ counts as not being at a
        // table.
        if (chargeAtTable_ && chargeAtTable_()) {
          Log::info("charge: the notifications arrived at a table and are dropped");
          return;
        }
        Json reply = Json::parse(r.text, nullptr, false);
        const Json* success = reply.is_object() ? fields::find(reply, "success") : nullptr;
        const Json* list = reply.is_object() ? fields::find(reply, "notifications") : nullptr;
        // Needs "success" as a boolean true and "notifications" as a list. An object that lacks
        // either is dropped quietly; only a reply that is not an object is logged.
        if (!success || !success->is_boolean() || !success->get<bool>() || !list || !list->is_array()) {
          if (!reply.is_object()) Log::error("charge: the notification answer is not a JSON object");
          return;
        }
        // list points into reply, which ends with this handler, so the queued call takes a copy of
        // the list.
        queue([this, notifications = *list] { onChargeNotifications.raise(notifications); });
      }));
}

// Puts the request in the queue instead of sending it from within the caller.
void HubRequests::GET_TOURNAMENT_LIST_evt() {
  queue([this] { post_getTournamentList(); });
}

// Follows the same pattern as InstallChargeEvent: copies for the handler, and the lifetime test
// inside the posted call, just before this object is used.
void HubRequests::InstallTournamentListEvent() {
  env_.hub->setHandler(EventType::GET_TORUNAMENT_LIST,
                       [alive = lifetimeToken(), dispatcher = env_.dispatcher, this](const PayloadMap&) {
                         // The socket thread: only the hand-over to the main thread happens here.
                         dispatcher->post([alive, this] {
                           if (!alive.expired()) post_getTournamentList();
                         });
                       });
}

}  // namespace tess::link
