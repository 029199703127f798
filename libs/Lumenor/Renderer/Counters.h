#pragma once

#include "Lumenor/RenderTypes.h"

#include <array>

/// How much work the renderer was given since the last reset.
class Counters {
public:
    void add(RenderCounter counter, unsigned amount = 1) { m_values[static_cast<unsigned>(counter)] += amount; }
    void resetCounters() { m_values = {}; }
    unsigned getCounter(RenderCounter counter) const {
        const auto index = static_cast<unsigned>(counter);
        return index < m_values.size() ? m_values[index] : 0;
    }

private:
    std::array<unsigned, static_cast<unsigned>(RenderCounter::ArrayIndices) + 1> m_values{};
};
