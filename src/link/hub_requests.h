#pragma once
// The HTTPS requests of the server hub that keep the signed-in player and the lobby up to date: the
// user-info refresh, the account deletion, the registration check, the game configuration and the
// festivals, picture downloads, and the requests the lobby makes for the economy (rewarded videos,
// offers, user popups, fast-game data), the rewards (level-up check and the badge chain, gifts,
// wheel) and the tournaments (the forms of the older tournament screens). The sign-in forms
// themselves are in link/sign_in.h.
//
// Every request keeps its form: the path, the method, the fields in their order, the content type
// (some form bodies travel labelled "application/json"), the query and the headers the server
// relies on. Results go out through the hub's notifications (FrontEndManager) or this object's own;
// where a result is queued, it runs on a later frame, in queue order. Main thread only; a result
// that arrives after this object is gone is dropped.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "link/network.h"
#include "link/request_records.h"
#include "link/reporting.h"
#include "link/requests.h"
#include "link/sign_in_records.h"
#include "platform/core/dispatcher.h"
#include "platform/core/event.h"
#include "platform/core/task.h"
#include "link/texture_download.h"
#include "platform/image/bitmap.h"

namespace tess::link {

// What the fast-game data (the sign-in's "fast_game" object, or the fast-game data reply) says.
struct FastGameData {
  enum class Kind { Nothing, VideoNow, GameHeld, Countdown };
  Kind kind = Kind::Nothing;
  int milliseconds = 0;  // for Countdown: until the next video
};
// "video" "allowed" true: a video may be watched now; else "game" "allowed" true: a fast game is held
// (no video needed); else "game" "willBeAvailableIn": the countdown; without both objects nothing.
FastGameData readFastGameData(const nlohmann::json& data);

class Account;
class FrontEndManager;
class Settings;

// What a buy-chips request came to. Credited: a reply of 2xx whose balances or VIP end credit the
// purchase. Refused: the server answered 4xx, or 2xx without crediting anything. Failed: no reply
// (refused connection, time-out), a 5xx, or a reply that cannot be read; worth asking again.
enum class BuyChipsOutcome { Credited, Refused, Failed };

// A buy-chips reply read whole: the new absolute balances (0 for a colour not reported), and with
// "vipDt" the VIP end (0 when it does not convert) and the first word of "fullName".
struct BuyChipsReply {
  std::int32_t red = 0, yellow = 0, green = 0;
  bool fromVIP = false;
  std::int64_t vipEndDate = 0;
  std::string vipName;
  bool credits() const { return red > 0 || yellow > 0 || green > 0 || vipEndDate != 0; }
};
// Nothing (with the reason in `error`) when the text is not a JSON object or a balance is not an
// integer.
std::optional<BuyChipsReply> readBuyChipsReply(std::string_view text, std::string& error);
// Whether the server accepted a VIP request (rename, leave-rate reset): a 2xx reply whose body is
// empty, or JSON that has no "error" and no "success" of false.
bool vipRequestAccepted(const network::WebResult& reply);

// The VIP name from a "fullName": a JSON string up to its first space (the whole text when it has
// none or starts with one); anything else gives no name.
std::string vipNameOf(const nlohmann::json& fullName);

// The delivery details of a saved-details reply: the seven fields ("fullName", "email", "country",
// "city", "address", "zipCode", "phone"), each the reply's string or empty; nothing when the text
// is not a JSON object or says "status": false.
std::optional<std::map<std::string, std::string>> readRealCardDetails(std::string_view text);
// The "status" of a submission reply (false when missing or not a boolean); nothing when the
// text is empty.
std::optional<bool> readRealCardStatus(std::string_view text);

// The application state of an offers or user-popups request.
enum class AppState : std::int32_t { AfterGameWon = 1, AppLaunch = 3, AfterGameLost = 4 };

// Which colour a rewarded-video answer is about.
enum class VideoType : std::int32_t { Red = 0, Gold = 1 };

struct HubRequestsEnvironment {
  const RequestPaths* paths = nullptr;      // required
  FrontEndManager* hub = nullptr;           // required: its player id and notifications
  network::WebClient* web = nullptr;        // the shared web client when null
  net::HttpClient* http = nullptr;          // picture downloads; the shared client when null
  Dispatcher* dispatcher = nullptr;         // Dispatcher::main() when null
  SessionTokens* tokens = nullptr;          // SessionTokens::current() when null
  Account* account = nullptr;               // Account::current() when null
  // The device facts and preferences; Settings::instance() when null.
  Settings* settings = nullptr;
  // Sends an exception to the crash reporter; a logged error when unset.
  std::function<void(const std::exception&)> report;
  // Sends a line to the server's error log; a logged error when unset.
  std::function<void(const std::string&)> errorLog;
  // Sends a record (userId, type, message) to the server's error log; a logged error when unset.
  std::function<void(const ReportData&)> recordLog;
  // Switches all input off (false) and on (true) around the registration check.
  std::function<void(bool enabled)> setInput;
  net::TextureLimits pictures;
  // How many refreshes made during a game may come back with unchanged balances in a row before
  // the lobby stops asking again.
  int maxUnchangedRefreshes = 6;
};

class HubRequests : public TaskHost {
 public:
  using Json = nlohmann::json;
  using PictureHandler = std::function<void(image::BitmapPtr picture)>;

