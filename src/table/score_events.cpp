// The end of a round, and of the game.

#include <exception>
#include <nlohmann/json.hpp>

#include "link/server_client.h"
#include "platform/core/log.h"
#include "table/event_reading.h"
#include "table/round_sheet.h"
#include "table/table_event_handlers.h"

namespace tess::table {

namespace {

using link::Convert_ToBoolean;
using link::Convert_ToInt32;
using link::Convert_ToString;
using link::PayloadMap;
using link::PayloadValue;
using namespace reading;

constexpr const char* kEvent = "UPDATE_GLOBAL_SCORE";
constexpr std::size_t kTournamentEntries = 4;

// The room types whose games end without the leave message: their game end screens go back to the
// lobby on their own (fast, friends) or after a pause (training).
bool endsWithoutLeaving(const std::string& roomType) {
  return roomType == "fast" || roomType == "friends" || roomType == "training";
}


// The battle results of the whole payload; none when they do not fit the record.
link::BattleData readBattleData(const PayloadMap& payload) {
  try {
    const nlohmann::json json = link::toJson(payload);
    link::BattleData battle;
    from_json(json, battle);
    return battle;
  } catch (const std::exception& e) {
    Log::error("{}: the battle results are unreadable ({}); none are passed on", kEvent, e.what());
    return {};
  }
}

// Steps from `from` into the dictionary under `key` when the key is there.
const PayloadMap* stepInto(const PayloadMap* from, std::string_view key) {
  auto next = mapAt(*from, key, kEvent, "the player's results below it");
  return next.value ? next.value : from;
}

}  // namespace

void TableEventHandlers::UPDATE_GLOBAL_SCORE_evt(const PayloadMap& payload) {
  GlobalScore score;
  score.battleData = readBattleData(payload);
  score.gameEnded = Convert_ToBoolean(payload.find("gameEnded"));
  auto scoreList = listAt(payload, "score", kEvent, "the game score");
  if (scoreList.value) score.score = ints(*scoreList.value);

  if (score.gameEnded) {
    if (env_.requestFastGameData) toMain(env_.requestFastGameData);
    score.forceEnd = Convert_ToBoolean(payload.find("forceEnd"));
    score.roomType = Convert_ToString(present(payload, "roomType"));
    score.winnerTeam = i32(payload, "winnerTeam");
    // Nobody sends the leave message after such a game, so its room channel is left here: what is
    // published on it later (a stale event of the old table) does not reach the next table.
    if (endsWithoutLeaving(score.roomType)) env_.hub->LeaveRoomChannels();

    // The local player's results: usersInfo -> usersInfo -> "<player id>", each step taken when
    // its key is there.
    const int me = playerId();
    const PayloadValue* outerValue = present(payload, "usersInfo");
    const PayloadMap* outer = outerValue ? outerValue->asMap() : nullptr;
    const PayloadMap* reached = stepInto(&payload, "usersInfo");
    if (reached != &payload) reached = stepInto(reached, "usersInfo");
    if (reached != &payload) reached = stepInto(reached, fmt::format("{}", me));
    score.exp = i32(*reached, "gainedPoints");
    score.bestScore = i32(*reached, "bestScore");
    score.currentRedChips = i32(*reached, "red");
    score.currentGreenChips = i32(*reached, "green");
    score.edge = i32(*reached, "edge");
    if (auto chips = mapAt(*reached, "chipsInfo", kEvent, "the chips won"); chips.value) {
      score.redChips = i32(*chips.value, "red");
      score.greenChips = i32(*chips.value, "green");
    }

    // A tournament game: the player's points among the first four results.
    auto results = listAt(outer ? *outer : *reached, "tournamentResult", kEvent, "the tournament result");
    if (results.value) {
      for (std::size_t i = 0; i < results.value->size() && i < kTournamentEntries; ++i) {
        const PayloadMap* result = (*results.value)[i].asMap();
        if (!result || i32(*result, "userId") != me) continue;
        if (auto points = mapAt(*result, "score", kEvent, "the tournament points"); points.value) {
          score.points = i32(*points.value, "score");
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
    Log::error("{}: the game ended without a \"score\"; it ends without one", kEvent);
  }
  auto roundScore = listAt(payload, "roundScore", kEvent, "the round's totals");
  if (roundScore.value) score.roundScore = ints(*roundScore.value);
  RoundSheet sheet = readRoundSheet(payload, playerTeam_.load());
  toTable([score = std::move(score), sheet = std::move(sheet)](TableEvents& table) {
    table.UpdateGlobalScore(score);
    table.RoundScore(sheet);
  });
}

}  // namespace tess::table
