/*
 * Draws reproducible random numbers from five words of state: next() advances them, and the other
 * draws scale or reduce one word from it. seed() overwrites all five, and a save holds them whole.
 */
#include "Sim/RandomStream.h"

#include "Sim/Save/SaveValue.h"

namespace {

constexpr std::uint32_t kBorrowOffset = 18;
constexpr std::uint32_t kMultiplier = 69069;
constexpr std::uint32_t kIncrement = 1013904243;
constexpr float kWordToUnit = 0x1p-32f;

/// The small generator that spreads a seed over the five words of a state.
class SeedExpander {
public:
    explicit SeedExpander(int seed) : m_state(static_cast<std::uint32_t>(seed)) {}

    std::uint32_t next() {
        m_state = m_state * kSeedMultiplier + kSeedIncrement;
        return m_state >> 16 & 0x7FFF;
    }

private:
    static constexpr std::uint32_t kSeedMultiplier = 214013;
    static constexpr std::uint32_t kSeedIncrement = 2531011;

    std::uint32_t m_state;
};

}  // namespace

std::uint32_t RandomStream::next() {
    auto& [x, y, z, borrow, congruential] = m_state;
    const bool borrows = y <= x + borrow;
    // The old borrow goes into the difference before it is replaced: x 3, y 10 and borrow 1 give 6
    // and borrow 0.
    const std::uint32_t difference = borrows ? (x - y) + (borrow - kBorrowOffset) : y - x - borrow;
    borrow = borrows;
    x = y;
    y = z;
    z = difference;
    congruential = congruential * kMultiplier + kIncrement;
    return congruential + difference;
}

std::uint32_t RandomStream::randRange(std::uint32_t lo, std::uint32_t hi) {
    // The full range wraps the span to 0, where a remainder is undefined, so the raw word serves.
    // From 5 to 9 the span is 5, and a word of 12 gives 7.
    const std::uint32_t span = hi - lo + 1;
    const std::uint32_t value = next();
    return lo + (span == 0 ? value : value % span);
}

float RandomStream::randFloat() {
    return static_cast<float>(next()) * kWordToUnit;
}

float RandomStream::getFloat(float min, float max) {
    return randFloat() * (max - min) + min;
}

void RandomStream::seed(int value) {
    SeedExpander expander(value);
    // The borrow may start as high as 32767; the first draw brings it to 0 or 1.
    for (std::uint32_t* word : {&m_state.x, &m_state.y, &m_state.z, &m_state.borrow, &m_state.congruential})
        *word = expander.next();
}

void RandomStream::saveValue(SaveGameData& data) const {
    data.write(m_state);
}

void RandomStream::loadValue(SaveGameData& data) {
    data.read(m_state);
}