  explicit HubRequests(HubRequestsEnvironment env);
  ~HubRequests() override;
  HubRequests(const HubRequests&) = delete;
  HubRequests& operator=(const HubRequests&) = delete;

  // The live instance (the last one made), or nullptr.
  static HubRequests* instance();

  // ---- account and lobby ----
  // Waits `delay` seconds, then sends the form "userId", "platform" to the user-info path. The
  // reply's statistics reach onUserInfo (queued); outside a game the level-up check runs first and
  // is waited for. An error or an empty reply raises nothing.
  TaskHandle post_userInfo(bool inGameplayRequest, float delay);
  // POST of {} with the session token; `onSuccess` or `onFail` when the request has completed.
  void PostDeleteUser(std::function<void()> onSuccess, std::function<void()> onFail);
  // POST of {} with the session token; a reply with "show" true opens the registration screen
  // (onRegistrationRequired). `done` runs at the end in every case (the input is released there).
  TaskHandle PostRegistrationStandardCheck(std::function<void()> done = {});
  // GET with "userId", "zone" (the stored sign-in kind) and "platform", and the header "version".
  // The reply is raised through onGameConfig at once, then the festivals are asked for. A failure
  // goes to the crash reporter and hides the waiting overlay (onHideWaitingScreen).
  TaskHandle GetGameConfig();
  TaskHandle GetFestivals();
  // The picture at `url`, or the default picture for `gender` when the address is empty, names a
  // GIF, or the download fails (reported to the crash reporter).
  void DownloadAvatar(const std::string& url, int gender, PictureHandler requestHandler);
  // The same download for sign-in: a failure goes to the server's error log as
  // "Avatar download error::" and the error; `done` gets the picture or null.
  void DownloadSignInAvatar(const std::string& url, PictureHandler done);

  // ---- account and table (hub_requests_account.cpp) ----
  // The report of a player at the table: the form "userId" (the reporter), "reportUserId",
  // "platform", "roomId", "teammate" (1 for the partner, else 0), with the session token. `done`
  // gets whether the server accepted it: a reply that came, is not empty, and does not say "error"
  // or "success": false.
  void ReportUser(int playerId, int reportUserId, bool teammate, const std::string& roomId,
                  std::function<void(bool accepted)> done);
  // The registration of an e-mail address or a phone number with a password: the JSON object
  // {"phone", "email", "password"} in this order (null for the entry not given) with the session
  // token, posted to the base followed by "/api/auth/standard". `done` gets whether the server
  // accepted it (as for ReportUser).
  void PostRegistrationStandard(const std::optional<std::string>& phone, const std::optional<std::string>& email,
                                const std::string& password, std::function<void(bool accepted)> done);

  // The friends-game password (a ticket for a private table): the form "userId" to the password
  // path. A failed request goes to the crash reporter (GetFriendsPasswordFailedWithException) and
  // then to `onFail` with its error text and status code; otherwise `onSuccess` gets the reply.
  void GetFriendsGamePassword(std::function<void(std::string)> onSuccess, std::function<void(std::string, int)> onFail);

  // ---- real-card gift form (hub_requests_real_card.cpp) ----
  // The delivery details the server holds: {"userId": id} as JSON with the session token. A reply
  // that came, is a JSON object and does not say "status": false reaches `fill` on the next turn
  // with the seven fields (missing ones empty). Neither request retries, and neither the details
  // nor the reply text reach a log.
  void post_getRealCardForm(std::function<void(std::map<std::string, std::string>)> fill);
  // The filled form: {"userId": id, then each entry in order as strings}. `answered` gets the
  // reply's "status" (false when missing) on the next turn; a failed or empty reply gives nothing.
  void post_realCardForm(const std::vector<std::pair<std::string, std::string>>& fields,
                         std::function<void(bool status)> answered);

