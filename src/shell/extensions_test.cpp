/*
 * Pure helpers are called directly with fixed inputs, while waits, counters and bindings run in a
 * ShellWorld whose clock the test moves by frames or seconds. Tests of refused input capture the
 * log around the bad calls and then search it, so they check both the fallback result and the
 * report. The file test works in a directory of its own and removes it at the end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "link/request_records.h"
#include "link/team_records.h"
#include "platform/core/log.h"
#include "shell/extensions.h"
#include "shell/shell_test_world.h"

namespace tess {
namespace {

namespace qe = QuillonExtensions;
using shell_test::ShellWorld;

TEST(RemainingSecondsToString, FormatsDaysHoursMinutesSeconds) {
  struct Case {
    float seconds;
    const char* text;
  };
  // 90061 is 86400 + 3600 + 60 + 1, one of each unit. 59.9 and 0.4 show that the fraction is
  // dropped and not rounded, and -3725 that each non-zero field carries its own sign while zero
  // fields stay plain.
  const Case cases[] = {
      {0.f, "00:00:00:00"},      {59.9f, "00:00:00:59"},       {60.f, "00:00:01:00"},
      {3725.f, "00:01:02:05"},   {90061.f, "01:01:01:01"},     {864000.f, "10:00:00:00"},
      {-5.f, "00:00:00:-05"},    {-3725.f, "00:-01:-02:-05"},  {8640000.f, "100:00:00:00"},
      {0.4f, "00:00:00:00"},     {86399.f, "00:23:59:59"},
  };
  for (const Case& c : cases) EXPECT_EQ(qe::RemainingSecondsToString(c.seconds), c.text) << c.seconds;
}

TEST(RemainingSecondsToString, UnusableInputIsLoggedAndReadsAsZero) {
  auto sink = std::make_shared<MemoryLogSink>();
  Log::addSink(sink);
  EXPECT_EQ(qe::RemainingSecondsToString(std::numeric_limits<float>::quiet_NaN()), "00:00:00:00");
  EXPECT_EQ(qe::RemainingSecondsToString(std::numeric_limits<float>::infinity()), "00:00:00:00");
  // This value is finite, so a test for NaN and infinity alone would let it through; in
  // milliseconds it is 3e33, far beyond 64 bits.
  EXPECT_EQ(qe::RemainingSecondsToString(3e30f), "00:00:00:00");
  Log::removeSink(sink);
  EXPECT_TRUE(sink->contains("not a usable span"));
}

TEST(ToRemainingSeconds, CountsFromNowToTheTimestamp) {
  using namespace std::chrono;
  // A fixed "now" makes the results exact: 60'000 ms later is 60 s, and 10'000 ms earlier is -10
  // s.
  const auto now = system_clock::time_point(milliseconds(1'700'000'000'000));
  EXPECT_DOUBLE_EQ(qe::ToRemainingSeconds(1'700'000'060'000, now), 60.0);
  EXPECT_DOUBLE_EQ(qe::ToRemainingSeconds(1'700'000'000'250, now), 0.25);
  EXPECT_DOUBLE_EQ(qe::ToRemainingSeconds(1'699'999'990'000, now), -10.0);
  const auto inAMinute = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count() + 60'000;
  // The one-argument form reads the clock again after the line above did, so a second of tolerance
  // covers the time between the two readings.
  EXPECT_NEAR(qe::ToRemainingSeconds(inAMinute), 60.0, 1.0);
}

TEST(MonthNames, FullAndShortInvariantNames) {
  using namespace std::chrono;
  EXPECT_EQ(qe::ToMonthName(year(2024) / January / 5), "January");
  EXPECT_EQ(qe::ToShortMonthName(year(2024) / September / 30), "Sep");
  EXPECT_EQ(qe::ToMonthName(year(2024) / December / 1), "December");
  // The chrono types can hold month 13 without complaint, so the function itself has to turn it
  // down.
  EXPECT_EQ(qe::ToMonthName(year_month_day(year(2024), month(13), day(1))), "");
}

TEST(IsoCurrencyCodeToSymbol, KnownCodesOnlyAndCaseSensitive) {
  const std::pair<const char*, const char*> cases[] = {
      {"USD", "$"}, {"RUB", "₽"}, {"AMD", "դր."}, {"usd", "usd"}, {"EUR", "EUR"}, {"", ""},
  };
  for (auto [code, symbol] : cases) EXPECT_EQ(qe::IsoCurrencyCodeToSymbol(code), symbol) << code;
}

TEST(RequestBodyBytes, AsciiReplacesEachNonAsciiCodePointUtf8KeepsIt) {
  using Bytes = std::vector<std::uint8_t>;
  // Armenian "Ա" (U+0531) then '1'.
  EXPECT_EQ(qe::GetASCIIBytes("\xD4\xB1" "1"), (Bytes{0x3F, 0x31}));
  EXPECT_EQ(qe::GetUTF8Bytes("\xD4\xB1" "1"), (Bytes{0xD4, 0xB1, 0x31}));
  // A four-byte code point is one question mark, not four.
  EXPECT_EQ(qe::GetASCIIBytes("a\xF0\x9F\x82\xA1z"), (Bytes{'a', 0x3F, 'z'}));
  // Comparing sizes is enough to catch a replacement here: U+FFFD takes three bytes in place of
  // one, so the text would grow.
  EXPECT_EQ(qe::GetUTF8Bytes("{\"name\":\"Пётр\"}").size(), std::string("{\"name\":\"Пётр\"}").size());
  // A malformed byte never reaches a body as such.
  EXPECT_EQ(qe::GetUTF8Bytes("a\xFFz"), (Bytes{'a', 0xEF, 0xBF, 0xBD, 'z'}));
  EXPECT_EQ(qe::GetASCIIBytes("a\xFFz"), (Bytes{'a', 0x3F, 'z'}));
  // Nor does an overlong form (C0 80 once became a NUL), a surrogate or a value above U+10FFFF.
  const Bytes fffd{0xEF, 0xBF, 0xBD};
  // Builds n copies of the three-byte U+FFFD. The counts below equal the input lengths, 2, 3 and
  // 4, because each malformed byte is replaced on its own and not each sequence as a whole.
  auto times = [&](int n) {
    Bytes out;
    for (int i = 0; i < n; ++i) out.insert(out.end(), fffd.begin(), fffd.end());
    return out;
  };
  EXPECT_EQ(qe::GetUTF8Bytes("\xC0\x80"), times(2));
  EXPECT_EQ(qe::GetUTF8Bytes("\xED\xA0\x80"), times(3));
  EXPECT_EQ(qe::GetUTF8Bytes("\xF4\x90\x80\x80"), times(4));
  EXPECT_EQ(qe::GetASCIIBytes("\xC0\x80"), (Bytes{0x3F, 0x3F}));
}

// The macro generates both to_json and from_json from the listed members, which is what Serialize
// and Deserialize rely on.
struct Cached {
  std::string name;
  int chips = 0;
  NLOHMANN_DEFINE_TYPE_INTRUSIVE(Cached, name, chips)
};

TEST(Json, RoundTripAndBadTextGivesNothing) {
  const std::string text = qe::Serialize(Cached{"Ани", 250});
  // nlohmann::json keeps object keys sorted by default, so "chips" comes before "name" although it
  // is declared after it.
  EXPECT_EQ(text, R"({"chips":250,"name":"Ани"})");
  auto back = qe::Deserialize<Cached>(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->name, "Ани");
  EXPECT_EQ(back->chips, 250);

  auto sink = std::make_shared<MemoryLogSink>();
  Log::addSink(sink);
  // This text fails in the parser. The next one is valid JSON and fails only in the conversion,
  // where a string meets an int; both end in the same catch.
  EXPECT_FALSE(qe::Deserialize<Cached>("{\"name\":"));
  EXPECT_FALSE(qe::Deserialize<Cached>(R"({"name":"x","chips":"many"})"));
  Log::removeSink(sink);
  EXPECT_TRUE(sink->contains("Deserialize"));
}

// The server's records refuse a field of the wrong kind by throwing from their readers; the reply is
// bad input, logged, and the process goes on.
TEST(Json, ARecordRefusingAFieldGivesNothing) {
  ScopedLogCapture log;
  EXPECT_FALSE(qe::Deserialize<link::TeamUserInfoData>(R"({"teamId": "twelve"})"));
  EXPECT_FALSE(qe::Deserialize<link::BattleData>(R"({"usersInfo": {"battleResponse": [3]}})"));
  EXPECT_FALSE(qe::Deserialize<link::TryViewVideoResponseBody>(R"({"ms": 1e300})"));
  EXPECT_FALSE(qe::Deserialize<link::TeamMemberInfo>(R"([1])"));
  EXPECT_TRUE(log.contains("Deserialize: cannot read the JSON text"));
  // The exception's own message is part of the log line, so the offending field can be found by
  // name.
  EXPECT_TRUE(log.contains("teamId"));
  EXPECT_EQ(qe::Deserialize<link::TryViewVideoResponseBody>(R"({"status": true, "ms": 1500})")->ms, 1500);
}

TEST(SaveToJson, WritesTheTextAndALineFeedReplacingTheFile) {
  // The process id keeps test runs that go on at the same time out of each other's files.
  const auto dir = std::filesystem::temp_directory_path() / ("tess_shell_save_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  // This setting is process-wide and stays in force after the test ends. The directory does not
  // exist yet: SaveToJson creates it.
  qe::SetPersistentDataPath(dir);
  auto read = [&](const char* name) {
    std::ifstream in(dir / name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  };
  ASSERT_TRUE(qe::SaveToJson("{\"a\":1}", "cache"));
  EXPECT_EQ(read("cache.json"), "{\"a\":1}\n");
  // Saving under the same name again checks replacement: nothing of the first text may remain.
  ASSERT_TRUE(qe::SaveAsJson(Cached{"b", 2}, "cache"));
  EXPECT_EQ(read("cache.json"), "{\"chips\":2,\"name\":\"b\"}\n");
  // The temporary name is gone because a successful save renames it to the target.
  EXPECT_FALSE(std::filesystem::exists(dir / "cache.json.tmp"));
  std::filesystem::remove_all(dir);
}

TEST(NumberHelpers, BoundsSumAndAbsEdges) {
  EXPECT_TRUE(qe::IsInBounds(5, 5, 5));
  EXPECT_TRUE(qe::IsInBounds(1, std::pair{1, 5}));
  EXPECT_FALSE(qe::IsInBounds(6, std::pair{1, 5}));
  EXPECT_FALSE(qe::IsInBounds(0, 1, 5));
  // The sum is done on unsigned values, where 0x7FFFFFFF + 1 is 0x80000000, the bit pattern of the
  // smallest int.
  EXPECT_EQ(qe::Sum({std::numeric_limits<int>::max(), 1}), std::numeric_limits<int>::min());
  // Negating 0x80000000 in 32 unsigned bits gives 0x80000000 again.
  EXPECT_EQ(qe::Abs(std::numeric_limits<int>::min()), std::numeric_limits<int>::min());
  EXPECT_EQ(qe::Abs(-7), 7);
  EXPECT_EQ(qe::Abs(-2.5), 2.5);
  std::vector<int> v{1, 2, 3};
  // The same list comes back by reference, not a copy.
  EXPECT_EQ(&qe::Swap(v, 0, 2), &v);
  EXPECT_EQ(v, (std::vector<int>{3, 2, 1}));
  EXPECT_TRUE(qe::IsNullOrEmpty(static_cast<const std::vector<int>*>(nullptr)));
  EXPECT_FALSE(qe::IsDefault(std::optional<int>(0)));
}

// ---- waits on the manual clock --------------------------------------------------------------------

struct Waits : ShellWorld {
  scene::Node* host = scene.createRoot("host");
  int calls = 0;
  // The callback holds a pointer to the fixture, so it counts into calls for as long as the test
  // runs.
  std::function<void()> count() {
    return [this] { ++calls; };
  }
};

TEST_F(Waits, FramesZeroRunsInsideTheCallTwoRunsInTheSecondFrame) {
  qe::WaitForFrames(*host, 0, count());
  // No frame has passed yet, so the callback must have run before WaitForFrames returned.
  EXPECT_EQ(calls, 1);
  qe::WaitForFrames(*host, 2, count());
  clock.step();
  EXPECT_EQ(calls, 1);
  clock.step();
  EXPECT_EQ(calls, 2);
  // Three further frames show that the callback runs once and does not repeat.
  clock.step(3);
  EXPECT_EQ(calls, 2);
}

TEST_F(Waits, SecondsWaitGameTimeAndStopWithTheirHost) {
  qe::WaitForSeconds(*host, 0.5f, count());
  // The checks fall at 0.45 s and 0.55 s, on either side of the 0.5 s wait, so neither depends on
  // the exact frame in which it ends.
  clock.advance(0.45);
  EXPECT_EQ(calls, 0);
  clock.advance(0.1);
  EXPECT_EQ(calls, 1);

  qe::WaitForSeconds(*host, 0.2f, count());
  host->setActive(false);
  clock.advance(1.0);
  EXPECT_EQ(calls, 1);
}

TEST_F(Waits, WaitAllStartsEveryTaskAtOnceAndCompletesAfterTheLast) {
  std::vector<Task> tasks;
  // The longer wait is put first on purpose. Run one after the other, the tasks would have made no
  // call by 0.15 s; started together, the 0.1 s one has finished and the 0.2 s one has not.
  tasks.push_back(qe::WaitForSeconds(0.2f, count()));
  tasks.push_back(qe::WaitForSeconds(0.1f, count()));
  bool done = false;
  qe::WaitAll(*host, [&] { done = true; }, std::move(tasks));
  clock.advance(0.15);
  EXPECT_EQ(calls, 1);  // the second ran first: both started at once
  EXPECT_FALSE(done);
  clock.advance(0.2);
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(done);

  bool emptyDone = false;
  qe::WaitAll(*host, [&] { emptyDone = true; }, {});
  EXPECT_TRUE(emptyDone);
}

TEST_F(Waits, ConditionOrTimeoutEndsOnWhicheverComesFirst) {
  // A true condition means "keep waiting", so only the 300 ms limit can end this wait: it is still
  // running at 250 ms and over at 350 ms.
  auto pair = std::make_shared<qe::ConditionTimeoutPair>(qe::ConditionTimeoutPair{true, 300.f});
  TaskHandle timedOut = qe::WaitForConditionOrTimeout(*host, pair);
  clock.advance(0.25);
  EXPECT_TRUE(timedOut.running());
  clock.advance(0.1);
  EXPECT_TRUE(timedOut.finished());

  // The same pair serves the second wait. With a limit of ten seconds, a few frames cannot use it
  // up, so the end must come from the condition, which the test clears through its own pointer.
  pair->timeoutInMilliseconds = 10'000.f;
  TaskHandle released = qe::WaitForConditionOrTimeout(*host, pair);
  clock.step(3);
  EXPECT_TRUE(released.running());
  pair->condition = false;
  clock.step();
  EXPECT_TRUE(released.finished());
}

// Endless by design, so only its host or a cancellation stops it. It counts before each wait and
// writes through a reference, so the counter has to outlive the task.
Task countFrames(int& steps) {
  for (;;) {
    ++steps;
    co_await NextFrame{};
  }
}

TEST_F(Waits, CancellableRoutineNeverStepsAfterCancellation) {
  CancellationSource source;
  int steps = 0;
  TaskHandle h = qe::StartCoroutine(*host, countFrames(steps), source.Token());
  clock.step(2);
  // The first count happens inside StartCoroutine and each of the two frames adds one, which makes
  // 3.
  EXPECT_EQ(steps, 3);
  source.Cancel();
  clock.step(2);
  EXPECT_EQ(steps, 3);
  EXPECT_TRUE(h.ended());
}

TEST_F(Waits, CancellableRoutineRefusesMissingArguments) {
  auto sink = std::make_shared<MemoryLogSink>();
  Log::addSink(sink);
  int steps = 0;
  CancellationSource source;
  TaskHandle noToken = qe::StartCoroutine(*host, countFrames(steps), CancellationToken::None());
  TaskHandle noRoutine = qe::StartCoroutine(*host, Task{}, source.Token());
  Log::removeSink(sink);
  // Zero shows that the routine's body was never entered: creating the task does not run it, and
  // the refusal comes before its first step.
  EXPECT_EQ(steps, 0);
  EXPECT_TRUE(noToken.ended());
  EXPECT_TRUE(noRoutine.ended());
  EXPECT_TRUE(sink->contains("CancellationToken.None"));
  EXPECT_TRUE(sink->contains("routine"));
}

TEST_F(Waits, CounterShowsPlainDigitsAndEndsOnTheEndValue) {
  auto* text = host->addComponent<scene::Text>();
  qe::UpdateValue(*text, -20, 1500, 0.5f, 0.2f);
  // With a delay of 0.2 s and a duration of 0.5 s, the three checks fall at 0.15 s in the delay,
  // at 0.45 s halfway through the count, and at 0.95 s after its end at 0.7 s.
  clock.advance(0.15);
  EXPECT_EQ(text->text(), "");  // still in its delay
  clock.advance(0.3);
  const int mid = std::stoi(text->text());
  EXPECT_GT(mid, -20);
  EXPECT_LT(mid, 1500);
  clock.advance(0.5);
  EXPECT_EQ(text->text(), "1500");
}

TEST_F(Waits, BindingsFollowTheSourceUntilDisposed) {
  auto* text = host->addComponent<scene::Text>();
  rx::ReactiveProperty<int> chips(5);
  Subscription binding = qe::SubscribeTo(*text, chips.asObservable());
  // Subscribing delivers the current value at once, so the label shows 5 before any assignment.
  EXPECT_EQ(text->text(), "5");
  chips = 12;
  EXPECT_EQ(text->text(), "12");
  binding.reset();
  // The property still changes, but with the subscription dropped the label keeps the last value
  // it was given.
  chips = 99;
  EXPECT_EQ(text->text(), "12");
}

}  // namespace
}  // namespace tess
