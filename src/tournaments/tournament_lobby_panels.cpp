/*
 * Shows the state of the TournamentLobby on one card and turns button presses into calls on that
 * lobby. The lobby's onChanged leads to Refresh, which picks the visible section by the lobby's
 * current panel, writes its texts and hands data to its lists. Each list has a key string
 * describing what it was last built from, so frequent refreshes don't rebuild it needlessly.
 * Separately, a one-second tick rewrites just the countdown. Since the lobby is looked up anew at
 * each use, these panels own none of its data and cope with its absence.
 */
#include "tournaments/tournament_lobby_panels.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "link/account.h"
#include "localisation/language.h"
#include "localisation/texts.h"
#include "platform/core/log.h"
#include "platform/scene/image.h"
#include "platform/scene/selectable.h"
#include "platform/scene/node.h"
#include "platform/scene/template_library.h"
#include "platform/scene/while_alive.h"
#include "platform/scene/world.h"
#include "platform/tween/tween.h"
#include "tournaments/reward_ranges.h"
#include "tournaments/tournament_clock.h"
#include "tournaments/tournament_games_carousel.h"
#include "tournaments/tournament_history_list.h"
#include "tournaments/tournament_standings_list.h"
#include "tournaments/tournament_lobby.h"
#include "tournaments/tournament_lobby_lists.h"
#include "tournaments/tournament_manager.h"
#include "tournaments/tournament_records.h"
#include "tournaments/tournament_rewards.h"
#include "tournaments/view_parts.h"