  // ---- rewards ----
  // The level-up check: form "userId", "mobile" labelled JSON. "status" false starts the badge-reward
  // check; true raises onCheckLevelUp (queued). A failure ends the task quietly.
  // One check chain at a time: a start while a chain runs (up to its user-badges refresh, through
  // the level-up and badge popups) waits for it and runs once when it ends; the handle is then empty.
  TaskHandle post_getLevelUp();
  bool checkChainRunning() const { return chainRunning_; }
  TaskHandle post_getBadgeRewards();
  TaskHandle post_getUserBadges();
  void post_getAllGifts();
  void post_getWheelData();
  // The roll report: the form "userId" to the wheel-rolled path with the query "?userId=&platform="
  // (the path ends in a slash, so the address has two before the query) and the session token.
  // Sent once per roll and never again: `done(true)` for any 2xx reply (its body is not read),
  // `done(false)` for an error, no reply or the time limit.
  void post_sendWheelRolled(std::function<void(bool delivered)> done);
  // The balances again (the user-info form) without the level-up and badge chain: the reply reaches
  // onUserInfo (queued) and then `done(true)`; an error or an unreadable reply raises nothing and
  // gives `done(false)`. For a reward the server has just credited.
  TaskHandle post_refreshBalances(std::function<void(bool refreshed)> done);
  // The server's event 36 ("CHARGE_USER"): the notification check (GET with "?userId=" and the
  // session token). Its answer {"success": true, "notifications": [...]} reaches onChargeNotifications
  // (queued) unless the player is at a table (`atTable`), where it is dropped. The handler on the
  // socket's thread only queues the check for the main thread.
  void InstallChargeEvent(std::function<bool()> atTable);
  // A level-up answer that came while nothing listened to onCheckLevelUp, once.
  std::optional<Json> TakePendingLevelUp();
  void CheckNotifications();
  Event<Json> onChargeNotifications;

  // ---- economy ----
  void post_tryViewVideo(const TryViewVideoRequestBody& body);
  void post_tryViewVideo_gold(const TryViewVideoRequestBody& body);
  // The red check without the notification: `onSuccess(reply text)`, or `onFail(status, reply text)`.
  void PostTryViewVideo(const TryViewVideoRequestBody& body, std::function<void(std::string)> onSuccess,
                        std::function<void(int, std::string)> onFail);
  // A watched video, for the server to credit (with the session token): a reply with a "red" other
  // than 0, or a readable gold reply, raises the hub's onVideoViewed (queued). Failures raise nothing.
  void post_videoViewed();
  void post_videoViewed_gold();
  void post_getOffers(AppState state);
  void GetUserPopups(const GetUserPopupsRequestBody& requestBody, std::function<void(std::string)> onSuccess,
                     std::function<void(std::string, int)> onFail);
  void post_getFastGameData();
  // The VIP requests (hub_requests_vip.cpp): {"jwt", "vipName"} and {"jwt"} as JSON. `done(true)`
  // for a 2xx reply whose body says neither "error" nor "success": false (an empty body accepts);
  // `done(false)` for any other answer or none.
  void post_changeVipName(const std::string& name, std::function<void(bool accepted)> done);
  void post_eraseLeaveRate(std::function<void(bool accepted)> done);
  // The rate-us answer (1 rate now, 2 later, 3 already rated): the form "userId", "state".
  void post_rateUs(int state);
  // A fast-game video was watched: a PUT of {"userId": the player id}; an answer whose "status" is
  // the boolean true raises onFastGameVideoViewed (the player may join one fast game). Any other
  // answer, and a failure, does nothing.
  void post_fastGameVideoViewed();

  // ---- store (hub_requests_store.cpp) ----
  // A completed store purchase for the server to verify and credit: the form "platform", "receipt"
  // and "params" ({"userId", "currency", "amount"} as texts) labelled JSON, with the session token,
  // within 10 s. A crediting reply raises onVIPData (after marking the player's seat VIP) and
  // onBuyChips, queued; `done` gets the outcome. With `reportFailure` a failure or refusal goes to
  // the error log ("payment_failed" with the receipt) and to the crash reporter.
  void post_sendBuyChips(const std::string& receipt, const std::string& currency, const std::string& amount,
                         bool reportFailure, std::function<void(BuyChipsOutcome)> done);
  // Once per frame until `storeInitialized`; then `show` unless `inGame` (the offer is dropped).
  TaskHandle waitForStoreInit(std::function<bool()> storeInitialized, std::function<bool()> inGame,
                              std::function<void()> show);
  // Marks the local player's seat VIP (set by the table's wiring).
  std::function<void()> markPlayerVip;

