#include "link/ack_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace tess::link::ScClient {
namespace {

Ackcall noting(std::vector<std::int64_t>& called, std::int64_t cid) {
  return [&called, cid](const std::string&, const Json&, const Json&) { called.push_back(cid); };
}

// Every answer finds its own entry once, whatever the order: in order, reversed, shuffled, with
// holes and the ring growing while they are there, and with ids that skip (frames without an
// answer take ids too).
TEST(AckTable, EachAnswerFindsItsEntryOnceInAnyOrder) {
  struct Case {
    const char* name;
    int count;
    int step;  // the gap between ids
    int order;  // 0 in order, 1 reversed, 2 shuffled
  };
  const Case cases[] = {{"in order", 40, 1, 0}, {"reversed", 40, 1, 1}, {"shuffled", 300, 1, 2},
                        {"ids that skip, shuffled", 300, 3, 2}, {"a few, reversed", 3, 2, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AckTable table;
    std::vector<std::int64_t> called;
    std::vector<std::int64_t> ids;
    for (int i = 0; i < c.count; ++i) {
      const std::int64_t cid = 2 + i * c.step;
      ids.push_back(cid);
      EXPECT_FALSE(table.keep(cid, "ch" + std::to_string(cid), noting(called, cid)));
    }
    EXPECT_EQ(table.size(), ids.size());
    std::vector<std::int64_t> answers = ids;
    if (c.order == 1) std::reverse(answers.begin(), answers.end());
    if (c.order == 2) std::shuffle(answers.begin(), answers.end(), std::mt19937(7));
    for (std::size_t i = 0; i < answers.size(); ++i) {
      auto entry = table.take(answers[i]);
      ASSERT_TRUE(entry) << answers[i];
      EXPECT_EQ(entry->name, "ch" + std::to_string(answers[i]));
      entry->ack(entry->name, nullptr, nullptr);
      EXPECT_FALSE(table.take(answers[i])) << "answered twice";
      EXPECT_FALSE(table.take(answers[i] + 1000)) << "nobody waits for it";
      // New entries keep coming while the old ones are answered.
      if (i % 3 == 0) {
        const std::int64_t cid = 100000 + static_cast<std::int64_t>(i);
        EXPECT_FALSE(table.keep(cid, "late", noting(called, cid)));
        ids.push_back(cid);
      }
    }
    EXPECT_EQ(std::vector<std::int64_t>(called.begin(), called.end()), answers);
    // What is left comes out in id order.
    const auto rest = table.takeAll();
    std::vector<std::int64_t> restIds;
    for (const auto& w : rest) restIds.push_back(w.cid);
    EXPECT_TRUE(std::is_sorted(restIds.begin(), restIds.end()));
    EXPECT_EQ(restIds.size(), ids.size() - answers.size());
    EXPECT_TRUE(table.empty());
  }
}

// An id kept twice (the count restarted while a frame went out) hands the earlier entry back; an
// older id is kept in its place in the order.
TEST(AckTable, AnIdKeptAgainDisplacesTheEarlierEntryAndOlderIdsKeepTheOrder) {
  AckTable table;
  std::vector<std::int64_t> called;
  for (std::int64_t cid : {5, 6, 9}) table.keep(cid, "a", noting(called, cid));
  auto displaced = table.keep(6, "b", noting(called, 60));
  ASSERT_TRUE(displaced);
  EXPECT_EQ(displaced->cid, 6);
  EXPECT_EQ(displaced->name, "a");
  EXPECT_FALSE(table.keep(7, "c", noting(called, 7)));
  EXPECT_FALSE(table.keep(2, "d", noting(called, 2)));
  EXPECT_EQ(table.size(), 5u);
  std::vector<std::int64_t> order;
  for (const auto& w : table.takeAll()) order.push_back(w.cid);
  EXPECT_EQ(order, (std::vector<std::int64_t>{2, 5, 6, 7, 9}));
}

}  // namespace
}  // namespace tess::link::ScClient
