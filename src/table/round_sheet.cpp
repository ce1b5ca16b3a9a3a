/*
 * Turns one round-end payload into the two-sided score sheet. Each list is read through the
 * EventReader, and rows are appended only when the payload holds enough entries for both teams, so
 * a short list costs its own rows and not the whole sheet. The order of the appends is the order
 * of the rows on screen. The own team's index picks side 1 and the other index side 2 throughout.
 */
#include "table/round_sheet.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/core/log.h"

namespace tess::table {

namespace {

// Gives an empty vector when the list can't be read, so callers need only test the size.
std::vector<int> intsAt(EventReader& r, const PayloadMap& map, std::string_view key, std::string_view step) {
  auto list = r.listAt(map, key, step);
  return list.value ? r.Convert_ToInt32s(*list.value, key) : std::vector<int>{};
}

// An announcement score whose type is already on the side joins the first row whose type begins
// with it: one more of it, and its value added. Any other adds a row.
void addExtra(std::vector<ScoreRow>& side, const std::string& type, int value) {
  const bool known = std::any_of(side.begin(), side.end(), [&](const ScoreRow& row) { return row.type == type; });
  if (known) {
    // The search can't come back empty: a row equal to the type also begins with it, and `known`
    // has just found one. Two "tierce" entries of 20 end as one row with value 40 and multiple 2.
    auto row = std::find_if(side.begin(), side.end(), [&](const ScoreRow& r) { return r.type.starts_with(type); });
    row->multiple += 1;
    row->value += value;
    return;
  }
  side.push_back(ScoreRow{type, value, 1});
}

void addExtras(EventReader& r, std::vector<ScoreRow>& side, const PayloadValue* entries) {
  // A team without an entry, or with a null one, simply has no announcements; that is not reported
  // as a fault.
  if (!entries || entries->isNull()) return;
  const link::PayloadList* list = entries->asList();
  if (!list) {
    r.wrongKind("extraScore", *entries, "a list", "that team's announcement scores");
    return;
  }
  auto scope = r.within("extraScore");
  for (const auto& entry : *list) {
    const PayloadMap* extra = entry.asMap();
    if (!extra) {
      r.fault("entry", "an entry of \"extraScore\" is {}, not a dictionary; that announcement score skipped",
              EventReader::kindName(entry));
      // Only this entry is lost; the rest of the team's list is still read.
      continue;
    }
    addExtra(side, r.Convert_ToString(*extra, "type"), r.Convert_ToInt32(*extra, "value"));
  }
}

}  // namespace

RoundSheet readRoundSheet(EventReader& r, const PayloadMap& payload, int ownTeam) {
  // Folds any value but 1 to team 0, so `own` and `other` are always 0 and 1 and can index the
  // pairs below.
  const int own = ownTeam == 1 ? 1 : 0;
  const int other = 1 - own;
  RoundSheet sheet;

  auto collected = r.listAt(payload, "collectedScore", "the points taken");
  const std::vector<int> taken =
      collected.value ? r.Convert_ToInt32s(*collected.value, "collectedScore") : std::vector<int>{};
  // The rounded points of both teams, then the same unrounded.
  if (taken.size() >= 4) {
    // The unrounded pair starts at index 2. For team 1 and [80,82,78,84] this gives {84, 78}, own
    // team first.
    sheet.unroundedPlayerScores = {taken[2 + own], taken[2 + other]};
  } else if (taken.size() == 3) {
    r.fault("collectedScore", "\"collectedScore\" holds 3 entries, not 4; the unrounded points are not shown");
  }

  const int contractTeam = r.Convert_ToInt32(payload, "contractTeam");
  const std::vector<int> roundScore = intsAt(r, payload, "roundScore", "the round's totals");
  const int contractValue = r.Convert_ToInt32(payload, "contractValue");
  // An absent factor must count as 1, since a plain conversion would put 0 in the "Order" row.
  const int multiplyFactor = r.present(payload, "multiplyFactor") ? r.Convert_ToInt32(payload, "multiplyFactor") : 1;

  if (auto cases = r.mapAt(payload, "cases", "the verdict"); cases.value) {
    auto scope = r.within("cases");
    // The verdicts are keyed by team number written as text, "0" or "1".
    const std::string mineKey = fmt::format("{}", own);
    if (auto mine = r.mapAt(*cases.value, mineKey, "the verdict"); mine.value) {
      auto inner = r.within(mineKey);
      sheet.ribbonCase = r.Convert_ToString(*mine.value, "case");
      sheet.ribbonColor = r.Convert_ToString(*mine.value, "ribbon");
    }
  }
  if (auto factors = r.mapAt(payload, "multiplyFactors", "the multipliers"); factors.value) {
    auto scope = r.within("multiplyFactors");
    sheet.orderX2 = r.Convert_ToBoolean(*factors.value, "orderX2");
    sheet.contraX2 = r.Convert_ToBoolean(*factors.value, "contraX2");
    sheet.contraX4 = r.Convert_ToBoolean(*factors.value, "contraX4");
  }

  (contractTeam == own ? sheet.side1 : sheet.side2).push_back(ScoreRow{"Order", contractValue, multiplyFactor});
  if (collected.value) {
    if (taken.size() >= 2) {
      sheet.side1.push_back(ScoreRow{"Taken", taken[own], 1});
      sheet.side2.push_back(ScoreRow{"Taken", taken[other], 1});
    } else {
      r.fault("collectedScore", "\"collectedScore\" holds {} entries, not both teams'; no points taken are shown",
              taken.size());
    }
  }
  if (auto extras = r.listAt(payload, "extraScore", "the announcement scores"); extras.value) {
    const auto& teams = *extras.value;
    // The bounds check lets a list with one team's entries through: the missing team gets a null
    // pointer, which adds nothing.
    addExtras(r, sheet.side1, own < static_cast<int>(teams.size()) ? &teams[own] : nullptr);
    addExtras(r, sheet.side2, other < static_cast<int>(teams.size()) ? &teams[other] : nullptr);
  }
  // "Total" goes in after the announcements, which keeps it as the last row and out of the folding
  // in addExtra. An absent or empty list leaves the totals out without a fault.
  if (roundScore.size() >= 2) {
    sheet.side1.push_back(ScoreRow{"Total", roundScore[own], 1});
    sheet.side2.push_back(ScoreRow{"Total", roundScore[other], 1});
  } else if (roundScore.size() == 1) {
    r.fault("roundScore", "\"roundScore\" holds one entry, not both teams'; no totals are shown");
  }
  return sheet;
}

}  // namespace tess::table