  // ---- tournaments ----
  // The forms of the tournaments, each with the session token; their replies reach the hub's
  // notifications (onTournamentList, ...), queued, and only while someone listens. The list, the
  // player's tournaments, the first places and the history repeat once after a failure (the list,
  // top and history on status 500, the player's tournaments on any but 404) while their flag of the
  // hub allows it; a delivered reply allows it again.
  void post_getTournamentList();
  void post_getTournamentGetUser();
  // A failure, or a reply that is not JSON, raises onHideWaitingScreen; never repeated.
  void post_getTournamentJoin(const std::string& tournamentId);
  void post_getTournamentTop(const std::string& tournamentId, int skip, int limit);
  // Sends nothing until it is run; its reply gets "index" = index and is raised at once.
  Task post_getTournamentUserPosition(std::string tournamentId, int index);
  void post_getTournamentHistory();
  // Event 57: the list is asked for again, on the main thread.
  void GET_TOURNAMENT_LIST_evt();
  // Lets event 57 of the hub reach GET_TOURNAMENT_LIST_evt.
  void InstallTournamentListEvent();

  // ---- notifications of this half of the hub (main thread) ----
  Event<std::string, int, image::BitmapPtr> onUserInfo2;
  Event<bool, int, VideoType> onTryViewVideo;
  Event<> onRegistrationRequired;
  Event<> onHideWaitingScreen;
  // The game configuration request failed or its reply was no JSON object.
  Event<> onGameConfigFailed;
  // Badge records to parse (the user-badges reply), and claim records to show (badge popup).
  Event<Json> onUserBadges, onBadgeRewards;
  Event<> onBadgeReInitializeAllowed;
  // The overall badges level of a badge-reward answer that holds only that level's record.
  Event<int> onBadgesLevel;
  Event<Json> onFestivals;
  Event<Json> onFastGameData;
  Event<> onFastGameVideoViewed;
  Event<Json> onUserPopups;

  // The default picture of a gender (set by the shell from its procedural sprites).
  std::function<image::BitmapPtr(int gender)> defaultAvatar;

  // Lobby bookkeeping of refreshes during a game (see maxUnchangedRefreshes).
  int maxUnchangedRefreshes() const { return env_.maxUnchangedRefreshes; }

 private:
  using Done = network::WebClient::Done;
  std::function<bool()> chargeAtTable_;
  void endChain();
  bool chainRunning_ = false, chainWaiting_ = false;
  std::optional<Json> pendingLevelUp_;

  Task userInfo(bool inGameplayRequest, float delay);
  Task balancesRefresh(std::function<void(bool)> done);
  Task registrationCheck(std::function<void()> done);
  Task gameConfig();
  Task festivals();
  Task storeInitWait(std::function<bool()> storeInitialized, std::function<bool()> inGame, std::function<void()> show);
  Task levelUp();
  Task badgeRewards();
  Task userBadges();

  // Posts an HTML form under `contentType` ("application/x-www-form-urlencoded" or, where the
  // server expects that label, "application/json").
  void sendForm(std::string url, const network::FormFields& fields, network::Headers headers,
                std::string_view contentType, Done done,
                std::optional<std::chrono::milliseconds> timeout = std::nullopt);
  void sendJson(std::string method, std::string url, const Json& body, network::Headers headers, Done done);
  void get(std::string url, network::Headers headers, Done done);
  // A request a task waits for: the completion fills it (whether or not this object still lives).
  struct Pending {
    bool done = false;
    network::WebResult result;
  };
  static std::shared_ptr<Pending> started();
  Task buyChips(std::string receipt, bool reportFailure, std::function<void(BuyChipsOutcome)> done,
                std::shared_ptr<Pending> pending);
  static Done filler(const std::shared_ptr<Pending>& pending);

  // Runs `fn` on a later frame unless this object is gone by then.
  void queue(std::function<void()> fn);
  // Wraps a completion so that it does nothing once this object is gone.
  Done guarded(std::function<void(network::WebResult)> fn);
  void report(const std::exception& e);
  image::BitmapPtr defaultPicture(int gender) const;

  const RequestPaths& paths() const { return *env_.paths; }
  std::string playerIdText() const;
  std::string videoAddress(const std::string& path, const char* userKey) const;
  Settings* settings() const;
  Account& account() const;
  SessionTokens& tokens() const;
  network::WebClient& web() const;
  net::HttpClient& http() const;
  network::Headers sessionHeader() const;

  HubRequestsEnvironment env_;
};

}  // namespace tess::link
