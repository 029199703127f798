#pragma once

#include <cstdint>

class SaveGameData;

/// A sequence of random numbers that is the same on every machine: a subtract-with-borrow generator of lag 3, added to
/// a linear congruential one. Draw once per statement, as the order within an expression is the compiler's choice.
class RandomStream {
public:
    struct State {
        std::uint32_t x = 0x1F123BB5;
        std::uint32_t y = 0x159A55E5;
        std::uint32_t z = 1613801;
        std::uint32_t borrow = 1;
        std::uint32_t congruential = 0x436CBAE9;

        bool operator==(const State&) const = default;
    };

    std::uint32_t next();

    /// From `lo` to `hi`, both included.
    std::uint32_t randRange(std::uint32_t lo, std::uint32_t hi);
    /// From 0 to 1; rounding makes 1 itself possible.
    float randFloat();
    float getFloat(float min, float max);

    void reset() { m_state = {}; }
    void seed(int value);
    const State& getState() const { return m_state; }
    void setState(const State& state) { m_state = state; }

    void saveValue(SaveGameData& data) const;
    void loadValue(SaveGameData& data);

private:
    State m_state;
};
