// Random version-4 GUID texts.
#include "platform/guid.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "platform/guid_form.h"

namespace platform {
namespace {

// Each text breaks one rule: upper case, version digit 3, variant digit 7, 35 characters, and a
// hyphen moved one place while the length stays 36.
TEST(GuidForm, CheckerRefusesNearMisses) {
  EXPECT_TRUE(testing_support::isGuidV4("0b7e6a42-6f0b-4c8e-9d3a-2f1c5e7a9b10"));
  for (const char* text : {"0B7E6A42-6F0B-4C8E-9D3A-2F1C5E7A9B10", "0b7e6a42-6f0b-3c8e-9d3a-2f1c5e7a9b10",
                           "0b7e6a42-6f0b-4c8e-7d3a-2f1c5e7a9b10", "0b7e6a42-6f0b-4c8e-9d3a-2f1c5e7a9b1",
                           "0b7e6a426-f0b-4c8e-9d3a-2f1c5e7a9b10"}) {
    EXPECT_FALSE(testing_support::isGuidV4(text)) << text;
  }
}

TEST(Guid, HasTheVersionFourTextForm) {
  for (int i = 0; i < 200; ++i) {
    const std::string guid = newGuid();
    EXPECT_TRUE(testing_support::isGuidV4(guid)) << guid;
  }
}

TEST(Guid, DiffersEveryTimeWhateverTheGameSeed) {
  std::set<std::string> seen;
  for (int i = 0; i < 10000; ++i) {
    // The same seed on every pass would make a generator based on `std::rand` repeat itself,
    // leaving one text in the set instead of 10000.
    std::srand(42);
    seen.insert(newGuid());
  }
  EXPECT_EQ(seen.size(), 10000u);
}

}  // namespace
}  // namespace platform
