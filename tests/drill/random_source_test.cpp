// SPDX-License-Identifier: GPL-3.0-or-later
// Indexes drawn from r: floor(n * r) + 1, always within 1..n.
#include "drill/random_source.h"

#include "support/fakes.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace beugung;

namespace {

// Scripts the values of r to check drawIndex at both ends of its range and where rounding could
// tip the result, then samples ClockSeededRandom for its limits and spread.
TEST(DrawIndex, FloorOfNTimesRPlusOne)
{
    ScriptedRandom random;
    random.values = {0.0f, 0.5f, 0.0999f, 0.1f, std::nextafter(1.0f, 0.0f)};
    EXPECT_EQ(drawIndex(random, 10), 1);
    EXPECT_EQ(drawIndex(random, 10), 6);
    EXPECT_EQ(drawIndex(random, 10), 1);
    EXPECT_EQ(drawIndex(random, 10), 2);
    EXPECT_EQ(drawIndex(random, 10), 10);
}

TEST(DrawIndex, TheProductIsExactNotRoundedToFloat)
{
    // 0.9f is 15099494 * 2^-24; times 10 it is 8.99999976..., which a float rounds up to 9.
    ScriptedRandom random;
    // The second value is 0.5 - 2^-25; times 255 it stays just below 127.5, so the floor is 127
    // and the index 128.
    random.values = {0.9f, std::nextafter(0.5f, 0.0f)};
    EXPECT_EQ(drawIndex(random, 10), 9);
    EXPECT_EQ(drawIndex(random, 255), 128);
}

TEST(DrawIndex, RJustBelowOneStaysInRangeForEveryListSize)
{
    const float below = std::nextafter(1.0f, 0.0f);
    // For n = 255 the product is about 254.99998, so the floor is 254 and the index 255, not 256.
    for (int n = 1; n <= 255; ++n) {
        ScriptedRandom random;
        random.values = {below};
        EXPECT_EQ(drawIndex(random, n), n);
    }
}

TEST(ClockSeededRandom, ValuesLieInTheHalfOpenUnitInterval)
{
    ClockSeededRandom random;
    random.seedFromClock();
    float lowest = 1, highest = 0;
    for (int i = 0; i < 100000; ++i) {
        const float r = random.next();
        ASSERT_GE(r, 0.0f);
        ASSERT_LT(r, 1.0f);
        lowest = std::min(lowest, r);
        highest = std::max(highest, r);
    }
    // Staying in range is not enough: a source stuck on one value would pass the loop but fail
    // here.
    EXPECT_LT(lowest, 0.01f);
    EXPECT_GT(highest, 0.99f);
}

} // namespace
