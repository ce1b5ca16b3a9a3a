// The tournament records: what a reply with missing keys, keys of the wrong kind, nulls, short
// language arrays and bad shapes gives; the point table in the server's order; the reward ranges.
#include "tournaments/tournament_records.h"

#include <gtest/gtest.h>

#include "localisation/language.h"
#include "platform/core/log.h"
#include "tournaments/reward_ranges.h"
#include "tournaments/tournament_test_support.h"

namespace tess::tournaments {
namespace {

using nlohmann::json;
using testing::scoresJson;
using testing::tournamentJson;
namespace lm = LanguageManager;

// The second record carries only an id and two nulls, so its other members must still hold the
// values the struct starts with.
TEST(TournamentRecords, ATournamentReadsItsKeysAndKeepsDefaultsForMissingOrNullOnes) {
  std::string error;
  json full = tournamentJson("cup");
  full["image"] = "https://pictures.test/cup.png";
  // The nested braces build lists of one object each: one reward entry whose data list holds one
  // item of type red and value 5.
  full["rewardsData"] = json::array({{{"description", "chips"}, {"data", {{{"type", "red"}, {"value", 5}}}}}});
  auto list = readTournamentList(json::array({full, {{"_id", "bare"}, {"image", nullptr}, {"gameCount", nullptr}}}), error);
  ASSERT_TRUE(list) << error;
  ASSERT_EQ(list->size(), 2u);
  const TournamentDto& a = (*list)[0];
  EXPECT_EQ(a.Id, "cup");
  EXPECT_EQ(a.GameCount, 30);
  // Dates are in milliseconds, so 9'000'000 is 150 minutes between start and end.
  EXPECT_EQ(a.EndDate - a.StartDate, 9'000'000);
  EXPECT_EQ(a.Rewards, (std::vector<std::string>{"1000", "500", "100", "100", "100"}));
  EXPECT_EQ(a.TournamentFund.Fund, 175000);
  EXPECT_EQ(a.ImageUrl, "https://pictures.test/cup.png");
  ASSERT_EQ(a.RewardsData.size(), 1u);
  EXPECT_EQ(a.RewardsData[0].Data[0].value, 5);
  const TournamentDto& b = (*list)[1];
  EXPECT_EQ(b.ImageUrl, "") << "no picture";
  EXPECT_EQ(b.GameCount, 0) << "null is an absent key";
  EXPECT_TRUE(b.Name.empty());
}

// Each bad record travels next to a good one, so a result of exactly one tournament proves both
// that the bad one went and that it did not take its neighbour with it.
TEST(TournamentRecords, ARecordOfTheWrongKindIsDroppedAndTheRestOfTheReplyKept) {
  ScopedLogCapture log;
  struct Case {
    const char* what;
    json bad;
  };
  // One bad key costs the whole tournament, even when it sits in a nested part such as the names
  // or the fund. The count of -3 is an integer and is still refused, unlike a game score, which
  // may be negative. The record without an id has no key of the wrong kind; it goes because its id
  // stays empty.
  const Case cases[] = {
      {"a number for the id", {{"_id", 7}}},
      {"a text for the count of games", {{"_id", "x"}, {"gameCount", "many"}}},
      {"a negative count of games", {{"_id", "x"}, {"gameCount", -3}}},
      {"a number among the names", {{"_id", "x"}, {"name", {"a", 2, "c"}}}},
      {"a list for the fund", {{"_id", "x"}, {"tournamentFund", json::array()}}},
      {"no id at all", {{"gameCount", 3}}},
      {"not an object", "cup"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    auto list = readTournamentList(json::array({tournamentJson("good"), c.bad}), error);
    ASSERT_TRUE(list) << error;
    ASSERT_EQ(list->size(), 1u);
    EXPECT_EQ((*list)[0].Id, "good");
  }
  // One capture spans the whole loop, so the words are looked for once across the cases, not once
  // per case.
  EXPECT_TRUE(log.contains("is dropped"));
}

// The line between dropping and refusing is drawn here: a bad element costs only itself, but a
// reply of the wrong outer kind, or a wrong value directly in the reply object, gives no result at
// all.
TEST(TournamentRecords, RepliesOfAnotherShapeAreRefusedWhole) {
  std::string error;
  EXPECT_FALSE(readTournamentList(json::object(), error));
  EXPECT_FALSE(readGetUser(json::array(), error));
  EXPECT_FALSE(readGetUser({{"tournaments", "none"}}, error)) << "a text where the list belongs";
  // A text is not refused as such for this key: the join test below reads "false" as false. It is
  // the word "maybe" that stands for no truth value.
  EXPECT_FALSE(readJoin({{"success", "maybe"}}, error));
  EXPECT_FALSE(readTop(json::object(), error));
  EXPECT_FALSE(readLeaderboard({{"startPosition", "first"}}, error));
  EXPECT_FALSE(readRooms(json::array(), error));
  EXPECT_FALSE(parseReply("<html>", error));
  EXPECT_FALSE(parseReply("", error));
  // A hundred nested lists are well-formed JSON, so only the depth limit can refuse them; the
  // three levels of the next check pass.
  EXPECT_FALSE(parseReply(std::string(100, '[') + std::string(100, ']'), error)) << "nested too deep";
  EXPECT_TRUE(parseReply("[[[1]]]", error));
}

// The two lists are filtered independently. Tournament b goes for its endDate and the score record
// of b goes for its scores, each without looking at the other list.
TEST(TournamentRecords, ThePlayersTournamentsKeepTheGoodRecordsOfEachList) {
  std::string error;
  json reply = {{"name", "Lusine"},
                {"userId", 1201},
                {"tournaments", {tournamentJson("a"), {{"_id", "b"}, {"endDate", "soon"}}, tournamentJson("c")}},
                {"toursGameScores", {scoresJson("c", {}), scoresJson("a", {12, -5, 0}), {{"tourId", "b"}, {"scores", 3}}}},
                {"globalScore", 7}};
  // The scores arrive as c then a while the tournaments arrive as a then c, and both keep the
  // order sent. Code that pairs them must therefore match on the tournament id, not on the index.
  auto user = readGetUser(reply, error);
  ASSERT_TRUE(user) << error;
  ASSERT_EQ(user->Tournaments.size(), 2u);
  // Dropping b closes the gap, so c moves from index 2 to index 1.
  EXPECT_EQ(user->Tournaments[1].Id, "c");
  ASSERT_EQ(user->ToursGameScores.size(), 2u);
  EXPECT_TRUE(user->ToursGameScores[0].Scores.empty()) << "joined, no game played";
  ASSERT_EQ(user->ToursGameScores[1].Scores.size(), 3u);
  // Scores keep game order, and a negative one is a valid result: 12, -5, 0 stays as sent.
  EXPECT_EQ(user->ToursGameScores[1].Scores[1].score, -5);
  EXPECT_EQ(user->GlobalScore, 7);
}

TEST(TournamentRecords, TheJoinMessageIsAbsentWhenMissingOrNull) {
  std::string error;
  struct Case {
    json reply;
    bool success;
    std::optional<std::int32_t> message;
  };
  // Numbers and truth values may also come as texts: "false" reads as false and "2" as 2. Without
  // a message the optional stays empty, which keeps "no message" apart from a message of 0.
  const Case cases[] = {
      {{{"success", true}}, true, std::nullopt},
      {{{"success", false}}, false, std::nullopt},
      {{{"success", false}, {"message", nullptr}}, false, std::nullopt},
      {{{"success", false}, {"message", 6}}, false, 6},
      {{{"success", "false"}, {"message", "2"}}, false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply.dump());
    auto r = readJoin(c.reply, error);
    ASSERT_TRUE(r) << error;
    EXPECT_EQ(r->success, c.success);
    EXPECT_EQ(r->message, c.message);
  }
}

// The smaller replies' wire forms: what each reads from a reply, and the reason it gives when it
// drops a row or refuses the reply (the texts the log shows).
TEST(TournamentRecords, TheSmallerRepliesReadTheirWireFormsAndNameWhatTheyRefuse) {
  using Reader = std::string (*)(const json&, std::string&);
  // Each reader flattens a reply into one text so that a single table can hold all the cases.
  // "refused" marks a reply that gave no value, while an empty text means the reply was accepted
  // and no row survived. The lambdas capture nothing, which is what lets them convert to the plain
  // function pointer Reader.
  const Reader history = [](const json& reply, std::string& error) -> std::string {
    auto r = readHistory(reply, error);
    if (!r) return "refused";
    std::string out;
    // The last name is the English one in a full array. The empty check matters because back() on
    // an empty vector is undefined.
    for (const auto& e : *r)
      out += e.tourId + "/" + (e.name.empty() ? "" : e.name.back()) + "/" + std::to_string(e.endDate) + "/" +
             std::to_string(e.position) + "/" + e.reward + ";";
    return out;
  };
  const Reader top = [](const json& reply, std::string& error) -> std::string {
    auto r = readTop(reply, error);
    if (!r) return "refused";
    std::string out;
    for (const auto& row : *r)
      out += row.username + "/" + std::to_string(row.score) + "/" + std::to_string(row.userId) + "/" +
             std::to_string(row.gameCount) + ";";
    return out;
  };
  // The two places come before the colon and the row names after it, so "4/1:a;" is the player's
  // place 4, a first row at place 1, and one row.
  const Reader leaderboard = [](const json& reply, std::string& error) -> std::string {
    auto r = readLeaderboard(reply, error);
    if (!r) return "refused";
    std::string out = std::to_string(r->userPosition) + "/" + std::to_string(r->startPosition) + ":";
    for (const auto& row : r->leaderboard) out += row.username + ";";
    return out;
  };
  const Reader rooms = [](const json& reply, std::string& error) -> std::string {
    auto r = readRooms(reply, error);
    if (!r) return "refused";
    std::string out;
    for (const auto& room : r->rooms) out += room._id + "/" + room.roomType + "/" + std::to_string(room.amount) + "/" + room.type + ";";
    return out;
  };
  const Reader position = [](const json& reply, std::string& error) -> std::string {
    auto r = readUserPosition(reply, error);
    if (!r) return "refused";
    return std::to_string(r->score) + "/" + std::to_string(r->position);
  };
  struct Case {
    const char* what;
    Reader reader;
    json reply;
    std::string read;
    std::string reason;  // in the error or the log; "" for none
  };
  // A history entry holds its tournament as an object under tourId. The reader lifts _id, name and
  // endDate out of it, so with place 2 and reward "1000" the entry reads as "t1/en/99/2/1000;".
  const json tour = {{"_id", "t1"}, {"name", {"hy", "ru", "en"}}, {"endDate", 99}};
  // Some values are accepted in more than one form: a reward of 500 becomes the text "500",
  // "TOURID" matches ignoring case, and a place may be the text "3". The place 4294967296 is 2 to
  // the power 32, which would wrap to 0 if it were cut to 32 bits, so it has to be refused
  // instead.
  const Case cases[] = {
      {"a full history entry", history, json::array({{{"tourId", tour}, {"position", 2}, {"reward", "1000"}}}),
       "t1/en/99/2/1000;", ""},
      {"a whole-number reward and null place", history,
       json::array({{{"tourId", tour}, {"position", nullptr}, {"reward", 500}}}), "t1/en/99/0/500;", ""},
      {"no place nor reward", history, json::array({{{"TOURID", tour}}}), "t1/en/99/0/;", ""},
      {"a history entry without its tournament", history, json::array({{{"position", 1}}, {{"tourId", tour}}}),
       "t1/en/99/0/;", "tourId: expected the tournament's object"},
      {"the tournament as a text", history, json::array({{{"tourId", "t1"}}}), "",
       "tourId: expected the tournament's object"},
      {"a fractional reward", history, json::array({{{"tourId", tour}, {"reward", 1.5}}}), "",
       "reward: expected a text or a whole number"},
      {"a number among the names", history, json::array({{{"tourId", {{"_id", "t"}, {"name", {1}}}}}}), "",
       "name: an element is not a text"},
      {"names as a text", history, json::array({{{"tourId", {{"_id", "t"}, {"name", "cup"}}}}}), "",
       "name: expected a list of texts"},
      {"a history that is no list", history, json::object(), "refused", "the history reply is not a list"},
      {"both spellings of the name", top,
       json::array({{{"username", "ani"}, {"score", 5}, {"userId", 3}, {"gameCount", 2}}, {{"userName", "aram"}}}),
       "ani/5/3/2;aram/0/0/0;", ""},
      {"a row with a text score", top, json::array({{{"username", "a"}, {"score", "lots"}}, {{"username", "b"}}}),
       "b/0/0/0;", "score: expected an integer"},
      {"a row that is no object", top, json::array({7}), "", "not an object"},
      {"a leaderboard", leaderboard,
       {{"leaderboard", {{{"username", "a"}}, {{"username", 1}}}}, {"userPosition", 4}, {"startPosition", "1"}},
       "4/1:a;", "username: expected a text"},
      {"a leaderboard without rows", leaderboard, {{"userPosition", nullptr}}, "0/0:", ""},
      {"rows as a text", leaderboard, {{"leaderboard", "none"}}, "refused", "leaderboard: expected a list"},
      {"rooms", rooms,
       {{"rooms", {{{"_id", "r"}, {"roomType", "big"}, {"amount", 500}, {"type", "red"}}, {{"amount", 1.5}}}}},
       "r/big/500/red;", "amount: expected an integer"},
      {"rooms as an object", rooms, {{"rooms", json::object()}}, "refused", "rooms: expected a list"},
      {"a place", position, {{"score", 40}, {"position", "3"}}, "40/3", ""},
      {"a place out of range", position, {{"position", 4294967296LL}}, "refused", "position: expected an integer in range"},
      {"a place that is no object", position, json::array(), "refused", "the player's place: expected an object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh capture and error text per case keep a reason from an earlier case from satisfying a
    // later one.
    ScopedLogCapture log;
    std::string error;
    EXPECT_EQ(c.reader(c.reply, error), c.read);
    if (c.reason.empty()) {
      EXPECT_EQ(error, "");
      EXPECT_FALSE(log.contains("dropped"));
    } else {
      // The reason lands in one of two places: in the error when the whole reply is refused, in
      // the log when only a row is dropped. The error must match exactly, while a log line may say
      // more around it.
      EXPECT_TRUE(error == c.reason || log.contains(c.reason)) << "error: " << error;
    }
  }
}

TEST(TournamentRecords, ThePointTableKeepsTheServersOrderAndDropsWhatNamesNoEvent) {
  ScopedLogCapture log;
  std::string error;
  // The text "2" counts as an integer, 1.5 and null do not, and the 0 of opponentLoose is a real
  // value that must stay.
  auto points = readCalculationPoints(R"({"win": 10, "capot": 20, "nothing": 3, "roundWin": "2", "ATrump": 1.5,
                                          "repiko": null, "opponentLoose": 0})",
                                      error);
  ASSERT_TRUE(points) << error;
  // The order is part of the comparison, as the table is a list of pairs. A plain nlohmann::json
  // object sorts its keys and would give capot, opponentLoose, roundWin, win.
  const CalculationPoints expected = {{ItemType::win, 10}, {ItemType::capot, 20}, {ItemType::roundWin, 2},
                                      {ItemType::opponentLoose, 0}};
  EXPECT_EQ(*points, expected);
  EXPECT_TRUE(log.contains("names no scoring event"));
  EXPECT_TRUE(log.contains("ATrump"));
  EXPECT_FALSE(readCalculationPoints("[1]", error));
  EXPECT_FALSE(readCalculationPoints("{", error));
}

TEST(TournamentRecords, TheRequestBodiesKeepTheirFieldOrder) {
  // The arguments come as platform, version, user id, but the text puts userId in the middle: the
  // struct's field order decides, not the order of Create.
  EXPECT_EQ(toJsonText(TournamentListRequestBody::Create("android", "0.1.0", 12)),
            R"({"platform":"android","userId":12,"gameVersion":"0.1.0"})");
  EXPECT_EQ(toJsonText(TournamentGetUserRequestBody::Create(12, "0.1.0")), R"({"userId":12,"gameVersion":"0.1.0"})");
  EXPECT_EQ(toJsonText(JoinTournamentRequestBody::Create(12, "cup", "Լուսինե")),
            R"({"userId":12,"tourId":"cup","name":"Լուսինե"})");
  // Zeros are written out, not left out of the body.
  EXPECT_EQ(toJsonText(TournamentTopRequestBody{"cup", 0, 0}), R"({"tourId":"cup","skip":0,"limit":0})");
  EXPECT_EQ(toJsonText(TournamentUserPositionRequestBody{"12", "cup"}), R"({"userId":"12","tourId":"cup"})");
}

TEST(TournamentRecords, AServerTextIsPickedByLanguageAndAShortArrayGivesNoText) {
  const std::vector<std::string> name = {"Գավաթ", "Кубок", "Cup"};
  const std::pair<lm::Language, std::string> cases[] = {
      {lm::Language::Armenian, "Գավաթ"}, {lm::Language::English, "Cup"}, {lm::Language::Russian, "Кубок"}};
  for (const auto& [language, expected] : cases) {
    // The current language is shared state that textInCurrentLanguage reads, so it has to be set
    // before each lookup.
    lm::ApplyStoredLanguage(language);
    EXPECT_EQ(textInCurrentLanguage(name), expected);
    // Two texts give nothing even for Armenian, whose text is present at index 0: the length is
    // checked whatever the language.
    EXPECT_EQ(textInCurrentLanguage({"Գավաթ", "Кубок"}), std::nullopt);
  }
  // The loop ends on Russian, and the setting would otherwise carry over into tests that run later
  // in this process.
  lm::ApplyStoredLanguage(lm::Language::Armenian);
}

// ---- reward ranges ----------------------------------------------------------------------------------

TEST(RewardRanges, RunsOfEqualTextsBecomeRanges) {
  using Ranges = RewardRanges;
  struct Case {
    std::vector<std::string> rewards;
    Ranges expected;
  };
  // A range is first and last place, counted from 1, with 0 as the last when it holds a single
  // place. In the first row "100" stands at places 3, 4 and 5 and becomes {3, 5}. Only neighbours
  // merge, so A, B, A stays three ranges, and the comparison heeds case.
  const Case cases[] = {
      {{"1000", "500", "100", "100", "100"}, {{{1, 0}, "1000"}, {{2, 0}, "500"}, {{3, 5}, "100"}}},
      {{"A", "A", "B", "C", "C", "C"}, {{{1, 2}, "A"}, {{3, 0}, "B"}, {{4, 6}, "C"}}},
      {{"A", "B", "A"}, {{{1, 0}, "A"}, {{2, 0}, "B"}, {{3, 0}, "A"}}},
      {{"a", "A"}, {{{1, 0}, "a"}, {{2, 0}, "A"}}},
      {{}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(rewardRanges(c.rewards), c.expected);
  std::vector<std::string> labels;
  for (const auto& r : rewardRanges({"A", "A", "B", "C", "C", "C"})) labels.push_back(compactPlaceText(r.range));
  EXPECT_EQ(labels, (std::vector<std::string>{"1-2", "3", "4-6"}));
}

TEST(RewardRanges, APlaceFindsTheFirstRangeThatHoldsIt) {
  // This gives {1, 0} for A, {2, 3} for B and {4, 0} for C.
  const RewardRanges ranges = rewardRanges({"A", "B", "B", "C"});
  // Place 5 lies past the last range. Place 0 must find nothing either, although 0 occurs as the
  // end of the single-place ranges.
  const std::pair<int, std::optional<std::string>> cases[] = {
      {1, "A"}, {2, "B"}, {3, "B"}, {4, "C"}, {5, std::nullopt}, {0, std::nullopt}};
  for (const auto& [place, reward] : cases) EXPECT_EQ(rewardOfPlace(ranges, place), reward) << place;
  EXPECT_EQ(placeText({1, 0}), "1");
  EXPECT_EQ(placeText({4, 10}), "4 - 10");
  EXPECT_TRUE(contains({4, 10}, 7));
  // An end of 0 means place 4 alone, not "4 and everything after".
  EXPECT_FALSE(contains({4, 0}, 5));
}

TEST(RewardRanges, AVipRewardSplitsIntoChipsAndItsVipPart) {
  // The text splits at the plus, and the spaces beside it stay: "5000 " and " 1 month". The word
  // vip is taken out in either case of its first letter. A text without it has no second part,
  // while "vip" alone has one that is present but empty.
  const std::pair<std::string, RewardParts> cases[] = {
      {"5000 + 1 month vip", {"5000 ", " 1 month"}},
      {"500000 + 1 Vip week", {"500000 ", " 1 week"}},
      {"2000", {"2000", std::nullopt}},
      {"vip", {"vip", ""}},
  };
  for (const auto& [text, parts] : cases) EXPECT_EQ(splitReward(text), parts) << text;
  // Rows count from 0 and there are five cups, so 4 is the last index. A row past the end, and
  // also -1, gets that last cup.
  const std::pair<int, std::size_t> cups[] = {{0, 0}, {3, 3}, {4, 4}, {5, 4}, {-1, 4}};
  for (const auto& [row, cup] : cups) EXPECT_EQ(cupIndex(row, 5), cup) << row;
}

}  // namespace
}  // namespace tess::tournaments
