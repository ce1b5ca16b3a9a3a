#pragma once
// Where the client talks to: the five server environments with their hosts, every HTTPS path of
// the server hub, and the two tokens that requests carry.
//
// Addresses are built anew on every call from the environment chosen at that moment, so a switch
// applies to the next address that is built (an open websocket stays where it is).

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace tess::link {

enum class QuillonEnvironment : std::int32_t { Live = 0, Test = 1, Local = 2, Stage = 3, Preview = 4 };

inline constexpr int kEnvironmentCount = 5;

// "Live", "Test", "Local", "Stage", "Preview"; "" for a value outside 0 to 4.
std::string_view environmentName(QuillonEnvironment env);
bool isKnownEnvironment(int value);

// The team servers: Live and Stage have their own, the other three share Test's.
enum class TeamServer { Live, Test, Stage };
TeamServer teamServerOf(QuillonEnvironment env);

struct EnvironmentHost {
  std::string host;    // "name[:port]"
  std::string caFile;  // extra trusted roots for this server (the local test server's CA); may be empty
};

// The hosts of the five environments and of the three team servers, read from
// assets/config/servers.json; every value may be replaced at run time (the local test server
// is started on a free port).
class ServerConfig {
 public:
  ServerConfig();  // placeholder hosts

  // Reads the file; on any fault logs what is wrong and returns nothing.
  static std::optional<ServerConfig> load(const std::string& path);
  // The same from parsed JSON; on a fault logs it and returns nothing.
  static std::optional<ServerConfig> fromJson(const nlohmann::json& json, std::string_view origin);
  // assets/config/servers.json of the source tree.
  static std::string defaultPath();

  const EnvironmentHost& environment(QuillonEnvironment env) const;
  void setEnvironment(QuillonEnvironment env, EnvironmentHost host);
  const std::string& teamHost(TeamServer server) const;
  void setTeamHost(TeamServer server, std::string host);
  // The device id that every device sends to the Test server.
  const std::string& testDeviceId() const { return testDeviceId_; }

 private:
  std::array<EnvironmentHost, kEnvironmentCount> environments_;
  std::array<std::string, 3> teamHosts_;
  std::string testDeviceId_ = "TwnOtpfHf07";
};

// Every request path of the hub: (property name, path, where it goes, whether it sends the
// session token in the header "jwt").
#define TESS_HUB_PATHS(X)                                                                       \
  X(url_auth_standard_check, "/api/auth/standard-check/", Base, true)                           \
  X(url_auth_fb, "/api/auth/fb/", Base, false)                                                  \
  X(url_auth_ok, "/api/auth/ok/", Base, false)                                                  \
  X(url_auth_vk, "/api/auth/vk/", Base, false)                                                  \
  X(url_auth_apple, "/api/auth/apple/", Base, false)                                            \
  X(url_guest_login, "/api/auth/native/", Base, false)                                          \
  X(url_user_info, "/api/userUpdates/", Base, false)                                            \
  X(url_game_config, "/api/getGameConfig/", Base, false)                                        \
  X(url_delete_user, "/api/usr/delete", Base, true)                                             \
  X(url_get_festivals, "/api/getEvents/", Base, false)                                          \
  X(url_error_log, "/api/error_log/", Base, false)                                              \
  X(url_video_viewed, "/api/video_viewed/", Base, false)                                        \
  X(url_video_try, "/api/try_view_video/", Base, false)                                         \
  X(url_video_viewed_gold, "/api/video_viewed_gold/", Base, false)                              \
  X(url_video_try_gold, "/api/try_view_video_gold/", Base, false)                               \
  X(url_fast_game_video_viewed, "/api/fast_game_video_viewed/", Base, false)                    \
  X(url_fast_game_data, "/api/fast_game_data/", Base, false)                                    \
  X(url_buy_chips, "/api/buy_chips/", Base, false)                                              \
  X(url_offers, "/api/getOffers/", Base, false)                                                 \
  X(url_rateUs, "/api/rateUs/", Base, false)                                                    \
  X(url_vip_change_name, "/api/changeVipName/", Base, true)                                     \
  X(url_vip_erase_leave_rate, "/api/eraseLeaveRate/", Base, true)                               \
  X(url_get_user_popups, "/api/usr/getPopups", Base, true)                                      \
  X(url_wheel_data, "/api/wheel_data/", Base, false)                                            \
  X(url_wheel_rolled, "/api/wheel_rolled/", Base, false)                                        \
  X(url_check_levelup, "/api/checkLevelUp/", Base, false)                                       \
  X(url_check_badges_level_up, "/api/checkBagesLevelUp/", Base, true)                           \
  X(url_get_user_badges, "/api/getUserBages/", Base, true)                                      \
  X(url_get_user_details, "/api/getUserDetails/", Base, true)                                   \
  X(url_give_gift_cards, "/api/giveGiftCards/", Base, true)                                     \
  X(url_check_notifications, "/api/checkNotifications/", Base, false)                           \
  X(url_get_all_gifts, "/api/getAllGifts/", Base, false)                                        \
  X(url_report_user, "/api/reportUser/", Base, true)                                            \
  X(url_get_friends_game_password, "/api/getFriendsGamePassword/", Base, false)                 \
  X(url_tournament_list, "/api/tournament/v2/list/", Base, false)                               \
  X(url_tournament_join, "/api/tournament/join/", Base, false)                                  \
  X(url_tournament_get_user, "/api/tournament/getUser/", Base, false)                           \
  X(url_tournament_top, "/api/tournament/top/", Base, false)                                    \
  X(url_tournament_user_position, "/api/tournament/userPosition/", Base, false)                 \
  X(url_tournament_history, "/api/tournament/history/", Base, false)                            \
  X(url_team_user_info, "/tgapi/user/info/", Base, false)                                       \
  X(url_team_user_join_request, "/tgapi/user/request/", Base, false)                            \
  X(url_team_user_accept_invite, "/tgapi/user/acceptInvite", Base, false)                       \
  X(url_team_accept_request, "/tgapi/team/acceptRequest", Base, false)                          \
  X(url_team_members, "/tgapi/team/members/", Base, false)                                      \
  X(url_team_chat_history, "/tgapi/team/chat/history/", Base, false)                            \
  X(url_team_leaderboard_current, "/tgapi/battle/leaderboard/current/", Base, false)            \
  X(url_team_leaderboard_past, "/tgapi/battle/leaderboard/past/", Base, false)                  \
  X(url_team_myteam_current, "/tgapi/battle/myteam/current/", Base, false)                      \
  X(url_team_myteam_past, "/tgapi/battle/myteam/past/", Base, false)                            \
  X(url_battle_details, "/tgapi/battle/details", Base, false)                                   \
  X(url_team_search_result, "/tgapi/team/search/", Base, false)                                 \
  X(url_team_search_list, "/tgapi/team/list/", Base, false)                                     \
  X(url_team_invite_player, "/tgapi/team/invite/", Base, false)                                 \
  X(url_team_get_icons, "/tgapi/getIcons/", Base, false)                                        \
  X(url_team_notifications, "/tgapi/team/notifications/", Base, false)                          \
  X(url_team_leave, "/tgapi/user/leave/", Base, false)                                          \
  X(url_team_kick, "/tgapi/team/disqualify/", Base, false)                                      \
  X(url_can_invite, "/tgapi/team/canInvite/", Base, false)                                      \
  X(url_seen_intro, "/tgapi/user/seenIntro", Base, false)                                       \
  X(url_team_buy_iconSet, "/tgapi/user/purchaseIconSet", Base, false)                           \
  X(url_team_edit, "/tgapi/team/edit/", TeamServer, false)                                      \
  X(url_team_create_validate, "/tgapi/team/create/validate/", TeamServer, false)                \
  X(url_team_create_submit, "/tgapi/team/create/submit/", TeamServer, false)

enum class HubPath {
#define TESS_HUB_PATH_ENUM(name, path, where, jwt) name,
  TESS_HUB_PATHS(TESS_HUB_PATH_ENUM)
#undef TESS_HUB_PATH_ENUM
};

enum class PathBase { Base, TeamServer };

struct HubPathInfo {
  std::string_view property;  // "url_auth_fb"
  std::string_view path;      // "/api/auth/fb/"
  PathBase base;
  bool sendsSessionToken;
};

const HubPathInfo& pathInfo(HubPath path);
inline constexpr int kHubPathCount = 0
#define TESS_HUB_PATH_COUNT(name, path, where, jwt) +1
    TESS_HUB_PATHS(TESS_HUB_PATH_COUNT)
#undef TESS_HUB_PATH_COUNT
    ;

// Builds the hub's addresses for the environment that `environment` reports at each call.
class RequestPaths {
 public:
  using EnvironmentSource = std::function<QuillonEnvironment()>;

  RequestPaths(const ServerConfig& config, EnvironmentSource environment);

  // "wss://" + host + "/socket/socketcluster/?token="; "" for an unknown environment.
  std::string url_socket_connect() const;
  // "https://" + host, without a trailing slash; "" for an unknown environment.
  std::string route() const;
  // The first label of the team server's host name.
  std::string teamSubdomain() const;
  // "https://" + the team server's host.
  std::string teamRoute() const;
  // The extra CA file of the current environment (may be empty).
  std::string caFile() const;

  // The full address of a path of the table above; "" for an unknown environment.
  std::string url(HubPath path) const;

#define TESS_HUB_PATH_GETTER(name, path, where, jwt) \
  std::string name() const { return url(HubPath::name); }
  TESS_HUB_PATHS(TESS_HUB_PATH_GETTER)
#undef TESS_HUB_PATH_GETTER

  QuillonEnvironment environment() const { return environment_(); }

 private:
  const ServerConfig& config_;
  EnvironmentSource environment_;
};

// The developer panel's five toggles, one per environment. A handler acts only when its toggle is
// switched on: it stores that environment as the chosen one. Nothing reconnects or signs in again;
// the choice applies to the addresses built afterwards.
class EnvironmentSwitcher {
 public:
  using CurrentEnvironment = std::function<QuillonEnvironment()>;
  using SetEnvironment = std::function<void(QuillonEnvironment)>;
  // Puts a toggle on or off without calling its handler.
  using ShowToggle = std::function<void(QuillonEnvironment, bool on)>;

  EnvironmentSwitcher(CurrentEnvironment current, SetEnvironment set, ShowToggle show);

  // Switches on the toggle of the current environment and the others off.
  void Initialize();

  void LiveToggleVlaueChangeListener(bool on) { toggled(QuillonEnvironment::Live, on); }
  void TestToggleValueChangeListener(bool on) { toggled(QuillonEnvironment::Test, on); }
  void LocalToggleValueChangeListener(bool on) { toggled(QuillonEnvironment::Local, on); }
  void StageToggleValueChangeListener(bool on) { toggled(QuillonEnvironment::Stage, on); }
  void PreviewToggleValueChangeListener(bool on) { toggled(QuillonEnvironment::Preview, on); }

 private:
  void toggled(QuillonEnvironment env, bool on);

  CurrentEnvironment current_;
  SetEnvironment set_;
  ShowToggle show_;
};

// The session token (`JWT`: the websocket's "token" query value and the "jwt" header of marked
// requests) and the team token (`TeamJwt`: the "jwt" header of team requests). Empty means not
// set. Neither may ever be written to a log.
struct SessionTokens {
  std::string JWT;
  std::string TeamJwt;

  // The tokens of the running session.
  static SessionTokens& current();
};

}  // namespace tess::link