namespace tess::tournaments {
namespace {

namespace lm = tess::LanguageManager;
using Panel = TournamentLobby::Panel;

// Set in onCreated and reset in onDestroy, so Instance() gives null outside that span.
scene::Handle<TournamentLobbyPanels> g_instance;

// sectionOf picks from this array by fixed index, so the order here and the cases there must
// change together.
constexpr const char* kSections[] = {"Card/Join", "Card/About", "Card/GameList", "Card/GamePick", "Card/History"};
// Indexed by the numeric value of Page: ShowPage compares the loop index with
// static_cast<int>(page), so a reordered enum or array would show the wrong page.
constexpr const char* kPages[] = {"Card/GameList/Pages/Games", "Card/GameList/Pages/Standings",
                                  "Card/GameList/Pages/Rewards"};

const char* sectionOf(Panel p) {
  switch (p) {
    case Panel::Join: return kSections[0];
    case Panel::About: return kSections[1];
    case Panel::GameList: return kSections[2];
    case Panel::GamePick: return kSections[3];
    case Panel::History: return kSections[4];
    case Panel::None: break;
  }
  // Panel::None gives a name that matches no entry of kSections, so Refresh hides all the sections
  // for it.
  return "";
}

// The tint of a locked room's picture.
constexpr render::Color kLockedColor{0.7f, 0.7f, 0.7f, 1.f};

// A text that is missing for the current language becomes an empty string, so callers can write
// the result straight into a label.
std::string inLanguage(const std::vector<std::string>& texts) { return textInCurrentLanguage(texts).value_or(""); }

}  // namespace

std::string TournamentLobbyPanels::CountdownText(double remainingSeconds) {
  // Fractions are dropped and a time already past counts as 0. For example 90061.9 gives s =
  // 90061, that is 1 day, 1 hour, 1 minute and 1 second: "01:01:01:01". Days aren't wrapped, so
  // 100 days or more simply take a third digit.
  const long long s = remainingSeconds > 0 ? static_cast<long long>(std::floor(remainingSeconds)) : 0;
  return fmt::format("{:02}:{:02}:{:02}:{:02}", s / 86400, s / 3600 % 24, s / 60 % 60, s % 60);
}

TournamentLobbyPanels* TournamentLobbyPanels::Instance() { return g_instance.get(); }

TournamentLobbyPanels* TournamentLobbyPanels::InstallIn(scene::Node& tab) {
  // The name given to the node further down is what this lookup finds, so a second call on the
  // same tab returns the existing panels instead of making another card. Renaming the node would
  // break that.
  if (scene::Node* made = tab.findChild("LobbyPanels")) return made->getComponent<TournamentLobbyPanels>();
  scene::World* w = tab.world();
  scene::Node* made = w ? scene::instantiate(*w, kTemplate, &tab) : nullptr;
  if (!made) {
    Log::error("tournaments: the tab's panels cannot be made from {}", kTemplate);
    return nullptr;
  }
  made->setName("LobbyPanels");
  auto* panels = made->getComponent<TournamentLobbyPanels>();
  // The template may or may not carry the component itself; it is added only when absent, so the
  // node doesn't end up with two that both subscribe to the buttons.
  if (!panels) panels = made->addComponent<TournamentLobbyPanels>();
  return panels;
}

// Connects the button at a path to an action on the lobby. A path without a button is skipped
// silently, so a renamed template node shows up as a dead button and not as an error.
void TournamentLobbyPanels::bind(std::string_view path, std::function<void(TournamentLobby&)> action) {
  auto* b = parts::part<scene::Button>(*this, path);
  if (!b) return;
  subs_ += b->onClick.subscribe([action = std::move(action)] {
    // The lobby is fetched at the click, not when binding, so the action never holds an old
    // pointer and a click without a lobby does nothing.
    if (TournamentLobby* l = TournamentLobby::instance()) action(*l);
  });
}

void TournamentLobbyPanels::onCreated() {
  g_instance = scene::Handle<TournamentLobbyPanels>(this);
  bind("Card/Close", [](TournamentLobby& l) { l.Close(); });
  bind("Card/Join/JoinButton", [](TournamentLobby& l) { l.JoinTournament(); });
  bind("Card/Join/More", [](TournamentLobby& l) { l.OpenAbout(true); });
  bind("Card/About/JoinButton", [](TournamentLobby& l) { l.JoinTournament(); });
  bind("Card/GameList/More", [](TournamentLobby& l) { l.OpenAbout(false); });
  scene::Handle<TournamentLobbyPanels> panels(this);
  bind("Card/GameList/Pages/Standings/ScrollUp", [panels](TournamentLobby&) {
    if (auto* p = panels.get())
      if (auto* list = parts::part<Position_Manager>(*p, "Card/GameList/Pages/Standings/List")) list->Scroll_Up();
  });
  // These three capture plain this, which relies on the subscriptions sitting in subs_ and being
  // cleared in onDestroy.
  bind("Card/GamePick/Micro", [this](TournamentLobby&) { pick("micro"); });
  bind("Card/GamePick/Big", [this](TournamentLobby&) { pick("big"); });
  bind("Card/GamePick/Professional", [this](TournamentLobby&) { pick("professional"); });
  scene::Handle<TournamentLobbyPanels> self(this);
  // Paired by index with the tab paths below; each handler captures its own copy of the page, so
  // it doesn't depend on the loop variable.
  const Page pages[] = {Page::Games, Page::Standings, Page::Rewards};
  const char* tabs[] = {"Card/GameList/Tabs/Games", "Card/GameList/Tabs/Standings", "Card/GameList/Tabs/Rewards"};
  for (int i = 0; i < 3; ++i) {
    bind(tabs[i], [self, page = pages[i]](TournamentLobby&) {
      if (auto* s = self.get()) s->ShowPage(page);
    });
  }
  subs_ += lm::OnLanguageChange().subscribe([self] {
    if (auto* s = self.get()) {
      // The carousel's key holds the tournament id, game count and points but nothing that varies
      // with language, so without this clear Refresh would find it unchanged and keep the old
      // texts.
      s->gamesBuilt_.clear();  // the cells' texts in the new language
      s->Refresh();
    }
  });
  if (auto* carousel = parts::part<Status_Scroller>(*this, "Card/GameList/Pages/Games/Carousel")) {
    subs_ += carousel->OnGamePlay.subscribe([] {
      if (TournamentLobby* l = TournamentLobby::instance()) l->OpenGamePick();
    });
  }
  if (TournamentLobby* l = TournamentLobby::instance()) {
    subs_ += l->onChanged.subscribe(scene::whileAlive(self, &TournamentLobbyPanels::Refresh));
  }
  // Draws the state the lobby already has; otherwise the card would keep the template's look until
  // the next change.
  Refresh();
}

void TournamentLobbyPanels::onDestroy() {
  subs_.clear();
  // The check keeps a later instance registered if it took over g_instance before this one was
  // destroyed.
  if (g_instance.get() == this) g_instance.reset();
}

void TournamentLobbyPanels::onUpdate(float dt) {
  sinceTick_ += dt;
  // Frame times add up until a full second has passed, so the countdown's text isn't formatted on
  // every frame.
  if (sinceTick_ < 1.f) return;
  sinceTick_ = 0;
  writeTimer();
}

std::string TournamentLobbyPanels::text(std::string_view path) const {
  auto* t = parts::part<scene::Text>(*this, path);
  return t ? t->text() : std::string();
}

bool TournamentLobbyPanels::shown(std::string_view path) const {
  scene::Node* n = node().find(path);
  // Asks about the whole chain of parents: a page that is itself active still counts as not shown
  // while its section or the card is hidden.
  return n && n->activeInHierarchy();
}

void TournamentLobbyPanels::ShowPage(Page page) {
  const bool changed = page_ != page;
  // Stored before the Refresh calls below, because on the game list Refresh ends in
  // ShowPage(page_). That inner call then sees no change and stops; storing it later would make
  // the two call each other without end.
  page_ = page;
  for (int i = 0; i < 3; ++i)
    if (scene::Node* n = node().find(kPages[i])) n->setActive(i == static_cast<int>(page));
  // The standings' and the rewards' lists lay their rows out when they show.
  if (changed && page == Page::Standings) {
    // An emptied key forces the rebuild. The pages were switched just above, and that order
    // matters: fillGameList builds this list only while its page is active in the hierarchy.
    standingsBuilt_.clear();
    Refresh();
  }
  if (changed && page == Page::Rewards) {
    rewardsBuilt_.clear();
    Refresh();
  }
}

void TournamentLobbyPanels::writeTimer() {
  TournamentLobby* l = TournamentLobby::instance();
  const TournamentDto* t = l ? l->current() : nullptr;
  auto* timer = parts::part<scene::Text>(*this, "Card/Timer");
  if (!timer) return;
  // Without a tournament there is no end to count to, and the history covers many tournaments, so
  // the timer is blanked and not left at its last value.
  if (!t || !l || l->panel() == Panel::History) {
    timer->setText("");
    return;
  }
  // EndDate is in milliseconds since the system clock's epoch. Once it has passed, the difference
  // is negative and CountdownText turns it into zeros.
  const auto end = std::chrono::system_clock::time_point(std::chrono::milliseconds(t->EndDate));
  timer->setText(CountdownText(std::chrono::duration<double>(end - tournamentNow()).count()));
}

void TournamentLobbyPanels::Refresh() {
  TournamentLobby* l = TournamentLobby::instance();
  const Panel panel = l ? l->panel() : Panel::None;
  // These labels belong to the tab, outside the card, so they are written before the early return
  // below and follow a language change even when no panel is open.
  if (scene::Node* tab = node().parent()) {
    if (scene::Node* n = tab->find("Card/List/Games/Label"))
      if (auto* t = n->getComponent<scene::Text>()) t->setText(lm::Tournament_Games());
    if (scene::Node* n = tab->find("Card/List/History/Label"))
      if (auto* t = n->getComponent<scene::Text>()) t->setText(lm::Tournament_History_History());
  }
  if (scene::Node* card = node().findChild("Card")) card->setActive(panel != Panel::None);
  if (scene::Node* dim = node().findChild("Dim")) dim->setActive(panel != Panel::None);
  for (const char* s : kSections)
    if (scene::Node* n = node().find(s)) n->setActive(s == std::string_view(sectionOf(panel)));
  // Also guards the pointer: a null lobby was mapped to None above, so l can be dereferenced from
  // here on.
  if (panel == Panel::None) return;

  const TournamentDto* t = l->current();
  auto write = [this](std::string_view path, const std::string& value) {
    if (auto* txt = parts::part<scene::Text>(*this, path)) txt->setText(value);
  };
  write("Card/Close/Label", lm::Tournament_Close());
  // The tournament's name is the default title. About falls back to a general word when the name
  // is empty, and History replaces the title whether or not a tournament is current.
  std::string title = t ? inLanguage(t->Name) : std::string();
  if (panel == Panel::About && title.empty()) title = lm::Menu_Tournament();
  if (panel == Panel::History) title = lm::Tournament_History_TitleHistory();
  write("Card/Title", title);
  writeTimer();

  switch (panel) {
    case Panel::Join:
      write("Card/Join/Description", t ? inLanguage(t->ShortDescription) : "");
      write("Card/Join/JoinButton/Label", lm::Tournament_Join_Join());
      write("Card/Join/More/Label", lm::Tournament_Join_More());
      break;
    case Panel::About:
      write("Card/About/Info", t ? inLanguage(t->Info) : "");
      write("Card/About/RewardInfo", t ? inLanguage(t->RewardInfo) : "");
      write("Card/About/JoinButton/Label", lm::Tournament_Join_Join());
      // The section is shared by two ways in: MORE on the join panel passes true to OpenAbout,
      // MORE on the game list passes false, where a join button would have no use.
      if (scene::Node* j = node().find("Card/About/JoinButton")) j->setActive(l->aboutFromJoin());
      break;
    case Panel::GameList: fillGameList(*l); break;
    case Panel::GamePick: fillGamePick(); break;
    case Panel::History: fillHistory(*l); break;
    case Panel::None: break;
  }
}

// Runs on every Refresh while the game list is open. The plain texts are rewritten each time,
// while the three lists are handed new data only when their key differs from the stored one.
void TournamentLobbyPanels::fillGameList(TournamentLobby& l) {
  auto write = [this](std::string_view path, const std::string& value) {
    if (auto* txt = parts::part<scene::Text>(*this, path)) txt->setText(value);
  };
  write("Card/GameList/Score", fmt::format("{}: {}", lm::Tournament_GameList_Score(), l.scoreText()));
  write("Card/GameList/Place", fmt::format("{}: {}", lm::Tournament_GameList_Position(), l.placeText()));
  write("Card/GameList/Reward", fmt::format("{}: {}", lm::Tournament_GameList_Reward(), l.rewardText()));
  write("Card/GameList/Tabs/Games/Label", lm::Tournament_Games());
  write("Card/GameList/Tabs/Standings/Label", lm::Tournament_GameList_Position());
  write("Card/GameList/Tabs/Rewards/Label", lm::Tournament_GameList_Reward());
  write("Card/GameList/More/Label", lm::Tournament_Join_More());

  const TournamentDto* t = l.current();
  // The games carousel, rebuilt when the games or their points changed.
  const auto points = TournamentLobby::PlayedPoints(TournamentStore::current(), l.currentId());
  const int games = t ? t->GameCount : 0;
  // For instance id "c" with 10 games and points 30 and 0 gives "c|10|30,0"; a further game's
  // points or another tournament changes the string and triggers Init.
  const std::string built = fmt::format("{}|{}|{}", l.currentId(), games, fmt::join(points, ","));
  if (auto* carousel = parts::part<Status_Scroller>(*this, "Card/GameList/Pages/Games/Carousel")) {
    if (built != gamesBuilt_) {
      gamesBuilt_ = built;
      carousel->Init(points, games);
    }
  }

  // The standings around the player, rebuilt when a new top reply came.
  const StandingsRows& s = l.standings();
  const RewardRanges groups = t ? rewardRanges(t->Rewards) : RewardRanges{};
  if (auto* list = parts::part<Position_Manager>(*this, "Card/GameList/Pages/Standings/List")) {
    const std::string built = fmt::format("{}|{}|{}|{}", l.currentId(), l.standingsVersion(), s.rows.size(), s.userPosition);
    // While the page is hidden the key isn't stored either, so the difference remains and the rows
    // are built by the first Refresh that finds the page active.
    if (built != standingsBuilt_ && node().find("Card/GameList/Pages/Standings")->activeInHierarchy()) {
      standingsBuilt_ = built;
      list->InitScroller(s, groups);
    }
  }

  // The rewards by place range, rebuilt when the tournament or its rewards changed.
  if (auto* rewards = parts::part<Reward_Manager>(*this, "Card/GameList/Pages/Rewards/List")) {
    // The control character keeps neighbouring rewards apart: "1","23" and "12","3" would give the
    // same key if simply joined.
    const std::string built = t ? fmt::format("{}|{}", l.currentId(), fmt::join(t->Rewards, "\x1f")) : std::string();
    if (built != rewardsBuilt_ && node().find("Card/GameList/Pages/Rewards")->activeInHierarchy()) {
      rewardsBuilt_ = built;
      rewards->InitScroller(t ? nlohmann::json(t->Rewards) : nlohmann::json::array());
    }
  }
  // Reapplies the remembered tab to the page nodes. As page_ is passed to itself nothing counts as
  // changed, so this doesn't start another Refresh.
  ShowPage(page_);
}

void TournamentLobbyPanels::fillGamePick() {
  const std::int32_t level = link::Account::current().level;
  struct Choice {
    const char* type;
    const char* path;
    std::string name;
  } choices[] = {{"micro", "Card/GamePick/Micro", lm::Games_Micro()},
                 {"big", "Card/GamePick/Big", lm::Games_Big()},
                 {"professional", "Card/GamePick/Professional", lm::Games_Professional()}};
  for (const auto& c : choices) {
    const auto room = TournamentGamePick::room(c.type).value_or(TournamentGamePick::Room{});
    // Micro is open at any level; the others lock below their room's minimum, so a player exactly
    // at the minimum gets in. pick applies the same rule when pressed, and the two must agree or
    // an unlocked picture would refuse to open.
    const bool locked = std::string_view(c.type) != "micro" && level < room.minimumLevel;
    // One line serves both states: the level needed while locked, the bet and win once open.
    const std::string detail = locked ? lm::Games_UnlockLevel(room.minimumLevel) : lm::Games_Cost(room.bet, room.win);
    if (auto* txt = parts::part<scene::Text>(*this, std::string(c.path) + "/Label"))
      txt->setText(c.name + "\n" + detail);
    if (scene::Node* lock = node().find(std::string(c.path) + "/Lock")) lock->setActive(locked);
    if (auto* picture = parts::part<scene::Image>(*this, std::string(c.path) + "/Picture"))
      picture->setColor(locked ? kLockedColor : render::Color::white());
  }
}

void TournamentLobbyPanels::shakeLock(const std::string& choicePath) {
  scene::Node* lock = node().find(choicePath + "/Lock");
  if (!lock) return;
  // A shake still running ends at rest first, so that the new one shakes about the rest.
  tween::killTarget(lock->lifetimeToken(), true);
  scene::NodeHandle h(lock);
  tween::ShakeOptions options;
  // Only z has a strength, so the lock rocks about that axis and isn't tilted about x or y.
  options.strength = {0.f, 0.f, 10.f};
  options.vibrato = 100;
  options.randomness = 90.f;
  tween::shake(
      lock->lifetimeToken(), [h] { return h ? h->transform().localEulerAngles() : scene::Vec3{}; },
      [h](scene::Vec3 e) {
        // The callbacks hold a handle and not the raw node, so a step that comes after the node is
        // gone does nothing.
        if (scene::Node* n = h.get()) n->transform().setLocalEulerAngles(e);
      },
      kLockShakeSeconds, options);
}

void TournamentLobbyPanels::pick(const std::string& roomType) {
  TournamentLobby* l = TournamentLobby::instance();
  if (!l) return;
  const auto room = TournamentGamePick::room(roomType).value_or(TournamentGamePick::Room{});
  // The buttons of locked rooms stay pressable, so the level is checked here again, against the
  // account's level at the press and not the one last drawn.
  if (roomType != "micro" && link::Account::current().level < room.minimumLevel) {
    Log::info("tournaments: the {} tables are locked below level {}", roomType, room.minimumLevel);
    // Micro can't reach this line, which leaves two rooms to tell apart; a new lockable room would
    // need its own path here, or the professional lock would shake for it.
    shakeLock(roomType == "big" ? "Card/GamePick/Big" : "Card/GamePick/Professional");
    return;
  }
  l->PlayGame(roomType);
}

void TournamentLobbyPanels::fillHistory(TournamentLobby& l) {
  auto write = [this](std::string_view path, const std::string& value) {
    if (auto* txt = parts::part<scene::Text>(*this, path)) txt->setText(value);
  };
  write("Card/History/Played", lm::Tournament_History_PlayedGames(l.historyGamesCount()));
  if (auto* list = parts::part<History_Manager>(*this, "Card/History/List")) {
    // The translated word for place is in the key to make it vary with the language: a switch
    // rebuilds the rows through the ordinary Refresh, without clearing this key as is done for the
    // carousel.
    const std::string built = fmt::format("{}|{}", l.historyVersion(), lm::Tournament_Place());
    if (built != historyBuilt_) {
      historyBuilt_ = built;
      list->InitScroller(l.history());
    }
  }
}

}  // namespace tess::tournaments
