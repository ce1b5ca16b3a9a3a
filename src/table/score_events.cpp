// The end of a round, and of the game.

#include <exception>
#include <nlohmann/json.hpp>

#include "link/room_type.h"
#include "link/server_client.h"
#include "platform/core/log.h"
#include "table/round_sheet.h"
#include "table/table_event_handlers.h"

namespace tess::table {

namespace {

constexpr std::size_t kTournamentEntries = 4;

// The room types whose games end without the leave message: their game end screens go back to the
// lobby on their own (fast, friends) or after a pause (training).
bool endsWithoutLeaving(const std::string& roomType) {
  const link::RoomKind kind = link::roomKind(roomType);
  return kind == link::RoomKind::Fast || kind == link::RoomKind::Friends || kind == link::RoomKind::Training;
}

// The battle results of the whole payload; none when they do not fit the record.
link::BattleData readBattleData(EventReader& r, const PayloadMap& payload) {
  try {
    const nlohmann::json json = link::toJson(payload);
    link::BattleData battle;
    from_json(json, battle);
    return battle;
  } catch (const std::exception& e) {
    r.fault("", "the battle results are unreadable ({}); none are passed on", e.what());
    return {};
  }
}

// Steps from `from` into the dictionary under `key` when the key is there.
const PayloadMap* stepInto(EventReader& r, const PayloadMap* from, std::string_view key) {
  auto next = r.mapAt(*from, key, "the player's results below it");
  return next.value ? next.value : from;
}

}  // namespace

void TableEventHandlers::UPDATE_GLOBAL_SCORE_evt(const PayloadMap& payload) {
  EventReader r("UPDATE_GLOBAL_SCORE");
  GlobalScore score;
  score.battleData = readBattleData(r, payload);
  score.gameEnded = r.Convert_ToBoolean(payload, "gameEnded");
  auto scoreList = r.listAt(payload, "score", "the game score");
  if (scoreList.value) score.score = r.Convert_ToInt32s(*scoreList.value, "score");

  if (score.gameEnded) {
    if (env_.requestFastGameData) toMain(env_.requestFastGameData);
    score.forceEnd = r.Convert_ToBoolean(payload, "forceEnd");
    score.roomType = r.Convert_ToString(payload, "roomType");
    score.winnerTeam = r.Convert_ToInt32(payload, "winnerTeam");
    // Nobody sends the leave message after such a game, so its room channel is left here: what is
    // published on it later (a stale event of the old table) does not reach the next table.
    if (endsWithoutLeaving(score.roomType)) env_.hub->LeaveRoomChannels();

    // The local player's results: usersInfo -> usersInfo -> "<player id>", each step taken when
    // its key is there.
    const int me = playerId();
    const PayloadValue* outerValue = r.present(payload, "usersInfo");
    const PayloadMap* outer = outerValue ? outerValue->asMap() : nullptr;
    // Each step is named as the key it went into, so that a fault below names its whole path.
    const std::string mine = fmt::format("{}", me);
    std::string path;
    const PayloadMap* reached = &payload;
    for (std::string_view key : {std::string_view("usersInfo"), std::string_view("usersInfo"), std::string_view(mine)}) {
      auto scope = r.within(path);
      const PayloadMap* next = stepInto(r, reached, key);
      if (next == reached) {
        if (reached == &payload) break;  // no "usersInfo" at all
        continue;
      }
      reached = next;
      if (!path.empty()) path.push_back('.');
      path.append(key);
    }
    {
      auto scope = r.within(path);
      score.exp = r.Convert_ToInt32(*reached, "gainedPoints");
      score.bestScore = r.Convert_ToInt32(*reached, "bestScore");
      score.currentRedChips = r.Convert_ToInt32(*reached, "red");
      score.currentGreenChips = r.Convert_ToInt32(*reached, "green");
      score.edge = r.Convert_ToInt32(*reached, "edge");
      if (auto chips = r.mapAt(*reached, "chipsInfo", "the chips won"); chips.value) {
        auto inner = r.within("chipsInfo");
        score.redChips = r.Convert_ToInt32(*chips.value, "red");
        score.greenChips = r.Convert_ToInt32(*chips.value, "green");
      }
    }

    // A tournament game: the player's points among the first four results.
    auto results = r.listAt(outer ? *outer : *reached, "tournamentResult", "the tournament result");
    if (results.value) {
      auto scope = r.within("tournamentResult");
      for (std::size_t i = 0; i < results.value->size() && i < kTournamentEntries; ++i) {
        const PayloadMap* result = (*results.value)[i].asMap();
        if (!result || r.Convert_ToInt32(*result, "userId") != me) continue;
        if (auto points = r.mapAt(*result, "score", "the tournament points"); points.value) {
          auto inner = r.within("score");
          score.points = r.Convert_ToInt32(*points.value, "score");
        }
        score.isTournament = true;
        break;
      }
      if (score.isTournament && !score.battleData.usersInfo.battleResponse.empty() && env_.recordLog) {
        link::ReportData entry{me, "battle&&tournament", link::toJson(payload).dump()};
        toMain([recordLog = env_.recordLog, entry = std::move(entry)] { recordLog(entry); });
      }
    }

    // Ended early: the table ends the game; the round's sheet is not shown.
    if (score.forceEnd) {
      toTable([score = std::move(score)](TableEvents& table) { table.UpdateGlobalScore(score); });
      return;
    }
  }

  if (score.score.empty()) {
    // A round's end without the game score changes nothing; the game's end still ends the game.
    if (!score.gameEnded) return;
    r.fault("score", "the game ended without a \"score\"; it ends without one");
  }
  auto roundScore = r.listAt(payload, "roundScore", "the round's totals");
  if (roundScore.value) score.roundScore = r.Convert_ToInt32s(*roundScore.value, "roundScore");
  RoundSheet sheet = readRoundSheet(r, payload, playerTeam_.load());
  toTable([score = std::move(score), sheet = std::move(sheet)](TableEvents& table) {
    table.UpdateGlobalScore(score);
    table.RoundScore(sheet);
  });
}

}  // namespace tess::table
