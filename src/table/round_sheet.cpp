#include "table/round_sheet.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/core/log.h"
#include "table/event_reading.h"

namespace tess::table {

namespace {

using link::Convert_ToBoolean;
using link::Convert_ToInt32;
using link::Convert_ToString;
using link::PayloadMap;
using link::PayloadValue;
using namespace reading;

constexpr const char* kEvent = "UPDATE_GLOBAL_SCORE";


std::vector<int> intsAt(const PayloadMap& map, std::string_view key, std::string_view step) {
  auto list = listAt(map, key, kEvent, step);
  return list.value ? ints(*list.value) : std::vector<int>{};
}

// An announcement score whose type is already on the side joins the first row whose type begins
// with it: one more of it, and its value added. Any other adds a row.
void addExtra(std::vector<ScoreRow>& side, const std::string& type, int value) {
  const bool known = std::any_of(side.begin(), side.end(), [&](const ScoreRow& row) { return row.type == type; });
  if (known) {
    auto row = std::find_if(side.begin(), side.end(), [&](const ScoreRow& r) { return r.type.starts_with(type); });
    row->multiple += 1;
    row->value += value;
    return;
  }
  side.push_back(ScoreRow{type, value, 1});
}

void addExtras(std::vector<ScoreRow>& side, const PayloadValue* entries) {
  if (!entries || entries->isNull()) return;
  const link::PayloadList* list = entries->asList();
  if (!list) {
    logWrongKind(kEvent, "extraScore", *entries, "a list", "that team's announcement scores");
    return;
  }
  for (const auto& entry : *list) {
    const PayloadMap* extra = entry.asMap();
    if (!extra) {
      logWrongKind(kEvent, "extraScore", entry, "a dictionary", "that announcement score");
      continue;
    }
    addExtra(side, Convert_ToString(present(*extra, "type")), i32(*extra, "value"));
  }
}

}  // namespace

RoundSheet readRoundSheet(const PayloadMap& payload, int ownTeam) {
  const int own = ownTeam == 1 ? 1 : 0;
  const int other = 1 - own;
  RoundSheet sheet;

  auto collected = listAt(payload, "collectedScore", kEvent, "the points taken");
  const std::vector<int> taken = collected.value ? ints(*collected.value) : std::vector<int>{};
  // The rounded points of both teams, then the same unrounded.
  if (taken.size() >= 4) {
    sheet.unroundedPlayerScores = {taken[2 + own], taken[2 + other]};
  } else if (taken.size() == 3) {
    Log::error("{}: \"collectedScore\" holds 3 entries, not 4; the unrounded points are not shown", kEvent);
  }

  const int contractTeam = i32(payload, "contractTeam");
  const std::vector<int> roundScore = intsAt(payload, "roundScore", "the round's totals");
  const int contractValue = i32(payload, "contractValue");
  const int multiplyFactor = present(payload, "multiplyFactor") ? i32(payload, "multiplyFactor") : 1;

  if (auto cases = mapAt(payload, "cases", kEvent, "the verdict"); cases.value) {
    if (auto mine = mapAt(*cases.value, fmt::format("{}", own), kEvent, "the verdict"); mine.value) {
      sheet.ribbonCase = Convert_ToString(present(*mine.value, "case"));
      sheet.ribbonColor = Convert_ToString(present(*mine.value, "ribbon"));
    }
  }
  if (auto factors = mapAt(payload, "multiplyFactors", kEvent, "the multipliers"); factors.value) {
    sheet.orderX2 = Convert_ToBoolean(factors.value->find("orderX2"));
    sheet.contraX2 = Convert_ToBoolean(factors.value->find("contraX2"));
    sheet.contraX4 = Convert_ToBoolean(factors.value->find("contraX4"));
  }

  (contractTeam == own ? sheet.side1 : sheet.side2).push_back(ScoreRow{"Order", contractValue, multiplyFactor});
  if (collected.value) {
    if (taken.size() >= 2) {
      sheet.side1.push_back(ScoreRow{"Taken", taken[own], 1});
      sheet.side2.push_back(ScoreRow{"Taken", taken[other], 1});
    } else {
      Log::error("{}: \"collectedScore\" holds {} entries, not both teams'; no points taken are shown", kEvent,
                 taken.size());
    }
  }
  if (auto extras = listAt(payload, "extraScore", kEvent, "the announcement scores"); extras.value) {
    const auto& teams = *extras.value;
    addExtras(sheet.side1, own < static_cast<int>(teams.size()) ? &teams[own] : nullptr);
    addExtras(sheet.side2, other < static_cast<int>(teams.size()) ? &teams[other] : nullptr);
  }
  if (roundScore.size() >= 2) {
    sheet.side1.push_back(ScoreRow{"Total", roundScore[own], 1});
    sheet.side2.push_back(ScoreRow{"Total", roundScore[other], 1});
  } else if (roundScore.size() == 1) {
    Log::error("{}: \"roundScore\" holds one entry, not both teams'; no totals are shown", kEvent);
  }
  return sheet;
}

}  // namespace tess::table
