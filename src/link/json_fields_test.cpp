/*
 * Pins down how JSON values become C++ members and back, first for single values through
 * fields::read, then for whole records. Each record type has a fieldsOf overload returning a
 * static field list, and reading, writing and form output take their keys, order and conditions
 * from that list. The table-driven tests turn a RecordError into an ordinary value, so a refusal
 * is compared like a reading. The tests that watch the log add a memory sink to the shared Log and
 * must remove it again, or later tests would write to it too.
 */
#include "link/json_fields.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/log.h"

namespace tess::link {
namespace {

using nlohmann::json;

// What each reader makes of one value under "v": its reading, or nothing when it refuses the value.
struct Readings {
  // An empty optional means the reader threw, which keeps a refusal apart from a value that reads
  // as 0.
  std::optional<std::int32_t> int32;
  std::optional<std::int64_t> int64;
  std::optional<float> single;
};

// Wraps the value in an object because the reader looks values up by key. A RecordError becomes
// nullopt, while an exception of another type escapes and fails the test.
template <class T>
std::optional<T> readOne(const json& value) {
  T out{};
  try {
    fields::read(json{{"v", value}}, "v", out);
  } catch (const fields::RecordError& e) {
    EXPECT_NE(std::string(e.what()).find("v:"), std::string::npos) << e.what();  // the error names the key
    return std::nullopt;
  }
  return out;
}

TEST(JsonFields, NumbersOutsideTheTargetRangeAreRefusedNotCast) {
  constexpr std::int64_t kMin64 = std::numeric_limits<std::int64_t>::min();
  struct Case {
    json value;
    Readings expected;
  };
  // The rows sit on the edges of each type. 7.0 is taken as an integer because nothing is lost,
  // while 7.5 is not. Text is read into integers but not into a float. 2147483648 is one past the
  // int32 maximum, so only the wider types take it. 2^63 is one past the int64 maximum, yet -2^63
  // is exactly its minimum and fits. 1e300 and -1e39 exceed even a float, whose largest magnitude
  // is about 3.4e38.
  const Case cases[] = {
      {json(7), {7, 7, 7.f}},
      {json(7.0), {7, 7, 7.f}},
      {json(7.5), {std::nullopt, std::nullopt, 7.5f}},
      {json("-12"), {-12, -12, std::nullopt}},
      {json(2147483648LL), {std::nullopt, 2147483648LL, 2147483648.f}},
      {json(9223372036854775808.0), {std::nullopt, std::nullopt, 9223372036854775808.f}},  // 2^63 as a float
      {json(-9223372036854775808.0), {std::nullopt, kMin64, -9223372036854775808.f}},
      {json(18446744073709551615ULL), {std::nullopt, std::nullopt, 18446744073709551615.f}},
      {json("9223372036854775808"), {std::nullopt, std::nullopt, std::nullopt}},
      {json(1e300), {std::nullopt, std::nullopt, std::nullopt}},
      {json(-1e39), {std::nullopt, std::nullopt, std::nullopt}},
  };
  for (const Case& c : cases) {
    // The dumped value is added to a failure message because the rows have no names of their own.
    EXPECT_EQ(readOne<std::int32_t>(c.value), c.expected.int32) << c.value.dump();
    EXPECT_EQ(readOne<std::int64_t>(c.value), c.expected.int64) << c.value.dump();
    EXPECT_EQ(readOne<float>(c.value), c.expected.single) << c.value.dump();
  }
  // One element out of range refuses the whole list; the good 1 before it is not handed back.
  EXPECT_EQ(readOne<std::vector<std::int32_t>>(json::array({1, 1e300})), std::nullopt);
}

// A table move as the table sends it: the bid's flags only when they are said (one of the three
// answers at most), no partner in training, the code last.
struct Move {
  // The tests build moves with designated initialisers, so this must stay an aggregate, and
  // members named together must keep their declaration order.
  bool Pass = false;
  bool isContra = false;
  bool isRecontra = false;
  bool isCapout = false;
  // Optional so that partner 0 differs from no partner: 0 is written as "partnerId":0, an empty
  // optional leaves the key out.
  std::optional<std::int32_t> partnerId{};
  std::string roomId{};
  double seconds = 0;
};

enum class Code { Talk = 3 };

// The argument only picks the overload for the record type; its value is not looked at. The list
// is a function-local static, built on the first call and shared by later ones.
const fields::FieldList<Move>& fieldsOf(const Move&) {
  using fields::field;
  // List order is output order, so moving an entry changes the expected texts below. The
  // conditions let Pass silence isContra and isRecontra, and isContra silence isRecontra: with all
  // three true only "Pass":true is written. isCapout stands outside that chain and can accompany
  // any of them. roomId and seconds have no condition and appear even when empty or 0. The event
  // code is a constant of the list, with no member behind it.
  static const fields::FieldList<Move> list{
      "move",
      {field<&Move::Pass>("Pass", {.writtenWhen = fields::whenSet<&Move::Pass>}),
       field<&Move::isContra>("isContra", {.writtenWhen = [](const Move& m) { return !m.Pass && m.isContra; }}),
       field<&Move::isRecontra>("isRecontra",
                                {.writtenWhen = [](const Move& m) { return !m.Pass && !m.isContra && m.isRecontra; }}),
       field<&Move::isCapout>("isCapout", {.writtenWhen = fields::whenSet<&Move::isCapout>}),
       field<&Move::partnerId>("partnerId", {.writtenWhen = fields::whenSet<&Move::partnerId>}),
       field<&Move::roomId>("roomId"),
       field<&Move::seconds>("seconds", {.wrongKind = fields::WrongKind::KeepsDefault}),
       fields::constant<Move, Code::Talk>("event")}};
  return list;
}

TESS_RECORD_FROM_JSON(Move)

TEST(FieldLists, KeysAreWrittenInListOrderAndOnlyUnderTheirConditions) {
  struct Case {
    Move move;
    const char* expected;
  };
  // The first row shows a default move: the unconditional keys remain, and the flags and the
  // partner are absent rather than false or null. Whole texts are compared, so key order and the
  // "0.0" form of a double are checked too.
  const Case cases[] = {
      {{}, R"({"roomId":"","seconds":0.0,"event":3})"},
      {{.Pass = true, .isContra = true, .isRecontra = true, .roomId = "r"},
       R"({"Pass":true,"roomId":"r","seconds":0.0,"event":3})"},
      {{.isContra = true, .isRecontra = true}, R"({"isContra":true,"roomId":"","seconds":0.0,"event":3})"},
      {{.isRecontra = true, .isCapout = true}, R"({"isRecontra":true,"isCapout":true,"roomId":"","seconds":0.0,"event":3})"},
      {{.partnerId = 0, .seconds = 1.5}, R"({"partnerId":0,"roomId":"","seconds":1.5,"event":3})"},
  };
  for (const Case& c : cases) EXPECT_EQ(fields::write(c.move).dump(), c.expected);
  // Forms follow the same order and conditions; texts go as they are, other values as JSON.
  std::string form;
  // The loop joins the pairs without encoding them, so the space in "a b" shows that writeForm
  // leaves percent-encoding to whoever sends the form.
  for (const auto& [key, value] : fields::writeForm(Move{.isCapout = true, .roomId = "a b"})) form += key + "=" + value + "&";
  EXPECT_EQ(form, "isCapout=true&roomId=a b&seconds=0.0&event=3&");
}

TEST(FieldLists, AWrongKindRefusesTheRecordOrKeepsTheDefaultAsTheFieldSays) {
  auto logs = std::make_shared<MemoryLogSink>();
  // The sink has to be in place before the reads, since the log line checked further down is
  // produced by the second one.
  Log::addSink(logs);
  Move kept{.roomId = "before"};
  try {
    // The number 1 is no boolean here, though the text "True" is accepted for isCapout in the next
    // record. The valid ROOMID beside it makes the check on the untouched target meaningful.
    fields::readRecord(json::parse(R"({"ROOMID": "r2", "isCapout": "True", "partnerId": 7, "Pass": 1})"), kept);
    ADD_FAILURE() << "a flag of the wrong kind was taken";
  } catch (const fields::RecordError& e) {
    EXPECT_STREQ(e.what(), "Pass: expected a boolean");
  }
  EXPECT_EQ(kept.roomId, "before") << "a refused record leaves the target as it was";

  // Shows three tolerances at once: keys match regardless of case, null empties an optional, and
  // the unreadable seconds is logged instead of refused because its field says KeepsDefault.
  fields::readRecord(json::parse(R"({"ROOMID": "r2", "isCapout": "True", "partnerId": null, "seconds": "soon"})"), kept);
  EXPECT_EQ(kept.roomId, "r2");
  EXPECT_TRUE(kept.isCapout);
  EXPECT_FALSE(kept.partnerId);
  EXPECT_EQ(kept.seconds, 0);
  EXPECT_TRUE(logs->contains("move: seconds: expected a number; the field keeps its default"));
  Log::removeSink(logs);

  std::string error;
  // A fault of the whole document is reported under the list's name, "move", while a fault of one
  // value is reported under its key.
  EXPECT_FALSE(fields::parse<Move>("[]", error));
  EXPECT_EQ(error, "move: expected an object");
  // A number is refused as a text here, whereas the lenient reader in the last test turns 12 into
  // "12".
  EXPECT_FALSE(fields::parse<Move>(R"({"roomId": 5})", error));
  EXPECT_EQ(error, "roomId: expected a text");
}

// A cup as a server sends it: its name in three languages, a count that cannot be negative, and a
// place beside it in another object.
struct Cup {
  std::vector<std::string> names;
  std::int32_t games = 0;
  // Not in the field list, so writing leaves it out and reading through the list does not touch
  // it.
  std::int32_t place = 0;
};

const fields::FieldList<Cup>& fieldsOf(const Cup&) {
  using fields::field;
  // The refusal callback sees the record after its values are read and returns an empty text to
  // accept it. For -1 its message comes out prefixed with the key, as "games: expected a count of
  // 0 or more".
  static const fields::FieldList<Cup> list{
      "cup",
      {field<&Cup::names>("names"),
       field<&Cup::games>("games", {.refusal = [](const Cup& c) -> std::string {
                                      return c.games < 0 ? "expected a count of 0 or more" : "";
                                    }})}};
  return list;
}

TEST(FieldLists, TextListsAndChecksAfterReadingRefuseTheWholeRecord) {
  struct Case {
    const char* text;
    const char* refusal;  // "" when read
  };
  // A null list is accepted, but a lone text is not treated as a list of one, and an element of
  // the wrong kind refuses the record whatever its position.
  const Case cases[] = {
      {R"({"names": ["a", "b", "c"], "games": 3})", ""},
      {R"({"names": null, "games": 0})", ""},
      {R"({"names": ["a", 2]})", "names: an element is not a text"},
      {R"({"names": "a"})", "names: expected a list of texts"},
      {R"({"names": [{"a": 1}]})", "names: an element is not a text"},
      {R"({"games": -1})", "games: expected a count of 0 or more"},
      {R"({"games": -1, "names": [1]})", "names: an element is not a text"},  // a wrong kind is found first
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Starts from values that no refused row contains, so a partly applied record would show up as
    // a changed count.
    Cup cup{.names = {"before"}, .games = 7};
    std::string refusal;
    try {
      fields::readRecord(json::parse(c.text), cup);
    } catch (const fields::RecordError& e) {
      refusal = e.what();
    }
    // The left side is a std::string, so this compares characters, not pointers.
    EXPECT_EQ(refusal, c.refusal);
    if (!refusal.empty()) {
      EXPECT_EQ(cup.games, 7) << "a refused record leaves the target as it was";
    }
  }
  Cup read;
  // Upper-case keys and a count sent as text are both accepted; writing back uses the list's own
  // spelling and a plain number.
  fields::readRecord(json::parse(R"({"NAMES": ["hy", "ru", "en"], "games": "4"})"), read);
  EXPECT_EQ(read.names, (std::vector<std::string>{"hy", "ru", "en"}));
  EXPECT_EQ(read.games, 4);
  EXPECT_EQ(fields::write(read).dump(), R"({"names":["hy","ru","en"],"games":4})");

  // Reading onto a record keeps what another object filled before.
  read.place = 2;
  // readOnto changes only what the JSON names, so the three names survive. readRecord differs: an
  // absent key there goes back to its default, as the loose tag shows further down.
  fieldsOf(read).readOnto(json::parse(R"({"games": 9})"), read);
  EXPECT_EQ(read.place, 2);
  EXPECT_EQ(read.games, 9);
  EXPECT_EQ(read.names.size(), 3u);
}

// A price tag from a sender strict about its wire form: keys as written, values as their JSON kinds,
// every key there; and a tag with one optional extra that is passed over when garbled.
struct Tag {
  std::int32_t price = 0;
  bool shown = false;
  std::string label;
};
struct LooseTag {
  std::int32_t price = 0;
  std::string note;
};

const fields::FieldList<Tag>& fieldsOf(const Tag&) {
  using fields::field;
  // With all three rules on, "Price" does not match "price" and is reported as missing, and a null
  // counts as missing too.
  static const fields::FieldList<Tag> list{
      "tag",
      {field<&Tag::price>("price"), field<&Tag::shown>("shown"), field<&Tag::label>("label")},
      {.exactKeys = true, .exactKinds = true, .allRequired = true}};
  return list;
}

const fields::FieldList<LooseTag>& fieldsOf(const LooseTag&) {
  using fields::field;
  // Without allRequired an absent key is no fault. Only note may be garbled; price keeps the
  // ordinary rule and refuses the record.
  static const fields::FieldList<LooseTag> list{
      "loose tag",
      {field<&LooseTag::price>("price"), field<&LooseTag::note>("note", {.wrongKind = fields::WrongKind::PassedOver})},
      {.exactKeys = true, .exactKinds = true}};
  return list;
}

TEST(FieldLists, StrictRulesTakeKeysAsWrittenAndValuesAsTheirKinds) {
  struct Case {
    const char* text;
    const char* read;  // price/shown/label, or the refusal
  };
  // Exact kinds refuse the text "5" but cut 5.7 down to 5, unlike the plain reader, which refuses
  // 7.5 for an integer. 4294967296 is 2^32 and is refused rather than wrapped to 0.
  const Case cases[] = {
      {R"({"price": 5, "shown": true, "label": "a"})", "5/1/a"},
      {R"({"price": 5.7, "shown": false, "label": ""})", "5/0/"},  // a number's whole part
      {R"({"price": "5", "shown": true, "label": "a"})", "price: of another kind"},
      {R"({"price": 5, "shown": "true", "label": "a"})", "shown: of another kind"},
      {R"({"price": 4294967296, "shown": true, "label": "a"})", "price: of another kind"},
      {R"({"Price": 5, "shown": true, "label": "a"})", "price: missing"},
      {R"({"price": 5, "shown": true, "label": null})", "label: missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string read;
    try {
      Tag tag;
      fields::readRecord(json::parse(c.text), tag);
      // std::to_string turns the flag into 1 or 0, hence "5/1/a" for a shown tag.
      read = std::to_string(tag.price) + "/" + std::to_string(tag.shown) + "/" + tag.label;
    } catch (const fields::RecordError& e) {
      read = e.what();
    }
    EXPECT_EQ(read, c.read);
  }

  auto logs = std::make_shared<MemoryLogSink>();
  Log::addSink(logs);
  LooseTag loose;
  fields::readRecord(json::parse(R"({"price": 3, "note": 7})"), loose);
  EXPECT_EQ(loose.price, 3);
  EXPECT_EQ(loose.note, "");
  // The target still holds price 3 from the read before, so the 0 checked next proves that
  // readRecord starts from defaults instead of merging.
  fields::readRecord(json::parse(R"({"PRICE": 3, "note": "n"})"), loose);
  EXPECT_EQ(loose.price, 0) << "an absent key keeps the default";
  EXPECT_EQ(loose.note, "n");
  EXPECT_TRUE(logs->records().empty()) << "a garbled extra is passed over without a word";
  Log::removeSink(logs);
  EXPECT_THROW(fields::readRecord(json::parse(R"({"price": true})"), loose), fields::RecordError);
}

TEST(FieldLists, TheLenientReaderTakesWhatThePayloadReadersMakeOfEachValue) {
  const auto payload = JsonConversionExtensions::ToDictionary(
      Json::parse(R"({"Pass": "true", "isContra": 1, "roomId": 12, "seconds": "2.5", "isCapout": {"a": 1}})"));
  // A fatal check, because the next statement dereferences the payload.
  ASSERT_TRUE(payload);
  // The lenient reader converts where readRecord refuses: the number 1 becomes true for a flag, 12
  // becomes a text, and "2.5" becomes a number.
  const Move move = fields::readLenient<Move>(*payload);
  EXPECT_TRUE(move.Pass);
  EXPECT_TRUE(move.isContra);
  EXPECT_FALSE(move.isCapout) << "a map is no flag: read as false";
  EXPECT_EQ(move.roomId, "12");
  EXPECT_EQ(move.seconds, 2.5);
  EXPECT_FALSE(move.partnerId) << "an optional is not read leniently";
}

}  // namespace
}  // namespace tess::link
