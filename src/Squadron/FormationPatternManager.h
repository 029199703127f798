#pragma once

#include "Math/Vector.h"

#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// The places in which a formation flies its ships. There is at least one, and the first is the leader's.
class FormationPattern {
public:
    /// In the formation's frame.
    struct Slot {
        vector3 offset{};  ///< In units of the ship type's formationSpacing.
        vector3 forward{};
        vector3 up{};
    };

    std::span<const Slot> getSlots() const { return m_slots; }
    void addSlot(const vector3& offset, const vector3& forward, const vector3& up) {
        m_slots.push_back({offset, forward.normalized(), up.normalized()});
    }

private:
    std::vector<Slot> m_slots;
};

/// Reads each formation script when it is first named, and keeps the pattern until the application stops.
class FormationPatternManager {
public:
    static FormationPatternManager& instance();
    static bool startup();
    static bool shutdown();

    /// Null when there is no "data:scripts\formations\<name>.lua". One that fails or makes no slot is fatal.
    const FormationPattern* find(std::string_view name);

private:
    const FormationPattern* loadPattern(const std::string& name);

    std::map<std::string, FormationPattern, std::less<>> m_patterns;
};
