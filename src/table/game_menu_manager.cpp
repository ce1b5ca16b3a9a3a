#include "table/game_menu_manager.h"

#include "localisation/texts.h"
#include "platform/core/log.h"
#include "platform/scene/transform_tweens.h"
#include "platform/scene/world.h"
#include "shell/extensions.h"
#include "table/game_manager.h"
#include "table/result_panels.h"

namespace tess::table {
namespace {

constexpr float kScoreBoxHiddenX = 400;
constexpr float kTrickSlide = 200;

void setActive(const scene::NodeHandle& h, bool active) {
  if (scene::Node* n = h.get()) n->setActive(active);
}

std::string cardSprite(const std::optional<Card>& c) {
  static constexpr const char* kSuits[] = {"hearts", "diamonds", "spades", "clubs"};
  if (!c || c->cardType < 0 || c->cardType > 3 || c->cardNumber < 0 || c->cardNumber > 7) return "card/back";
  static constexpr const char* kRanks[] = {"7", "8", "9", "10", "J", "Q", "K", "A"};
  return std::string("card/") + kSuits[c->cardType] + "/" + kRanks[c->cardNumber];
}

std::string roomTitle(std::string_view roomType) {
  if (roomType == "fast") return LanguageManager::Games_Fast();
  if (roomType == "micro") return LanguageManager::Games_Micro();
  if (roomType == "big") return LanguageManager::Games_Big();
  if (roomType == "classic") return LanguageManager::Game_Classic();
  if (roomType == "professional") return LanguageManager::Games_Professional();
  if (roomType == "rich") return LanguageManager::Game_Rich();
  if (roomType == "friends") return LanguageManager::Game_Friends();
  if (roomType == "bonus") return LanguageManager::Games_Bonus();
  if (roomType == "training") return LanguageManager::Games_Training();
  return {};
}

}  // namespace

std::map<std::string, int, std::less<>>& GameMenuManager::roomScoreEndValues() {
  static std::map<std::string, int, std::less<>> values;
  return values;
}

GameManager* GameMenuManager::controller() {
  if (!gameManager.get())
    if (scene::World* w = world()) gameManager = w->findFirstComponent<GameManager>();
  return gameManager.get();
}

void GameMenuManager::onCreated() {
  const std::pair<scene::Handle<scene::Button>*, void (GameMenuManager::*)()> bindings[] = {
      {&plusNumberButton, &GameMenuManager::PlusNumber}, {&minusNumberButton, &GameMenuManager::MinusNumber},
      {&capoutButton, &GameMenuManager::setCapout},      {&talkButton, &GameMenuManager::Talk},
      {&passButton, &GameMenuManager::Pass},             {&contraButton, &GameMenuManager::Contra},
      {&contra2Button, &GameMenuManager::Contra},        {&recontraButton, &GameMenuManager::Recontra},
      {&announceButton, &GameMenuManager::Announce},     {&cancelAnnounceButton, &GameMenuManager::CancelAnnounce},
  };
  scene::Handle<GameMenuManager> self(this);
  for (const auto& [button, action] : bindings) {
    scene::Button* b = button->get();
    if (!b) continue;
    buttons_ += b->onClick.subscribe([self, action = action] {
      if (GameMenuManager* m = self.get()) (m->*action)();
    });
  }
  DisableAllTalkMenues();
  ResetTalkMenu();
  ShowCardsBack();
  // Restart: the strips wait above the screen, the waiting panel is off.
  for (const auto* strip : {&globalScoresRect, &lastCardsRect})
    if (scene::Node* n = strip->get()) n->transform().setAnchoredPosition({n->transform().anchoredPosition().x, n->transform().size().y});
  for (const auto* box : {&rightPlayerScoreRect, &bottomPlayerScoreRect})
    if (scene::Node* n = box->get()) n->transform().setAnchoredPosition({kScoreBoxHiddenX, n->transform().anchoredPosition().y});
  EnableWaitingPanel(false);
}

// ---- strips ---------------------------------------------------------------------------------------------

void GameMenuManager::slideStrip(const scene::NodeHandle& strip, bool vertical, float to) {
  scene::Node* n = strip.get();
  if (!n) return;
  if (vertical)
    scene::moveAnchoredY(*n, to, kStripSeconds);
  else
    scene::moveAnchoredX(*n, to, kStripSeconds);
}

void GameMenuManager::ShowGameUI(bool active) {
  for (const auto* strip : {&lastCardsRect, &globalScoresRect})
    if (scene::Node* n = strip->get()) scene::stopTweens(*n, true);
  for (const auto* strip : {&lastCardsRect, &globalScoresRect}) {
    const scene::Node* n = strip->get();
    slideStrip(*strip, true, active || !n ? 0.f : n->transform().size().y);
  }
  for (const auto* box : {&rightPlayerScoreRect, &bottomPlayerScoreRect}) {
    if (scene::Node* n = box->get()) scene::stopTweens(*n, true);
    slideStrip(*box, false, active ? 0.f : kScoreBoxHiddenX);
  }
}

void GameMenuManager::ShowGameUI2(bool active) {
  if (scene::Node* n = lastCardsRect.get()) {
    scene::stopTweens(*n, true);
    slideStrip(lastCardsRect, true, active ? 0.f : n->transform().size().y);
  }
  for (const auto* box : {&rightPlayerScoreRect, &bottomPlayerScoreRect}) {
    if (scene::Node* n = box->get()) scene::stopTweens(*n, false);
    slideStrip(*box, false, active ? 0.f : kScoreBoxHiddenX);
  }
}

void GameMenuManager::ToggleBazarState(bool on) { Log::debug("GameMenuManager: bazar look {}", on ? "on" : "off"); }

void GameMenuManager::EnableWaitingPanel(bool active) { setActive(waitingForPlayers, active); }

// ---- scores ---------------------------------------------------------------------------------------------

void GameMenuManager::setGlobalScores(const std::vector<int>& scores, int playerTeam) {
  if (scores.size() < 2) {
    Log::error("GameMenuManager: a game score needs two values, got {}; the scores stay", scores.size());
    return;
  }
  const std::size_t own = playerTeam == 0 ? 0 : 1;
  const std::size_t other = 1 - own;
  if (scene::Text* t = globalScoreTexts[0].get())
    QuillonExtensions::UpdateValue(*t, previousScores_[own], scores[own], kScoreCountSeconds, kScoreCountDelay);
  if (scene::Text* t = globalScoreTexts[1].get())
    QuillonExtensions::UpdateValue(*t, previousScores_[other], scores[other], kScoreCountSeconds, kScoreCountDelay);
  previousScores_ = {scores[0], scores[1]};
}

void GameMenuManager::ResetGlobalScores() {
  previousScores_ = {0, 0};
  for (auto& h : globalScoreTexts)
    if (scene::Text* t = h.get()) {
      tween::killTarget(t->lifetimeToken());
      t->setText("0");
    }
}

void GameMenuManager::SetScoreEnd(const std::string& roomType) {
  const auto& values = roomScoreEndValues();
  auto it = values.find(roomType);
  if (it == values.end()) {
    Log::error("GameMenuManager: key {} missing from roomScoreEndValues dictionary", roomType);
    return;
  }
  if (scene::Text* t = globalMaxScoreText.get()) t->setText(fmt::format("/{}", it->second));
}

void GameMenuManager::SetRoomLogo(const std::string& roomType) {
  const std::string title = roomTitle(roomType);
  if (title.empty()) return;
  if (scene::Text* t = tableLogoText.get()) t->setText(title);
}

// ---- the last trick ---------------------------------------------------------------------------------------

void GameMenuManager::swapTrickGroup(const std::array<std::string, 4>& sprites, int highlight) {
  if (scene::Node* old = showCardGroupRects[static_cast<std::size_t>(lastShowCard_)].get()) {
    scene::stopTweens(*old, true);
    scene::moveAnchoredY(*old, -kTrickSlide, kStripSeconds).setEase(tween::Ease::OutBack);
  }
  lastShowCard_ = 1 - lastShowCard_;
  for (int i = 0; i < 4; ++i) {
    const std::size_t k = static_cast<std::size_t>(4 * lastShowCard_ + i);
    if (scene::Image* img = showCardImages[k].get()) img->setSpriteByName(sprites[static_cast<std::size_t>(i)]);
    if (scene::Image* bg = showCardBackgroundImages[k].get()) bg->node().setActive(i == highlight);
  }
  if (scene::Node* group = showCardGroupRects[static_cast<std::size_t>(lastShowCard_)].get()) {
    scene::stopTweens(*group, true);
    group->transform().setAnchoredPosition({group->transform().anchoredPosition().x, kTrickSlide});
    scene::moveAnchoredY(*group, 0, kStripSeconds).setEase(tween::Ease::OutBack);
  }
}

void GameMenuManager::ShowPlayedCards(const std::array<std::optional<Card>, 4>& cards, int winCardIndex) {
  std::array<std::string, 4> sprites;
  for (std::size_t i = 0; i < 4; ++i) sprites[i] = cardSprite(cards[i]);
  swapTrickGroup(sprites, winCardIndex);
}

void GameMenuManager::ShowCardsBack() { swapTrickGroup({"card/back", "card/back", "card/back", "card/back"}, -1); }

// ---- hand-overs -------------------------------------------------------------------------------------------

void GameMenuManager::ShowRoundScore(const RoundSheet& sheet) {
  if (RoundResultPanel* p = roundResult.get())
    p->Show(sheet);
  else
    Log::info("GameMenuManager: round sheet with {} and {} rows (no panel)", sheet.side1.size(), sheet.side2.size());
}

void GameMenuManager::GameEnded(const GameEndResult& result) {
  startTask([](scene::Handle<GameMenuManager> self) -> Task {
    co_await WaitSeconds(6);
    if (GameMenuManager* m = self.get()) m->ShowGameUI(false);
  }(scene::Handle<GameMenuManager>(this)));
  if (result.roomType == "training") {
    // A training game goes back to the lobby by itself.
    startTask([](scene::Handle<GameMenuManager> self) -> Task {
      co_await WaitSeconds(6);
      if (GameMenuManager* m = self.get()) m->leaveRequested.raise();
    }(scene::Handle<GameMenuManager>(this)));
    return;
  }
  if (GameEndPanel* p = gameEnd.get())
    p->Show(result);
  else
    Log::info("GameMenuManager: the game ended {} {}:{} (no panel)", result.win ? "won" : "lost", result.myScore,
              result.enemyScore);
}

}  // namespace tess::table
