// The runtime's generator matches the Windows C runtime's sequence.
#include <pelto_crt.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

std::vector<int> FirstOutputs(unsigned seed, int n) {
  pelto::crt::Srand(seed);
  std::vector<int> out;
  for (int i = 0; i < n; ++i) out.push_back(pelto::crt::Rand());
  return out;
}

TEST(CrtTest, GeneratorSequencesAfterSeeding) {
  // state = state * 214013 + 2531011; output bits 16..30. Seed 1: 2745024 >> 16 = 41, ...
  EXPECT_EQ(FirstOutputs(1, 5), (std::vector<int>{41, 18467, 6334, 26500, 19169}));
  // Seed 0: 2531011 >> 16 = 38, ...
  EXPECT_EQ(FirstOutputs(0, 5), (std::vector<int>{38, 7719, 21238, 2437, 8855}));
  // Reseeding restarts the sequence.
  EXPECT_EQ(FirstOutputs(1, 2), (std::vector<int>{41, 18467}));
}

TEST(CrtTest, OutputsStayWithinRandMaxAndTheStateWraps) {
  pelto::crt::Srand(0xFFFFFFFFu);
  for (int i = 0; i < 100000; ++i) {
    const int r = pelto::crt::Rand();
    ASSERT_GE(r, 0);
    ASSERT_LE(r, pelto::crt::kRandMax);
  }
}

TEST(CrtTest, TimeHonoursTheFixedClock) {
  // PELTO_TIME is set for this test binary by CTest.
  std::int64_t out = 0;
  EXPECT_EQ(pelto::crt::Time(&out), 1000);
  EXPECT_EQ(out, 1000);
  EXPECT_EQ(pelto::crt::Time(nullptr), 1000);
}

}  // namespace
