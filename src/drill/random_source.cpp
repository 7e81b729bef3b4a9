// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/random_source.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace beugung {

void ClockSeededRandom::seedFromClock()
{
    const auto ticks = std::chrono::system_clock::now().time_since_epoch().count();
    m_generator.seed(static_cast<std::mt19937::result_type>(ticks ^ (ticks >> 32)));
}

float ClockSeededRandom::next()
{
    constexpr float scale = 1.0f / 16777216.0f; // 2^-24
    return static_cast<float>(m_generator() >> 8) * scale;
}

quint8 drawIndex(RandomSource &random, int n)
{
    const float r = random.next();
    // n has 8 bits and r 24, so their product needs up to 32: exact in double, not in float.
    const int index = static_cast<int>(std::floor(static_cast<double>(n) * r)) + 1;
    // A source outside 0 <= r < 1 must still not name an index outside the list.
    return static_cast<quint8>(std::clamp(index, 1, n));
}

} // namespace beugung
