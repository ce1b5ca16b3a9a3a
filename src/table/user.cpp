#include "table/user.h"

#include <array>

#include <fmt/format.h>

#include "localisation/texts.h"
#include "platform/core/log.h"
#include "platform/scene/transform_tweens.h"
#include "platform/scene/world.h"
#include "shell/graphic_fade.h"
#include "table/cards_manager.h"

namespace tess::table {
namespace {

// The display names of the server's bots, seven "Mr." and seven "Mrs.", in a fixed order.
constexpr std::array<const char*, 14> kBotNames = {
    "Mr. Aram",  "Mr. Levon", "Mr. Tigran", "Mr. Hayk",  "Mr. Vahan",  "Mr. Gor",   "Mr. Suren",
    "Mrs. Ani",  "Mrs. Lilit", "Mrs. Nare", "Mrs. Mane", "Mrs. Astghik", "Mrs. Siran", "Mrs. Gayane"};

constexpr const char* kSuitSprites[] = {"suit/hearts", "suit/diamonds", "suit/spades", "suit/clubs"};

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

// The suit of a bid as rich text: its picture, or "NT" for no trump.
std::string suitMark(int cardType) {
  if (cardType >= 0 && cardType < 4) return std::string("<sprite=") + kSuitSprites[cardType] + ">";
  if (cardType == kNoTrump) return "NT";
  return {};
}

}  // namespace

void User::onCreated() {
  setActive(talkingCloud, false);
  ClearSigns();
  setActive(loadingCircleRect, false);
  if (scene::Image* r = timeoutRing.get()) r->node().setActive(false);
  if (!cardsManager.get())
    if (scene::World* w = world()) cardsManager = w->findFirstComponent<CardsManager>();
}

CardsManager* User::cards() {
  if (!cardsManager.get())
    if (scene::World* w = world()) cardsManager = w->findFirstComponent<CardsManager>();
  return cardsManager.get();
}

scene::Vec3 User::cardsLocalOf(const scene::NodeHandle& marker) {
  const scene::Node* m = marker.get();
  CardsManager* c = cards();
  if (!m || !c) return {};
  return c->localOf(*m);
}

// ---- set-up ------------------------------------------------------------------------------------------

void User::setUserInfo(const SeatPlayer& player, bool player_) {
  isPlayer = player_;
  isVIP = player.isVIP;
  id = player.userId;
  level = player.level;
  total = player.total;
  rate = player.rate;
  username = player.name;
  if (player.isBot && !isPlayer) {
    SwitchToBot(true);
  } else {
    showName();
  }
}

void User::showName() {
  setText(nameText, isBot ? botName_ : username);
  if (scene::Image* a = avatarImage.get()) a->setSpriteByName(isBot ? "avatar/bot" : "avatar/player");
}

void User::ResetStates() {
  if (haveScore) SetScore(0);
  StopTimeout();
  HideCloud();
  ClearSigns();
  isBot = false;
  botName_.clear();
  username.clear();
  level = 0;
  id = 0;
  showName();
}

void User::setLoading(bool active) {
  if (playerLocation == Location::Bottom) return;
  scene::Node* spinner = loadingCircleRect.get();
  if (!spinner) return;
  scene::stopTweens(*spinner);
  spinner->setActive(active);
  if (active) {
    spinner->transform().setLocalEulerAngles({});
    scene::rotateTo(*spinner, {0, 0, -360}, 1.5f).setEase(tween::Ease::Linear).setLoops(-1);
  }
}

void User::SwitchToBot(bool value) {
  if (playerLocation == Location::Bottom || isBot == value) return;
  isBot = value;
  if (value) botName_ = kBotNames[static_cast<std::size_t>((seatNumber() * 5 + (id > 0 ? id : 0)) % 14)];
  showName();
}

void User::ToggleBazarState(bool) {}

void User::SetGiftButtonInteractable(bool interactable) {
  Log::debug("User {}: gift button {}", seatNumber(), interactable ? "on" : "off");
}

// ---- signs and clouds ----------------------------------------------------------------------------------

void User::ClearSigns() {
  setActive(contraSignGameobject, false);
  setActive(recontraSignGameobject, false);
  setActive(firstSignGameobject, false);
  setActive(talkedGameobject, false);
}

void User::setFirst(bool value) { setActive(firstSignGameobject, value); }

void User::punchSign(scene::Node& sign) {
  sign.setActive(true);
  scene::stopTweens(sign);
  sign.transform().setLocalScale({1.4f, 1.4f, 1});
  scene::scaleTo(sign, {1, 1, 1}, 0.18f).setEase(tween::Ease::InExpo);
}

void User::setContra() {
  if (scene::Node* s = contraSignGameobject.get()) punchSign(*s);
}

void User::setRecontra() {
  if (scene::Node* s = recontraSignGameobject.get()) punchSign(*s);
}

void User::setTalk(int talkNumber, int cardType, bool isCapout) {
  scene::Node* sign = talkedGameobject.get();
  if (!sign) return;
  setActive(talkedCapoutGameobject, false);
  if (scene::Text* n = talkedNumberText.get()) {
    n->setText(std::to_string(talkNumber));
    n->node().setActive(false);
  }
  setText(talkedTypeText, suitMark(cardType));
  sign->setActive(true);
  scene::Node* circle = talkedCircleRect.get();
  if (!circle) return;
  const std::string id = "talkenCircle" + std::to_string(seatNumber());
  tween::kill(id);
  circle->transform().setSize({80, 80});
  scene::Handle<scene::Text> number = talkedNumberText;
  scene::NodeHandle capout = talkedCapoutGameobject;
  auto showNumber = [number] {
    if (scene::Text* t = number.get()) t->node().setActive(true);
  };
  if (!isCapout) {
    scene::sizeTo(*circle, {160, 80}, 0.4f).setDelay(1.f).setEase(tween::Ease::Linear).setId(id).onComplete(showNumber);
  } else {
    scene::sizeTo(*circle, {160, 80}, 0.2f).setDelay(1.f).setEase(tween::Ease::Linear).setId(id).onComplete(showNumber);
    scene::sizeTo(*circle, {230, 80}, 0.2f).setDelay(1.2f).setEase(tween::Ease::Linear).setId(id).onComplete([capout] {
      setActive(capout, true);
    });
  }
}

std::string User::bidText(int talkNumber, int cardType, bool isCapout) {
  if (isCapout) return fmt::format("{} {}\n{}", talkNumber, suitMark(cardType), LanguageManager::Gameplay_Capot());
  return fmt::format("{} {}", talkNumber, suitMark(cardType));
}

void User::ShowTalk(int talkNumber, int cardType, bool isCapout) { showCloud(bidText(talkNumber, cardType, isCapout), false); }

void User::ShowTalk(const std::string& word) {
  const bool stays = word == "Pass" || word == "Contra" || word == "Recontra";
  showCloud(LanguageManager::Gameplay_TalkString(word), !stays);
}

void User::PublishAnnounce(const std::vector<std::string>& announces) {
  std::string text;
  for (const std::string& w : announces) {
    if (!text.empty()) text += "\n";
    text += LanguageManager::Gameplay_TalkString(w);
  }
  showCloud(text, true);
}

void User::showCloud(const std::string& text, bool autoHide) {
  scene::Node* cloud = talkingCloud.get();
  if (!cloud) return;
  const std::string id = "cloud" + std::to_string(seatNumber());
  tween::kill(id);
  setText(cloudText, text);
  cloud->setActive(true);
  cloud->transform().setLocalScale({0.2f, 0.2f, 1});
  scene::scaleTo(*cloud, {1, 1, 1}, kCloudShowSeconds).setEase(tween::Ease::OutBack).setId(id);
  if (!autoHide) return;
  scene::NodeHandle handle(cloud);
  scene::scaleTo(*cloud, {0.2f, 0.2f, 1}, kCloudHideSeconds)
      .setDelay(kCloudShowSeconds + kCloudStaySeconds)
      .setEase(tween::Ease::InBack)
      .setId(id)
      .onComplete([handle] { setActive(handle, false); });
}

void User::HideCloud() {
  tween::kill("cloud" + std::to_string(seatNumber()));
  setActive(talkingCloud, false);
}

std::string User::cloudShown() const {
  if (!isActive(talkingCloud)) return {};
  const scene::Text* t = cloudText.get();
  return t ? t->text() : std::string();
}

// ---- timer and scores --------------------------------------------------------------------------------

void User::Timeout(float seconds) {
  scene::Image* ring = timeoutRing.get();
  timerRunning_ = true;
  if (!ring) return;
  const std::string id = "timeout" + std::to_string(seatNumber());
  tween::kill(id);
  ring->node().setActive(true);
  ring->setFillAmount(1.f);
  scene::Handle<User> self(this);
  scene::Handle<scene::Image> handle(ring);
  tween::to<float>(
      ring->lifetimeToken(), [handle] { return handle.get() ? handle->fillAmount() : 0.f; },
      [handle](float f) {
        if (scene::Image* r = handle.get()) r->setFillAmount(f);
      },
      0.f, seconds > 0.03f ? seconds : 0.f)
      .setEase(tween::Ease::Linear)
      .setId(id)
      .onComplete([self] {
        if (User* u = self.get()) u->StopTimeout();
      });
}

void User::StopTimeout() {
  timerRunning_ = false;
  tween::kill("timeout" + std::to_string(seatNumber()));
  if (scene::Image* r = timeoutRing.get()) r->node().setActive(false);
}

void User::SetScore(int newScore) {
  if (!haveScore) return;
  scoreCounter_.stop();
  score = newScore;
  setText(scoreText, std::to_string(newScore));
}

void User::UpdateScore(int newScore) {
  if (!haveScore) return;
  score = newScore;
  scoreCounter_.stop();
  int shown = 0;
  if (const scene::Text* t = scoreText.get()) {
    try {
      shown = std::stoi(t->text());
    } catch (...) {
      shown = 0;
    }
  }
  scoreCounter_ = startTask([](scene::Handle<User> self, int from, int to) -> Task {
    while (from < to) {
      co_await WaitSeconds(0.05);
      from += 2;
      User* u = self.get();
      if (!u) co_return;
      setText(u->scoreText, std::to_string(from));
    }
    if (User* u = self.get()) setText(u->scoreText, std::to_string(to));
  }(scene::Handle<User>(this), shown, newScore));
}

// ---- cards ------------------------------------------------------------------------------------------------

scene::Vec3 User::cardRotation(float rightDegrees) const {
  if (playerLocation == Location::Right) return {0, 0, rightDegrees};
  if (playerLocation == Location::Left) return {0, 0, -rightDegrees};
  return {};
}

void User::PlayCard(int cardType, int cardNumber) {
  CardsManager* c = cards();
  if (!c) return;
  const scene::Node* to = cardToPositionTransform.get();
  if (playerLocation == Location::Bottom) {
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
  if (playerLocation == Location::Top) r = {0, 0, 180};
  c->ShowAnnouncementCards(shown, cardsLocalOf(cardShowFromPositionTransform), cardsLocalOf(cardShowToPositionTransform),
                           r, delay);
}

// ---- views of later work ------------------------------------------------------------------------------

void User::ShowEmoji(int emojiId) { Log::info("User {}: emoji {} (not shown yet)", seatNumber(), emojiId); }

void User::ChatDialogue(int dialogueId) {
  showCloud(LanguageManager::Gameplay_ChatDialogue(dialogueId), true);
}

void User::ReceiveGift(int giftId, scene::Vec3) { Log::info("User {}: gift {} (not shown yet)", seatNumber(), giftId); }

}  // namespace tess::table
