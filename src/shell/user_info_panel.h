#pragma once
// The slide-in profile panel: the signed-in player's own profile (from the account), another
// player's profile opened from a seat at the table, or a team member's profile. It shows the name,
// the level with its frame, the games played, the win rate, the experience bar and the VIP days
// (own profile), the badges and the team block; the own profile can copy its id and edit its name
// (VIP), another player at the table can be reported.
//
// What belongs to the table (its seats, its room id) and to the teams (their cached pictures) is
// reached through UserInfoServices; unset services mean no seat, no room and no picture. Slides
// ignore every request while one runs. Main thread only.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "link/account.h"
#include "link/team_records.h"
#include "platform/core/event.h"
#include "platform/core/task.h"
#include "platform/render/sprites.h"
#include "platform/render/types.h"
#include "platform/scene/canvas.h"
#include "platform/scene/graphic.h"
#include "platform/scene/image.h"
#include "platform/scene/object.h"
#include "platform/scene/selectable.h"
#include "platform/scene/slider.h"
#include "platform/scene/text.h"
#include "shell/views.h"

namespace tess::shell {

// A seat of the table (left, top or right) as the profile panel needs it.
struct UserInfoSeat {
  int userId = 0;
  bool reported = false;  // a report of this seat's player was accepted already
  bool partner = false;   // the top seat
};

struct UserInfoServices {
  // The seat whose player has this id, among the left, top and right seats.
  std::function<std::optional<UserInfoSeat>(int userId)> findSeat;
  std::function<void(int userId)> markReported;
  // The table's room id, sent with a report.
  std::function<std::string()> roomId;
  // The teams controller's cached picture of a member.
  std::function<render::BitmapPtr(int userId)> cachedTeamAvatar;
  // The default picture of a gender.
  std::function<render::BitmapPtr(int gender)> defaultAvatar;
  // The strip of badges: shows the levels (id to level) on the strip node, its entries' presses
  // going to OnBadgePressed. Unset: a plain mark per earned badge.
  std::function<void(scene::Node& strip, const std::map<std::string, std::int32_t>& levels)> showBadges;
  // The badges screen brought to a badge's row; whether a teams screen is open.
  std::function<void(const std::string& badgeId)> focusBadge;
  std::function<bool()> teamsScreenOpen;
  // The VIP reset of the own leave rate: `done(accepted)`; and a message to the player.
  std::function<void(std::function<void(bool accepted)> done)> eraseLeaveRate;
  std::function<void(const std::string& text)> showMessage;
  // The team block of the teams feature: a player's team summary, or a member of the own team.
  std::function<void(const std::optional<link::TeamUserInfoData>& team)> showTeam;
  std::function<void(const link::TeamMemberInfo& member)> showTeamMember;
};

class UserInfoPanel : public BaseView {
 public:
  static constexpr const char* kShowId = "sp";
  static constexpr const char* kHideId = "hp";
  static constexpr const char* kStatsId = "statsAnim";
  static constexpr float kHiddenX = -808.9f;
  static constexpr float kTeamShownX = 717.f;
  static constexpr float kTeamHiddenX = -800.f;
  // The cover behind the panel darkens as it opens, and clears as it closes.
  static constexpr float kCoverFadeSeconds = 1.f;
  static constexpr float kStatsFillDelay = 0.1f;      // the win rate's ring fills this long after the slide
  static constexpr float kStatsFillSeconds = 0.75f;   // taking this long
  static constexpr float kCrownSeconds = 0.35f;       // the crown shrinks into place
  static constexpr float kCopiedSeconds = 2.f;        // "copied" stands in for the id this long

  // Template settings.
  float moveTime = 0.15f;
  render::Color menuFadeColor{0.f, 0.f, 0.f, 0.6f};
  render::Color menuFadeColor2{0.f, 0.f, 0.f, 0.f};
  render::Color simpleColor = render::Color::white();
  render::Color vipColor{1.f, 0.84f, 0.3f, 1.f};
  std::vector<render::SpriteHandle> frameSprites;

  UserInfoServices services;

  // The shown player, whether a slide may start, the shown win rate (0 to 1).
  int userId = 0;
  bool canMove = true;
  float winRate = 0;

  static UserInfoPanel* instance();

  void ShowPlayerPanel();
  void ShowUserPanel(int userId, const std::string& username, const std::string& name, int total, int level,
                     render::BitmapPtr avatar, bool isVIP, const std::map<std::string, std::int32_t>& badgeLevels,
                     float rate, const std::optional<link::TeamUserInfoData>& teamUserInfoData);
  void ShowUserPanel(const link::TeamMemberInfo& member, const std::map<std::string, std::int32_t>& badgeLevels);
  void Close();

  // A badge of the strip pressed: away from a table and the teams screens, the badges screen opens
  // at that badge's row and the panel goes.
  void OnBadgePressed(const std::string& badgeId);

  void OnReport();
  void OnCopyId();
  void OnEditName();
  // The own leave rate's reset: VIP only (else the VIP-required notice); emptied once accepted.
  void OnResetLeaveRate();

  bool isShown() const;

  // (points - lowedge) / (edge - lowedge) within 0 to 1; 0 when the bounds leave no span.
  static float experienceFraction(int points, int lowedge, int edge);
  // The rate as a whole percentage, halves to the even neighbour; "0%" for a player without games.
  static std::string winRateText(int total, float rate);

 protected:
  void onCreated() override;
  void onStart() override;
  void onDestroy() override;
  Task show(Action beforeShow, Action afterShow) override;
  Task hide(Action beforeHide, Action afterHide) override;

 private:
  struct Look {
    std::string name;
    int level = 0;
    int total = 0;
    float rate = 0;
    bool vip = false;
    render::BitmapPtr avatar;
  };
  void fillCommon(const Look& look);
  void fillOwn();
  void fillOther(const Look& look);
  void showTeam(const std::optional<link::TeamUserInfoData>& team);
  void showBadges(const std::map<std::string, std::int32_t>& badgeLevels);
  void setReportButton();
  void slideIn();
  void slideOut();
  void afterSlideIn();
  void playCards();
  Task copiedNotice();

  scene::NodeHandle main_, team_, badges_, cards_;
  scene::Handle<scene::Graphic> fade_;
  scene::Handle<scene::Button> close_, fader_, editName_, resetLeaveRate_, report_, copy_;
  scene::Handle<scene::Text> games_, winRateText_, name_, level_, levelVip_, idLabel_, idNumber_, vipDays_, copied_,
      reportText_, teamName_, teamStats_;
  scene::Handle<scene::Image> winRateFill_, leaveRateFill_, frame_, crown_;
  scene::Handle<scene::Slider> experience_, experienceVip_;
  scene::Handle<scene::RawImage> avatar_, avatarVip_;
  TaskHandle copiedTask_;
  bool reportable_ = false;
  SubscriptionBag clicks_;
};

}  // namespace tess::shell
