// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>
#include <random>

namespace beugung {

// The uniform random values the questions are drawn with: 0 <= r < 1, in single precision.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual void seedFromClock() = 0;
    virtual float next() = 0;
};

// A Mersenne Twister; r is a 24-bit value times 2^-24, so r < 1 always (unlike
// std::generate_canonical<float>, which can return 1).
class ClockSeededRandom final : public RandomSource {
public:
    void seedFromClock() override;
    float next() override;

private:
    std::mt19937 m_generator;
};

// An index in 1..n from one value r: floor(n * r) + 1 with the product formed exactly.
quint8 drawIndex(RandomSource &random, int n);

} // namespace beugung
