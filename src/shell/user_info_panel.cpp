/*
 * Fills one profile card with the player's own data or another user's, and slides it in and out.
 * The public show methods fill the labels, team and badges first and then call slideIn; the show
 * and hide coroutines move the card and set canMove to false until the slide is over. While it is
 * false, a request to show or close is dropped before anything on the card changes. userId names
 * the profile on the card, and a late report answer is compared with it. Hooks in services, where
 * set, take over the drawing of team and badges.
 */
#include "shell/user_info_panel.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "link/hub_requests.h"
#include "localisation/texts.h"
#include "platform/core/log.h"
#include "platform/scene/node.h"
#include "platform/scene/while_alive.h"
#include "shell/application.h"
#include "shell/lobby.h"
#include "shell/node_tweens.h"
#include "shell/popups.h"
#include "shell/sound.h"

namespace tess::shell {
namespace {

namespace lm = LanguageManager;

scene::Handle<UserInfoPanel> g_instance;

constexpr float kCrownStart = 1.3f;

// These small helpers skip an empty handle, so the filling code below can name its labels without
// testing each one.
void write(const scene::Handle<scene::Text>& label, const std::string& text) {
  if (auto* t = label.get()) t->setText(text);
}
void paint(const scene::Handle<scene::Text>& label, render::Color c) {
  if (auto* t = label.get()) t->setColor(c);
}
template <class C>
void activate(const scene::Handle<C>& h, bool on) {
  if (auto* c = h.get()) c->node().setActive(on);
}
void activate(const scene::NodeHandle& h, bool on) {
  if (auto* n = h.get()) n->setActive(on);
}

void playSlide() {
  if (auto* sound = SoundManager::instance()) sound->PlaySingle("Slide Short");
}

tween::Tween fillTo(scene::Image* image, float to, float duration) {
  // With no image the caller gets an empty tween, on which it still chains its ease and id.
  if (!image) return {};
  scene::Handle<scene::Image> h(image);
  return tween::to<float>(
      image->lifetimeToken(), [h] { return h ? h->fillAmount() : 0.f; },
      scene::whileAlive(h, &scene::Image::setFillAmount),
      to, duration);
}

tween::Tween sliderTo(scene::Slider* slider, float to, float duration) {
  if (!slider) return {};
  scene::Handle<scene::Slider> h(slider);
  return tween::to<float>(
      slider->lifetimeToken(), [h] { return h ? h->normalizedValue() : 0.f; },
      [h](float v) {
        if (auto* s = h.get()) s->setNormalizedValue(v, false);
      },
      to, duration);
}

// The fade image's colour with only its alpha moving.
tween::Tween fadeAlphaTo(scene::Graphic* g, float alpha, float duration) {
  if (!g) return {};
  // The colour is read when the fade starts, so red, green and blue keep the values they have at
  // that moment.
  render::Color c = g->color();
  c.a = alpha;
  return colorTo(g, c, duration);
}

}  // namespace

UserInfoPanel* UserInfoPanel::instance() { return g_instance.get(); }

// Doubles keep the subtraction from overflowing at the ends of the int range. Between 100 and 300,
// 150 points give 0.25, 50 give 0 and 400 give 1; a span of zero or less gives 0.
float UserInfoPanel::experienceFraction(int points, int lowedge, int edge) {
  const double span = static_cast<double>(edge) - lowedge;
  if (span <= 0) return 0.f;
  return static_cast<float>(std::clamp((static_cast<double>(points) - lowedge) / span, 0.0, 1.0));
}

// No games, or a rate that is not a finite number, reads "0%". A rate of 0.125 is 12.5 percent and
// becomes "12%", while 0.375 is 37.5 and becomes "38%".
std::string UserInfoPanel::winRateText(int total, float rate) {
  if (total == 0 || !std::isfinite(rate)) return "0%";
  // The current rounding mode is to nearest, halves to even, like the rate's own percentage.
  const double percent = std::nearbyint(static_cast<double>(rate) * 100.0);
  return fmt::format("{}%", static_cast<long long>(percent));
}

void UserInfoPanel::onCreated() {
  g_instance = this;
  // The paths must match the node names in the panel's template. "Fade" is fetched twice: as the
  // graphic that darkens the background and as the button that closes the card when tapped.
  fade_ = require<scene::Graphic>("Fade");
  fader_ = require<scene::Button>("Fade");
  main_ = requireNode("Main");
  team_ = requireNode("Team");
  close_ = require<scene::Button>("Main/Close");
  avatar_ = require<scene::RawImage>("Main/Avatar/Picture");
  avatarVip_ = require<scene::RawImage>("Main/Avatar/VipPicture");
  frame_ = require<scene::Image>("Main/Avatar/Frame");
  level_ = require<scene::Text>("Main/Avatar/Level/Plain");
  levelVip_ = require<scene::Text>("Main/Avatar/Level/VIP");
  name_ = require<scene::Text>("Main/Name");
  editName_ = require<scene::Button>("Main/EditName");
  idLabel_ = require<scene::Text>("Main/Id/Label");
  idNumber_ = require<scene::Text>("Main/Id/Number");
  copy_ = require<scene::Button>("Main/Id/Copy");
  copied_ = require<scene::Text>("Main/Id/Copied");
  experience_ = require<scene::Slider>("Main/Experience/Plain");
  experienceVip_ = require<scene::Slider>("Main/Experience/VIP");
  vipDays_ = require<scene::Text>("Main/VipDays");
  games_ = require<scene::Text>("Main/Stats/Games/Value");
  winRateText_ = require<scene::Text>("Main/Stats/WinRate/Value");
  winRateFill_ = require<scene::Image>("Main/Stats/WinRate/Ring/Fill");
  crown_ = require<scene::Image>("Main/Stats/WinRate/Crown");
  leaveRateFill_ = require<scene::Image>("Main/LeaveRate/Fill");
  resetLeaveRate_ = require<scene::Button>("Main/LeaveRate/Reset");
  report_ = require<scene::Button>("Main/Report");
  reportText_ = require<scene::Text>("Main/Report/Label");
  badges_ = requireNode("Main/Badges");
  cards_ = requireNode("Main/Cards");
  teamName_ = require<scene::Text>("Team/Name");
  teamStats_ = require<scene::Text>("Team/Stats");
  // isShown reads this node's active flag, so the panel counts as closed from the start.
  activate(main_, false);
  if (auto* f = fade_.get()) {
    f->setColor(menuFadeColor2);
    // The transparent cover would otherwise catch taps meant for what lies under it; show() turns
    // this on and hide() off again.
    f->setRaycastTarget(false);
  }
}

void UserInfoPanel::onStart() {
  scene::Handle<UserInfoPanel> self(this);
  // Handlers go through a handle, so a click that comes after the panel's end does nothing. The
  // subscriptions are kept in clicks_ until onDestroy clears it.
  auto bind = [&](const scene::Handle<scene::Button>& button, void (UserInfoPanel::*handler)()) {
    if (auto* b = button.get())
      clicks_ += b->onClick.subscribe([self, handler] {
        if (auto* p = self.get()) (p->*handler)();
      });
  };
  bind(close_, &UserInfoPanel::Close);
  bind(fader_, &UserInfoPanel::Close);
  bind(editName_, &UserInfoPanel::OnEditName);
  bind(report_, &UserInfoPanel::OnReport);
  bind(copy_, &UserInfoPanel::OnCopyId);
  bind(resetLeaveRate_, &UserInfoPanel::OnResetLeaveRate);
}

void UserInfoPanel::onDestroy() {
  BaseView::onDestroy();
  clicks_.clear();
  // Only the registered panel clears the handle; an older one going away leaves its successor in
  // place.
  if (g_instance.get() == this) g_instance.reset();
}

// Stays true during the slide out, because hide() switches the node off only when the move has
// ended.
bool UserInfoPanel::isShown() const {
  const scene::Node* m = main_.get();
  return m && m->activeSelf();
}

// ---- filling ------------------------------------------------------------------------------------

void UserInfoPanel::fillCommon(const Look& look) {
  write(games_, std::to_string(look.total));
  write(name_, look.name);
  // This is the share of the ring that afterSlideIn fills, so it must be set before the slide
  // ends. It is held between 0 and 1, and no games or a broken rate leave the ring empty.
  winRate = look.total != 0 && std::isfinite(look.rate) ? std::clamp(look.rate, 0.f, 1.f) : 0.f;
  write(winRateText_, winRateText(look.total, look.rate));
  // Level and avatar exist in a plain and a VIP layout. The text and picture go to the one that
  // fits this profile, and the other is switched off, since the card may have shown a different
  // kind of user before.
  write(look.vip ? levelVip_ : level_, std::to_string(look.level));
  activate(levelVip_, look.vip);
  activate(level_, !look.vip);
  render::BitmapPtr picture = look.avatar;
  // Without a picture the default avatar 0 is asked for; if that hook is not set either, the
  // texture becomes null.
  if (!picture && services.defaultAvatar) picture = services.defaultAvatar(0);
  if (auto* a = look.vip ? avatarVip_.get() : avatar_.get()) a->texture = picture;
  activate(avatarVip_, look.vip);
  activate(avatar_, !look.vip);
  if (!look.vip) {
    const int index = MenuManager::levelHolderIndex(look.level);
    // A level whose index lies past the end of frameSprites leaves the frame's sprite as it was.
    if (auto* f = frame_.get(); f && index < static_cast<int>(frameSprites.size())) f->setSprite(frameSprites[index]);
  }
  activate(frame_, !look.vip);
}

void UserInfoPanel::fillOwn() {
  const link::Account& a = link::Account::current();
  userId = a.userId;
  // OnReport tests this flag first, so the player cannot report himself even if the button were
  // pressed.
  reportable_ = false;
  activate(idLabel_, true);
  activate(idNumber_, true);
  activate(copy_, true);
  activate(copied_, false);
  write(idNumber_, std::to_string(a.userId));
  activate(editName_, true);
  // The own leave rate with its reset (VIP only; the reset tells a player without VIP so).
  if (scene::Image* fill = leaveRateFill_.get(); fill && fill->node().parent()) fill->node().parent()->setActive(true);
  activate(resetLeaveRate_, true);
  activate(report_, false);
  fillCommon({a.username, a.level, a.total, a.rate, a.isVIP, a.avatar});
  const float fraction = experienceFraction(a.points, a.lowedge, a.edge);
  const render::Color colour = a.isVIP ? vipColor : simpleColor;
  paint(levelVip_, vipColor);
  paint(name_, colour);
  paint(idLabel_, colour);
  paint(idNumber_, colour);
  scene::Slider* shown = a.isVIP ? experienceVip_.get() : experience_.get();
  activate(experienceVip_, a.isVIP);
  activate(experience_, !a.isVIP);
  if (shown) {
    // Emptied first, so the bar grows from 0 each time the own profile is opened and not from
    // where it last stood.
    shown->setNormalizedValue(0.f, false);
    sliderTo(shown, fraction, 0.35f);
  }
  activate(vipDays_, a.isVIP);
  if (a.isVIP) write(vipDays_, lm::UserInfo_VIPDays(a.GetVipDays()));
}

// The same nodes serve both kinds of profile, so whatever fillOwn switches on for the player alone
// has to be switched off here. A new control for the own profile needs a line in both methods.
void UserInfoPanel::fillOther(const Look& look) {
  activate(editName_, false);
  if (scene::Image* fill = leaveRateFill_.get(); fill && fill->node().parent()) fill->node().parent()->setActive(false);
  activate(resetLeaveRate_, false);
  activate(experience_, false);
  activate(experienceVip_, false);
  activate(vipDays_, false);
  activate(idLabel_, false);
  activate(idNumber_, false);
  activate(copy_, false);
  activate(copied_, false);
  fillCommon(look);
  paint(name_, look.vip ? vipColor : simpleColor);
  if (look.vip) paint(idLabel_, vipColor);
}

void UserInfoPanel::ShowPlayerPanel() {
  // Tested before the filling and not just in slideIn, or a card in motion would change its
  // contents under the player's eyes.
  if (!canMove) return;
  fillOwn();
  const link::Account& a = link::Account::current();
  showBadges(a.badgeLevelsDictionary);
  showTeam(a.teamUserInfoData);
  slideIn();
}

void UserInfoPanel::ShowUserPanel(int id, const std::string&, const std::string& name, int total, int level,
                                  render::BitmapPtr avatar, bool isVIP,
                                  const std::map<std::string, std::int32_t>& badgeLevels, float rate,
                                  const std::optional<link::TeamUserInfoData>& teamUserInfoData) {
  if (!canMove) return;
  // Must be set before setReportButton, which looks for the seat by this id.
  userId = id;
  setReportButton();
  fillOther({name, level, total, rate, isVIP, std::move(avatar)});
  showTeam(teamUserInfoData);
  showBadges(badgeLevels);
  slideIn();
}

void UserInfoPanel::ShowUserPanel(const link::TeamMemberInfo& member, const std::map<std::string, std::int32_t>& badgeLevels) {
  if (!canMove) return;
  render::BitmapPtr picture = services.cachedTeamAvatar ? services.cachedTeamAvatar(member.userId) : nullptr;
  if (!picture && services.defaultAvatar) picture = services.defaultAvatar(0);
  userId = member.userId;
  // A profile opened from a team member offers no report, so a flag left from an earlier user is
  // cleared along with the button.
  reportable_ = false;
  activate(report_, false);
  fillOther({member.name, member.level, member.total, member.rate, member.vip, picture});
  write(idNumber_, std::to_string(member.userId));
  if (services.showTeamMember) {
    // The block is switched on before the hook fills it. With the hook set, this path skips
    // showTeam altogether.
    activate(team_, true);
    services.showTeamMember(member);
    showBadges(badgeLevels);
    slideIn();
    return;
  }
  link::TeamUserInfoData team;
  team.userId = member.userId;
  team.totalGames = member.totalGames;
  team.totalStars = member.totalStars;
  team.totalBattles = member.totalBattles;
  team.leader = member.leader;
  showTeam(team);
  showBadges(badgeLevels);
  slideIn();
}

void UserInfoPanel::showTeam(const std::optional<link::TeamUserInfoData>& team) {
  // The hook also receives an empty value and decides itself what to show for a player without a
  // team. The plain layout below hides the block unless the data carries a team id.
  if (services.showTeam) {
    activate(team_, true);
    services.showTeam(team);
    return;
  }
  const bool inTeam = team && team->teamId.has_value();
  activate(team_, inTeam);
  if (!inTeam) return;
  write(teamName_, team->name);
  write(teamStats_, fmt::format("★ {}   ⚑ {}", team->totalStars, team->totalBattles));
}

void UserInfoPanel::OnBadgePressed(const std::string& badgeId) {
  // Badges do not lead away from a running game or from the open teams screen; an unset hook
  // counts as that screen being closed.
  if (MenuManager::inGame || (services.teamsScreenOpen && services.teamsScreenOpen())) return;
  // The screen is shown first: its list exists once it has been shown.
  MenuManager::StaticSwitchMenuElement("Badges");
  if (services.focusBadge) services.focusBadge(badgeId);
  Close();
}

void UserInfoPanel::showBadges(const std::map<std::string, std::int32_t>& badgeLevels) {
  scene::Node* row = badges_.get();
  if (!row) return;
  // The hook draws into the row itself, so the plain marks below are neither made nor removed when
  // it is set.
  if (services.showBadges) {
    services.showBadges(*row, badgeLevels);
    return;
  }
  // One mark per earned badge, made again for every profile.
  for (scene::Node* old : row->children()) old->destroy();
  // Marks are 64 wide and placed 72 apart, which leaves a gap of 8: the first three stand at 0, 72
  // and 144. A badge of level 0 or less takes no place, and the map's key order keeps the row in
  // the same order for every profile.
  float x = 0.f;
  for (const auto& [badge, level] : badgeLevels) {
    if (level <= 0) continue;
    scene::Node* mark = row->createChild(badge);
    mark->transform().setAnchors({0.f, 0.5f}, {0.f, 0.5f});
    mark->transform().setPivot({0.f, 0.5f});
    mark->transform().setSizeDelta({64.f, 64.f});
    mark->transform().setAnchoredPosition({x, 0.f});
    auto* star = mark->addComponent<scene::Image>();
    star->setSpriteByName("icon/star");
    star->setColor(level >= 5 ? render::Color(1.f, 0.78f, 0.3f, 1.f) : render::Color(0.85f, 0.85f, 0.8f, 1.f));
    star->setRaycastTarget(false);
    scene::Node* number = mark->createChild("Level");
    // Anchors from 0 to 1 with a width delta of 0 give the number the full width of its mark, so
    // the centred text stands in the middle of the star's width.
    number->transform().setAnchors({0.f, 0.f}, {1.f, 0.f});
    number->transform().setPivot({0.5f, 1.f});
    number->transform().setSizeDelta({0.f, 28.f});
    auto* text = number->addComponent<scene::Text>();
    text->setText(std::to_string(level));
    text->setFontSize(22.f);
    text->setAlignment(scene::Alignment::MiddleCenter);
    text->setRaycastTarget(false);
    x += 72.f;
  }
}

// ---- report -------------------------------------------------------------------------------------

void UserInfoPanel::setReportButton() {
  // Only a user for whom findSeat returns a seat can be reported; without the hook there is no
  // seat and the button stays hidden. Someone reported already keeps a visible button that cannot
  // be pressed.
  std::optional<UserInfoSeat> seat = services.findSeat ? services.findSeat(userId) : std::nullopt;
  reportable_ = seat.has_value();
  activate(report_, reportable_);
  if (!seat) return;
  if (auto* b = report_.get()) b->setInteractable(!seat->reported);
  write(reportText_, seat->reported ? lm::UserInfo_ReportedText() : lm::UserInfo_ReportText());
}

void UserInfoPanel::OnReport() {
  if (!reportable_) return;
  // Looked up again, because the seat may have been left or marked since the card was filled.
  std::optional<UserInfoSeat> seat = services.findSeat ? services.findSeat(userId) : std::nullopt;
  link::HubRequests* requests = link::HubRequests::instance();
  if (!seat || seat->reported || !requests) return;
  // Switched off before the request goes out, so a second tap cannot send the same report while
  // the answer is pending.
  if (auto* b = report_.get()) b->setInteractable(false);
  // The answer needs the id the report was made for; userId changes as soon as another profile is
  // opened.
  const int reported = userId;
  scene::Handle<UserInfoPanel> self(this);
  requests->ReportUser(link::Account::current().userId, reported, seat->partner,
                       services.roomId ? services.roomId() : std::string(), [self, reported](bool accepted) {
                         UserInfoPanel* p = self.get();
                         if (!p) return;
                         // The seat is marked even when the card has moved on to another user,
                         // since the mark belongs to the reported player and not to what is on
                         // screen.
                         if (accepted && p->services.markReported) p->services.markReported(reported);
                         if (p->userId != reported) return;  // another profile is shown by now
                         if (accepted) {
                           write(p->reportText_, lm::UserInfo_ReportedText());
                         } else if (auto* b = p->report_.get()) {
                           // A refused report may be tried again.
                           b->setInteractable(true);
                         }
                       });
}

// ---- own profile's buttons ------------------------------------------------------------------------

void UserInfoPanel::OnCopyId() {
  const scene::Text* number = idNumber_.get();
  if (!number) return;
  Application::SetClipboardText(number->text());
  // An earlier notice still waiting would wake up and hide the new one too soon, so it is stopped
  // before the next begins.
  copiedTask_.stop();
  copiedTask_ = startTask(copiedNotice());
}

Task UserInfoPanel::copiedNotice() {
  // The notice takes the place of the number for kCopiedSeconds and then gives it back.
  activate(idNumber_, false);
  write(copied_, lm::Friends_Copied());
  activate(copied_, true);
  co_await WaitSeconds(kCopiedSeconds);
  activate(idNumber_, true);
  activate(copied_, false);
}

void UserInfoPanel::OnEditName() {
  if (link::Account::current().isVIP) {
    slideOut();
    PopUps::VIP_EditName();
  } else {
    PopUps::VIP_Required();
  }
}

void UserInfoPanel::OnResetLeaveRate() {
  if (!link::Account::current().isVIP) {
    PopUps::VIP_Required();
    return;
  }
  if (!services.eraseLeaveRate) return;
  scene::Handle<UserInfoPanel> self(this);
  services.eraseLeaveRate([self](bool accepted) {
    UserInfoPanel* p = self.get();
    if (!accepted) {
      if (p && p->services.showMessage) p->services.showMessage(lm::Team_Info_RequestError());
      return;
    }
    // The account is updated even if the panel has gone in the meantime; only the bar's animation
    // needs the panel.
    link::Account::current().outs = 0;
    if (p) fillTo(p->leaveRateFill_.get(), 0.f, 0.5f).setEase(tween::Ease::OutExpo);
  });
}

// ---- slides -------------------------------------------------------------------------------------

void UserInfoPanel::Close() { slideOut(); }

void UserInfoPanel::slideIn() {
  if (!canMove) return;
  Show();
}

void UserInfoPanel::slideOut() {
  // The close button and the cover both lead here, so a second tap during the slide, or on a
  // closed card, must not start another hide.
  if (!canMove || !isShown()) return;
  Hide();
}

Task UserInfoPanel::show(Action beforeShow, Action afterShow) {
  if (beforeShow) beforeShow();
  canMove = false;
  playSlide();
  // Stops what the last hide left running under its id, or its fade would pull the cover's alpha
  // the other way.
  tween::kill(kHideId);
  activate(main_, true);
  if (auto* f = fade_.get()) {
    // From here the cover takes the taps beside the card, which keeps them off the lobby and
    // closes the card once it stands still.
    f->setRaycastTarget(true);
    fadeAlphaTo(f, menuFadeColor.a, kCoverFadeSeconds).setId(kShowId);
  }
  tween::Tween move = moveAnchoredX(main_.get(), 0.f, moveTime).setId(kShowId);
  moveAnchoredX(team_.get(), kTeamShownX, moveTime);
  activate(badges_, true);
  // Both rings start empty and the crown enlarged, so that the ring's fill and the crown's
  // shrinking in afterSlideIn have somewhere to start from.
  if (auto* i = leaveRateFill_.get()) i->setFillAmount(0.f);
  if (auto* i = winRateFill_.get()) i->setFillAmount(0.f);
  if (auto* c = crown_.get()) c->node().transform().setLocalScale({kCrownStart, kCrownStart, 1.f});
  playCards();
  // Only the main card's move is waited for; the team block runs beside it with the same moveTime.
  co_await move;
  afterSlideIn();
  if (afterShow) afterShow();
}

void UserInfoPanel::afterSlideIn() {
  tween::kill(kStatsId);
  // The target is the present fill plus winRate. As show() has set the fill to 0, a rate of 0.55
  // ends at 0.55; without that reset, repeated openings would add up.
  fillTo(winRateFill_.get(), (winRateFill_ ? winRateFill_->fillAmount() : 0.f) + winRate, kStatsFillSeconds)
      .setEase(tween::Ease::OutExpo)
      .setDelay(kStatsFillDelay)
      .setId(kStatsId);
  if (auto* c = crown_.get()) scaleTo(&c->node(), {1.f, 1.f, 1.f}, kCrownSeconds).setEase(tween::Ease::InExpo);
  playCards();
  // Until this line the card can neither be closed nor given another profile.
  canMove = true;
}

Task UserInfoPanel::hide(Action beforeHide, Action afterHide) {
  if (beforeHide) beforeHide();
  canMove = false;
  playSlide();
  tween::kill(kShowId);
  if (auto* f = fade_.get()) {
    // Taps pass through as soon as the card starts to leave, not when the fade is over.
    f->setRaycastTarget(false);
    fadeAlphaTo(f, menuFadeColor2.a, kCoverFadeSeconds).setId(kHideId);
  }
  tween::Tween move = moveAnchoredX(main_.get(), kHiddenX, moveTime).setId(kHideId);
  moveAnchoredX(team_.get(), kTeamHiddenX, moveTime);
  activate(badges_, false);
  co_await move;
  canMove = true;
  // Switched off after the move, or the card would vanish at once and not slide away.
  activate(main_, false);
  activate(report_, false);
  if (afterHide) afterHide();
}

void UserInfoPanel::playCards() {
  scene::Node* cards = cards_.get();
  if (!cards) return;
  const std::vector<scene::Node*> fan = cards->children();
  for (std::size_t i = 0; i < fan.size(); ++i) {
    // Cards fan out 14 degrees apart around the middle: five take -28, -14, 0, 14 and 28, four
    // take -21, -7, 7 and 21, and a single one stays at 0.
    const float angle = (static_cast<float>(i) - (static_cast<float>(fan.size()) - 1.f) / 2.f) * 14.f;
    // Folded back first, because show() and afterSlideIn both play the fan and the second run has
    // to open from 0 again.
    fan[i]->transform().setLocalEulerAngles({0.f, 0.f, 0.f});
    rotateZTo(fan[i], angle, 0.35f).setEase(tween::Ease::OutBack);
  }
}

}  // namespace tess::shell
