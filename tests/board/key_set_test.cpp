// The beam's set of layout keys: against a plain std::set over many random keys (0 and the all-ones
// key among them), through growth past the room it was given, and emptied again by reset.
#include "board/key_set.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "seeded_source.h"

namespace {

TEST(KeySet, HoldsExactlyTheKeysPutInThroughGrowthAndReset) {
  struct Case {
    const char* name;
    std::size_t room;  // what reset is told to expect
    int keys;
    std::uint64_t spread;  // keys drawn from [0, spread), so small spreads repeat often
  };
  const Case cases[] = {
      {"room for all, few repeats", 5000, 4000, ~std::uint64_t{0}},
      {"no room given: grows many times", 0, 20000, ~std::uint64_t{0}},
      {"mostly repeats, 0 among them", 64, 5000, 50},
  };
  boardtest::SeededSource random(3);
  for (const Case& c : cases) {
    board::KeySet set;
    std::set<std::uint64_t> expected;
    for (int round = 0; round < 2; ++round) {  // the second round after a reset: nothing left over
      set.reset(c.room);
      expected.clear();
      EXPECT_FALSE(set.contains(0)) << c.name;
      for (int i = 0; i < c.keys; ++i) {
        std::uint64_t key = (static_cast<std::uint64_t>(random.rangeInt(0, 1 << 30)) << 34) ^
                            static_cast<std::uint64_t>(random.rangeInt(0, 1 << 30));
        if (c.spread != ~std::uint64_t{0}) key %= c.spread;
        if (i == 7) key = ~std::uint64_t{0};
        if (i == 9) key = 0;
        const bool fresh = expected.insert(key).second;
        ASSERT_EQ(set.insert(key), fresh) << c.name << " key " << i;
        ASSERT_TRUE(set.contains(key)) << c.name;
      }
      EXPECT_EQ(set.size(), expected.size()) << c.name;
      for (std::uint64_t probe = 1; probe < 200; ++probe)
        EXPECT_EQ(set.contains(probe * 0x9E3779B97F4A7C15ull), expected.count(probe * 0x9E3779B97F4A7C15ull) == 1)
            << c.name;
    }
  }
}

}  // namespace
