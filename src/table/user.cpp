/*
 * Turns calls about one seat into changes of scene nodes, with a missing node or component skipped
 * or logged. setUserInfo fills the seat and ResetStates empties it; the flags isBot and isVIP, set
 * in between, decide which avatar, badge and name the helpers showAvatars and showLevel put up.
 * Bidding signs, badge flips and the score count run over time, so each new run first stops the
 * one before, by node, by tween id or by task handle. Card calls go through a lazily found
 * CardsManager, and the Bottom seat often takes a separate path from the other seats.
 */
#include "table/user.h"

#include "link/room_type.h"
#include "platform/scene/while_alive.h"
#include "table/chat_panel.h"

#include <charconv>

#include <fmt/format.h>

#include "localisation/texts.h"
#include "platform/core/log.h"
#include "platform/scene/transform_tweens.h"
#include "platform/scene/world.h"
#include "platform/tween/tween.h"
#include "table/bot_avatars.h"
#include "table/cards_manager.h"
#include "table/emoji_show.h"
#include "table/game_manager.h"
#include "table/game_menu_manager.h"
#include "table/gift_views.h"
#include "table/talking_cloud.h"
#include "table/timeout_counter.h"
#include "table/durations.h"

namespace tess::table {
namespace {

// Index of the fifth level sprite. levelBadge returns 0 to 3, so a VIP badge never shares a
// picture with a level.
constexpr int kVipBadge = 4;
constexpr float kRevealDelay = durations::kBidRevealDelay;
// The three widths of the contract circle: suit alone, with the number, with the capout mark. The
// height stays 80, so the circle only grows sideways.
constexpr scene::Vec2 kCircleRest{80, 80};
constexpr scene::Vec2 kCircleNumber{160, 80};
constexpr scene::Vec2 kCircleCapout{230, 80};

void setActive(const scene::NodeHandle& h, bool active) {
  if (scene::Node* n = h.get()) n->setActive(active);
}

bool isActive(const scene::NodeHandle& h) {
  const scene::Node* n = h.get();
  return n && n->activeSelf();
}

void setText(const scene::Handle<scene::Text>& t, std::string text) {
  if (scene::Text* x = t.get()) x->setText(std::move(text));
}

}  // namespace

// One event shared by all seats, created on first use. A subscriber learns which seat was pressed
// from the argument.
Event<const User&>& User::onProfileRequested() {
  static Event<const User&> event;
  return event;
}

void User::onCreated() {
  // A manager set beforehand is kept; the scene is searched only when the handle is empty.
  if (!cardsManager.get())
    if (scene::World* w = world()) cardsManager = w->findFirstComponent<CardsManager>();
  ClearSigns();
  setActive(loadingCircleRect, false);
  // The template's sprite has to be saved before setAvatar can replace it, because setAvatar and
  // ResetStates fall back to it.
  if (const scene::Image* plain = avatarSimpleImage.get()) defaultAvatar_ = plain->sprite();
  // At 270 degrees the bot badge stands edge-on and cannot be seen. A quarter turn from there
  // brings it to 360, which is facing the viewer.
  if (scene::Node* bot = botSignRect.get()) bot->transform().setLocalEulerAngles({0, 270, 0});
  showAvatars();
  // The click handlers are bound to a handle of this seat and wrapped in whileAlive instead of
  // holding a bare pointer.
  scene::Handle<User> self(this);
  if (scene::Button* b = userButton.get()) buttons_ += b->onClick.subscribe(scene::whileAlive(self, &User::OnUserButton));
  if (scene::Button* b = giftButton.get()) buttons_ += b->onClick.subscribe(scene::whileAlive(self, &User::OnGiftButton));
}

// The tests run from the highest limit down and the first match wins, so their order matters.
// Level 100 fails the first two and gives 1, level 101 gives 2, and zero or a negative level gives
// 0.
int User::levelBadge(int level) {
  if (level > 500) return 3;
  if (level > 100) return 2;
  if (level > 50) return 1;
  return 0;
}

std::string User::displayName() const { return isBot ? botName_ : username; }

// ---- set-up ------------------------------------------------------------------------------------------

void User::showAvatars() {
  setActive(avatarBotGameobject, isBot);
  setActive(avatarSimpleGameobject, !isBot && !isVIP);
  setActive(avatarVIPGameobject, !isBot && isVIP);
}

// A VIP's number is still shown, but its badge and colour no longer depend on the level.
void User::showLevel() {
  scene::Text* text = levelText.get();
  if (text) text->setText(std::to_string(level));
  const int badge = isVIP ? kVipBadge : levelBadge(level);
  if (text) text->setColor(isVIP ? kVipLevelColour : render::Color::black());
  if (scene::Image* b = levelBackgroundImage.get()) b->setSprite(_levelSprites[static_cast<std::size_t>(badge)]);
}

// Call ResetStates before seating a new player: isBot is not cleared here, so a seat still in bot
// mode would keep the bot avatar.
void User::setUserInfo(const SeatPlayer& player, bool localPlayer) {
  isPlayer = localPlayer;
  _teamUserInfoData = player.teamInfo;
  // Set before showAvatars and showLevel below, which both read it.
  isVIP = player.isVIP;
  Reported = false;
  if (Username* plate = _username.get())
    plate->SetState(player.badgeLevel > 0 ? Username::State::BadgesCompleted : Username::State::Regular);
  id = player.userId;
  if (player.isBot && !isPlayer) {
    // SwitchToBot also picks the bot's picture and name. It does nothing if the seat is already in
    // bot mode.
    SwitchToBot(true);
  } else {
    // The display name is the player's "name"; the login name is not shown.
    username = player.name;
    level = player.level;
    if (Username* plate = _username.get()) plate->SetNameText(username);
  }
  showAvatars();
  // A bot's level is not taken over, so the level badge keeps what it showed before.
  if (!isBot) {
    level = player.level;
    showLevel();
  }
  if (SeatGiftView* gifts = userGift.get()) gifts->SetGifts(player.gifts);
  badgeLevelsDictionary = player.badgeLevelDictionary;
  total = player.total;
  rate = player.rate;
}

void User::setVIP(bool vip) {
  isVIP = vip;
  showAvatars();
  showLevel();
}

void User::setAvatar(render::SpriteHandle sprite) {
  // An empty sprite stands for "no picture" and brings back the template's one.
  if (!sprite) sprite = defaultAvatar_;
  if (!isBot)
    if (scene::Image* plain = avatarSimpleImage.get()) plain->setSprite(sprite);
  // The VIP image is written even while it is hidden, so a later setVIP(true) shows the right
  // picture without another call.
  if (scene::Image* vip = avatarVIPImage.get()) vip->setSprite(sprite);
  if (!isBot) showAvatars();
  setLoading(false);
}

void User::setLoading(bool active) {
  // The Bottom seat never gets a spinner; its circle stays off from onCreated.
  if (playerLocation == Location::Bottom) return;
  scene::Node* spinner = loadingCircleRect.get();
  if (!spinner) return;
  // Turns left from an earlier call are stopped first, or two of them would drive the same angle.
  scene::stopTweens(*spinner);
  spinner->setActive(active);
  if (!active) return;
  // Starting from 0, a turn to -360 ends in the pose it began with, so repeated turns join without
  // a jump.
  spinner->transform().setLocalEulerAngles({});
  scene::rotateTo(*spinner, {0, 0, -360}, kSpinnerTurnSeconds).setEase(tween::Ease::Linear).setLoops(-1);
}

void User::setLevel(int newLevel) {
  level = newLevel;
  showLevel();
}

// Changes the plate only. The username field keeps its value, which lets a waiting text stand on
// the plate without being taken for a player's name.
void User::InitializeUsername(Username::State state, const std::string& name) {
  if (Username* plate = _username.get()) {
    plate->SetState(state);
    plate->SetNameText(name);
  }
}

// Empties the seat for the next player. The fields id, total and rate are left as they are until
// setUserInfo writes them again.
void User::ResetStates() {
  if (haveScore) SetScore(0);
  StopTimeout();
  HideCloud();
  ClearSigns();
  // The bot badge is turned back at once and the bot mode is off.
  tween::kill("botsign" + std::to_string(seatNumber()), true);
  if (scene::Node* badge = levelSignRect.get()) badge->transform().setLocalEulerAngles({});
  if (scene::Node* bot = botSignRect.get()) bot->transform().setLocalEulerAngles({0, 270, 0});
  // The flag is cleared directly, not through SwitchToBot(false), which would play the flip and
  // would return early for the Bottom seat.
  isBot = false;
  isVIP = false;
  botName_.clear();
  showAvatars();
  if (Username* plate = _username.get()) {
    plate->SetState(Username::State::Regular);
    plate->SetNameText({});
  }
  if (!isPlayer) {
    // The seat's own picture goes; the default one stands in until the next player's arrives.
    if (scene::Image* plain = avatarSimpleImage.get()) plain->setSprite(defaultAvatar_);
    if (scene::Image* vip = avatarVIPImage.get()) vip->setSprite(defaultAvatar_);
  }
  // The level text becomes "0", and OnInfoButton relies on that text to ignore presses on an empty
  // seat.
  level = 0;
  showLevel();
  username.clear();
  if (SeatGiftView* gifts = userGift.get()) gifts->RemoveGifts();
}

void User::SetGifButtonActive(bool active) {
  if (scene::Button* b = giftButton.get()) b->node().setActive(active);
}

void User::SetGiftButtonInteractable(bool interactable) {
  if (scene::Button* b = giftButton.get()) b->setInteractable(interactable);
}

// The gift button stays visible during the bazar but does not react.
void User::ToggleBazarState(bool active) { SetGiftButtonInteractable(!active); }

// ---- bidding signs and clouds -------------------------------------------------------------------------

void User::ClearSigns() {
  setActive(contraSignGameobject, false);
  setActive(recontraSignGameobject, false);
  setActive(firstSignGameobject, false);
  setActive(talkedGameobject, false);
}

void User::setFirst(bool value) { setActive(firstSignGameobject, value); }

// Shows the sign at 1.4 times its size and lets it shrink to normal. Old tweens are stopped before
// the scale is set, so that a repeated sign starts again from the full punch.
void User::punchSign(const scene::NodeHandle& handle) {
  scene::Node* sign = handle.get();
  if (!sign) return;
  sign->setActive(true);
  scene::stopTweens(*sign);
  sign->transform().setLocalScale({kSignPunchScale, kSignPunchScale, 1});
  scene::scaleTo(*sign, {1, 1, 1}, kSignPunchSeconds).setEase(tween::Ease::InExpo);
  playWaveAt(handle);
}

void User::playWaveAt(const scene::NodeHandle& sign) {
  scene::Node* wave = waveAnimationRect.get();
  const scene::Node* at = sign.get();
  // Without both nodes the wave stays where it is, and the animation below still plays.
  if (wave && at) wave->transform().setWorldPosition(at->transform().worldPosition());
  if (scene::AnimationPlayer* player = waveAnimation.get()) {
    player->node().setActive(true);
    // The clip is started by the name of the current one; with no current clip the wave node is
    // only switched on.
    if (const scene::AnimationClip* clip = player->currentClip()) player->play(clip->name);
  }
}

void User::setContra() { punchSign(contraSignGameobject); }

void User::setRecontra() { punchSign(recontraSignGameobject); }

// Shows a contract on the seat's sign. All parts are hidden first, so a second contract opens from
// the closed circle again and does not show the earlier number at once.
void User::setTalk(int talkNumber, int cardType, bool isCapout) {
  setActive(talkedNumberGameobject, false);
  setActive(talkedCapoutGameobject, false);
  setActive(talkedTypeGameobject, false);
  setText(talkedNumberText, std::to_string(talkNumber));
  if (scene::Image* suit = talkedTypeImage.get()) {
    // The index comes from the caller and is checked before the array is read. With a value
    // outside 0 to 4 the error is logged, the previous picture stays and the rest of the sign
    // still appears.
    if (cardType >= 0 && cardType < static_cast<int>(talkTypeSprites.size())) {
      suit->setSprite(talkTypeSprites[static_cast<std::size_t>(cardType)]);
    } else {
      Log::error("User {}: a contract with suit {} has no picture", seatNumber(), cardType);
    }
  }
  // 1. The sign and its suit show at once.
  setActive(talkedGameobject, true);
  setActive(talkedTypeGameobject, true);
  // 2. A recontra sign moves beside the contract sign.
  float x = 0;
  // The offset depends on whether the recontra sign is up at this moment; otherwise x stays 0 and
  // both nodes return to their home place. A Right seat shifts to the left, for example to -130,
  // or to -170 with capout because the circle ends wider.
  if (isActive(recontraSignGameobject)) {
    switch (playerLocation) {
      case Location::Right: x = isCapout ? -170.f : -130.f; break;
      case Location::Top: x = isCapout ? 240.f : 170.f; break;
      default: x = isCapout ? 170.f : 130.f; break;
    }
  }
  for (const scene::NodeHandle& h : {recontraRect, waveAnimationRect})
    if (scene::Node* n = h.get()) n->transform().setAnchoredPosition({x, 0});
  // 3. The circle widens to reveal the number, and with capout the capout mark.
  scene::Node* circle = talkedCircleRect.get();
  // With no circle to animate, the final state is shown at once.
  if (!circle) {
    setActive(talkedNumberGameobject, true);
    setActive(talkedCapoutGameobject, isCapout);
    return;
  }
  circle->transform().setSize(kCircleRest);
  const std::string tweenId = "talkenCircle" + std::to_string(seatNumber());
  // Both steps of a capout reveal share this id, so one kill drops a whole earlier reveal before
  // the new one takes over the circle's size.
  tween::kill(tweenId);
  // The callbacks hold copies of the node handles and not the seat. setActive looks the node up
  // when the callback runs and skips it if it is gone.
  scene::NodeHandle number = talkedNumberGameobject, capout = talkedCapoutGameobject;
  auto showNumber = [number] { setActive(number, true); };
  if (!isCapout) {
    scene::sizeTo(*circle, kCircleNumber, durations::kBidCircleGrow)
        .setDelay(kRevealDelay)
        .setEase(tween::Ease::Linear)
        .setId(tweenId)
        .onComplete(showNumber);
    return;
  }
  scene::sizeTo(*circle, kCircleNumber, durations::kBidCircleStep)
      .setDelay(kRevealDelay)
      .setEase(tween::Ease::Linear)
      .setId(tweenId)
      .onComplete(showNumber);
  // The second step waits for the delay plus the length of the first, so the circle goes from 80
  // to 160, shows the number, then goes on to 230 and shows the capout mark.
  scene::sizeTo(*circle, kCircleCapout, durations::kBidCircleStep)
      .setDelay(kRevealDelay + durations::kBidCircleStep)
      .setEase(tween::Ease::Linear)
      .setId(tweenId)
      .onComplete([capout] { setActive(capout, true); });
}

void User::ShowTalk(int talkNumber, int cardType, bool isCapout) {
  if (TalkingCloud* cloud = talkingCloud.get()) cloud->Talk(talkNumber, cardType, isCapout, false);
}

void User::ShowTalk(const std::string& talk) {
  // The comparison is exact, including capitals: "pass" would hide by itself while "Pass" stays.
  const bool stays = talk == "Pass" || talk == "Contra" || talk == "Recontra";
  if (TalkingCloud* cloud = talkingCloud.get()) cloud->Talk(talk, !stays);
}

// An empty list leaves the cloud as it is.
void User::PublishAnnounce(const std::vector<std::string>& announces) {
  TalkingCloud* cloud = talkingCloud.get();
  if (!cloud || announces.empty()) return;
  // One word goes to the cloud as it came, so that the blot words of two cards stack.
  if (announces.size() == 1) {
    cloud->Talk(announces.front(), true);
    return;
  }
  // Several words: each in the current language, one per line.
  std::string text;
  for (const std::string& word : announces) {
    // The break goes before each word but the first, so two words give two lines with no empty
    // line at the end.
    if (!text.empty()) text += "\n";
    text += TalkingCloud::lookUp(word);
  }
  cloud->Talk(text, true);
}

void User::HideCloud() {
  if (TalkingCloud* cloud = talkingCloud.get()) cloud->HideCloud();
}

void User::SayBlot() { ShowTalk(std::string("blot")); }

void User::SayReblot() { ShowTalk(std::string("reblot")); }

// The names follow the suit numbers, so 2 gives "spades", and a number out of range gives "?".
// kNoTrump must stay the last index of kSuits, or the lookup could run past the array.
std::string User::bidText(int talkNumber, int cardType, bool isCapout) {
  static constexpr const char* kSuits[] = {"hearts", "diamonds", "spades", "clubs", "no trump"};
  const char* suit = cardType >= 0 && cardType <= kNoTrump ? kSuits[cardType] : "?";
  return fmt::format("{} {}", TalkingCloud::bidNumber(talkNumber, isCapout), suit);
}

std::string User::cloudShown() const {
  const TalkingCloud* cloud = talkingCloud.get();
  // The stage is tested first, so nothing is reported from a cloud that is not up.
  if (!cloud || cloud->stage == TalkingCloud::kNone) return {};
  if (auto bid = cloud->shownBid()) return bidText(bid->number, bid->suit, bid->capout);
  return cloud->shownText();
}

// ---- timer, emoji, gifts, chat ---------------------------------------------------------------------------

void User::Timeout(float time) {
  // The bot and VIP flags are handed over as they stand now, so they should be set before the
  // timer starts.
  if (TimeoutCounter* timer = timeoutCounter.get()) timer->Timeout(time, isBot, isVIP);
}

void User::StopTimeout() {
  if (TimeoutCounter* timer = timeoutCounter.get()) timer->StopTimer();
}

bool User::timerRunning() const {
  const TimeoutCounter* timer = timeoutCounter.get();
  return timer && timer->isTimerActive;
}

void User::ShowEmoji(int index) {
  if (EmojiShow* spot = emojiShow.get()) spot->ShowEmoji(index);
}

void User::ChatDialogue(int dialogueId) {
  if (ChatCloud* chat = chatCloud.get()) {
    chat->Say(dialogueId);
    return;
  }
  if (TalkingCloud* cloud = talkingCloud.get()) cloud->Talk(LanguageManager::Gameplay_ChatDialogue(dialogueId), true);
}

void User::ReceiveGift(int giftId, scene::Vec3 fromWorld) {
  if (SeatGiftView* gifts = userGift.get()) {
    gifts->ReceiveGift(giftId, fromWorld);
  } else {
    Log::warning("User {}: gift {} received, but the seat has no gift display", seatNumber(), giftId);
  }
}

// ---- scores ------------------------------------------------------------------------------------------------

void User::SetScore(int newScore) {
  if (!haveScore) return;
  // A count still running would overwrite the box with its next step.
  scoreCounter_.stop();
  score = newScore;
  setText(scoreText, std::to_string(newScore));
}

// The score field takes the new value at once; only the box counts towards it, so code reading
// score need not wait. A new call takes over from the number the box shows at that moment.
void User::UpdateScore(int newScore) {
  if (!haveScore) return;
  score = newScore;
  scoreCounter_.stop();
  int shown = 0;
  if (const scene::Text* t = scoreText.get()) {
    const std::string& s = t->text();
    // A box that does not show a number counts up from 0.
    if (std::from_chars(s.data(), s.data() + s.size(), shown).ec != std::errc()) shown = 0;
  }
  // The lambda takes its values as parameters and captures nothing. Parameters are kept with the
  // coroutine, whereas the lambda object is gone after this statement and captures would dangle at
  // the first wait.
  scoreCounter_ = startTask([](scene::Handle<User> self, int from, int to) -> Task {
    while (from < to) {
      co_await WaitSeconds(kScoreStepSeconds);
      // Steps of 2 can pass an odd distance: from 10 to 15 the box shows 12, 14, 16 and then 15. A
      // lower score skips the loop and appears after one step.
      from += 2;
      // The seat can be destroyed during the wait, so it is looked up again after each one.
      User* u = self.get();
      if (!u) co_return;
      setText(u->scoreText, std::to_string(from));
    }
    // A count that passed the score shows it one step later.
    if (from != to) co_await WaitSeconds(kScoreStepSeconds);
    if (User* u = self.get()) setText(u->scoreText, std::to_string(to));
  }(scene::Handle<User>(this), shown, newScore));
}

// ---- cards ------------------------------------------------------------------------------------------------

CardsManager* User::cards() {
  if (!cardsManager.get())
    if (scene::World* w = world()) cardsManager = w->findFirstComponent<CardsManager>();
  return cardsManager.get();
}

scene::Vec3 User::cardsLocalOf(const scene::NodeHandle& marker) {
  const scene::Node* m = marker.get();
  CardsManager* c = cards();
  // A missing marker or manager gives the zero position, which callers pass on without a check.
  if (!m || !c) return {};
  return c->localOf(*m);
}

// Left mirrors Right: 90 gives 90 for Right and -90 for Left. The other seats get no turn.
scene::Vec3 User::cardRotation(float rightDegrees) const {
  if (playerLocation == Location::Right) return {0, 0, rightDegrees};
  if (playerLocation == Location::Left) return {0, 0, -rightDegrees};
  return {};
}

// Takes the suit first, while both CardsManager calls take the number first. All are plain ints,
// so a swapped pair would compile unnoticed.
void User::PlayCard(int cardType, int cardNumber) {
  CardsManager* c = cards();
  if (!c) return;
  const scene::Node* to = cardToPositionTransform.get();
  if (playerLocation == Location::Bottom) {
    // The Bottom seat passes its target as a world position. The branch for other seats passes a
    // world start and a target local to the cards.
    c->PlayPlayerCard(cardNumber, cardType, to ? to->transform().worldPosition() : scene::Vec3{});
    return;
  }
  const scene::Node* from = avatarBotGameobject.get();
  c->PlayCard(cardNumber, cardType, from ? from->transform().worldPosition() : scene::Vec3{},
              cardsLocalOf(cardToPositionTransform), cardRotation(90));
}

void User::CollectCards() {
  if (CardsManager* c = cards()) c->CollectCards(cardsLocalOf(cardFromPositionTransform));
}

void User::ShowAnnouncementCards(const CardList& shown, float delay) {
  CardsManager* c = cards();
  if (!c) return;
  if (playerLocation == Location::Bottom) {
    c->AnnouncePlayerCardsAndBack(shown, delay);
    return;
  }
  scene::Vec3 r = cardRotation(90);
  // cardRotation leaves the Top seat unturned, so its half turn is set here; PlayCard does not
  // turn that seat's cards.
  if (playerLocation == Location::Top) r = {0, 0, 180};
  c->ShowAnnouncementCards(shown, cardsLocalOf(cardShowFromPositionTransform), cardsLocalOf(cardShowToPositionTransform),
                           r, delay);
}

// ---- bot mode ----------------------------------------------------------------------------------------------

void User::SwitchToBot(bool value) {
  if (playerLocation == Location::Bottom || isBot == value) return;
  isBot = value;
  TurnBotSign(value);
  setActive(avatarBotGameobject, value);
  setActive(avatarSimpleGameobject, !value && !isVIP);
  if (value) {
    setActive(avatarVIPGameobject, false);
    if (BotAvatars* bots = BotAvatars::instance()) {
      // A seat without a session counts as not rejoined.
      const bool rejoined = session && session->isContinuingLastSession;
      render::SpriteHandle picture = bots->GetAvatar(botName_, seatNumber(), rejoined);
      if (scene::Image* image = avatarBotImage.get()) image->setSprite(picture);
    } else {
      Log::error("User {}: no bot pictures at the table", seatNumber());
      // The plate below still needs a name when there are no pictures to choose from.
      botName_ = BotAvatars::names[0];
    }
    if (Username* plate = _username.get()) plate->SetNameText(botName_);
  } else {
    setActive(avatarVIPGameobject, isVIP);
    // The player's name was kept in username during bot mode, so it can be put back here. botName_
    // is kept too, until ResetStates clears it.
    if (Username* plate = _username.get()) plate->SetNameText(username);
  }
}

// Turns a badge by a quarter from the angle it has at the time of the call, then sets it to
// endAngle. A visible badge goes from 0 to 90 and is set to 270, ready to come back; a hidden one
// goes from 270 to 360 and is set to 0.
void User::flipBadge(scene::Node& badge, float delay, float endAngle) {
  const std::string tweenId = "botsign" + std::to_string(seatNumber());
  const scene::Vec3 from = badge.transform().localEulerAngles();
  scene::NodeHandle handle(&badge);
  scene::rotateTo(badge, {from.x, from.y + 90.f, from.z}, kBotSignHalfSeconds)
      .setDelay(delay)
      .setId(tweenId)
      .onComplete([handle, endAngle] {
        if (scene::Node* n = handle.get()) {
          const scene::Vec3 e = n->transform().localEulerAngles();
          n->transform().setLocalEulerAngles({e.x, endAngle, e.z});
        }
      });
}

// Grows the circle to one and a half times its size and back, in two halves that match the two
// badge flips. It uses the flips' tween id, so killing them ends the pulse as well.
void User::pulseCircle(float delay) {
  scene::Node* circle = levelCircleRect.get();
  if (!circle) return;
  const std::string tweenId = "botsign" + std::to_string(seatNumber());
  scene::scaleTo(*circle, {1.5f, 1.5f, 1}, kBotSignHalfSeconds).setDelay(delay).setId(tweenId);
  scene::scaleTo(*circle, {1, 1, 1}, kBotSignHalfSeconds).setDelay(delay + kBotSignHalfSeconds).setId(tweenId);
}

void User::TurnBotSign(bool active) {
  if (playerLocation == Location::Bottom) return;
  // Must run before flipBadge, which takes the current angle as its base.
  tween::kill("botsign" + std::to_string(seatNumber()), true);
  scene::Node* showing = (active ? levelSignRect : botSignRect).get();
  scene::Node* other = (active ? botSignRect : levelSignRect).get();
  // The visible badge turns away first; the other starts one half later, when the first is
  // edge-on, so the two are not seen together.
  if (showing) flipBadge(*showing, 0.f, 270.f);
  if (other) {
    // It comes from edge-on: it turns the last quarter into view.
    flipBadge(*other, kBotSignHalfSeconds, 0.f);
  }
  pulseCircle(0.f);
}

// Moves the badges only: isBot, the avatar and the name plate stay as they are. In bot mode it
// does nothing. All its tweens share the "botsign" id, so a later TurnBotSign or ResetStates ends
// the whole sequence.
void User::TurnBotSignAndBack() {
  if (isBot) return;
  tween::kill("botsign" + std::to_string(seatNumber()), true);
  scene::Node* levelBadgeNode = levelSignRect.get();
  scene::Node* bot = botSignRect.get();
  if (levelBadgeNode) flipBadge(*levelBadgeNode, 0.f, 270.f);
  if (bot) flipBadge(*bot, kBotSignHalfSeconds, 0.f);
  if (bot) flipBadge(*bot, 0.7f, 270.f);
  if (levelBadgeNode) flipBadge(*levelBadgeNode, 0.7f + kBotSignHalfSeconds, 0.f);
  pulseCircle(0.f);
  pulseCircle(0.7f);
}

// ---- buttons -------------------------------------------------------------------------------------------------

void User::OnUserButton() {
  // While the game master of a friends table chooses his partner, another seat's friend is the choice.
  if (!isPlayer && session && link::isRoom(session->roomType, link::RoomKind::Friends))
    if (scene::World* w = world())
      if (GameManager* g = w->findFirstComponent<GameManager>(); g && !g->IsPartnerChosen()) {
        g->ChoosePartner(*this);
        return;
      }
  // Reached for the own seat, outside a friends room, when no game manager is found, or once the
  // partner is chosen.
  OnInfoButton();
}

void User::OnInfoButton() {
  if (isPlayer) {
    if (scene::World* w = world())
      if (GameMenuManager* menu = w->findFirstComponent<GameMenuManager>()) menu->AvatarButtonListener();
    return;
  }
  const scene::Text* shownLevel = levelText.get();
  // "0" is what ResetStates leaves on the badge, so an empty seat opens no profile, and neither
  // does a bot. The test reads the text on screen, not the level field.
  if ((shownLevel && shownLevel->text() == "0") || isBot) return;
  onProfileRequested().raise(*this);
}

void User::OnGiftButton() {
  if (scene::World* w = world())
    if (GameMenuManager* menu = w->findFirstComponent<GameMenuManager>()) menu->ShowGiftPanel(id);
}

// ---- partner choice --------------------------------------------------------------------------------------------

void User::InitializeForPartnerSelect(bool move) {
  scene::Node* group = _avatarContent.get();
  // Stored only the first time. A second call after the group has moved would otherwise record the
  // partner place as home.
  if (group && !InitialPosition) InitialPosition = group->transform().worldPosition();
  // A friend who has joined keeps the name already on the plate.
  if (!IsJoined) InitializeUsername(Username::State::Regular, LanguageManager::Friends_Waiting());
  if (move && group)
    if (const scene::Node* place = _partnerSelectPosition.get()) Move(place->transform().worldPosition());
  setActive(avatarVIPGameobject, false);
  setActive(levelCircleRect, false);
  SetGifButtonActive(false);
}

// Undoes the move and the joined mark only. A VIP avatar comes back with the next showAvatars, the
// gift button with SetGifButtonActive(true).
void User::DeInitializePartnerSelect() {
  IsJoined = false;
  if (InitialPosition) Move(*InitialPosition);
}

void User::Move(scene::Vec3 destination) {
  if (scene::Node* group = _avatarContent.get()) scene::moveWorld(*group, destination, kPartnerMoveSeconds);
}

}  // namespace tess::table
