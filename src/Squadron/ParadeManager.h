#pragma once

#include "Math/Vector.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

/// Where the squadrons of one ship type line up, in the frame of the ship that they parade round.
struct ParadeSlot {
    vector3 position{};  ///< Of the first.
    vector3 heading{};
    vector3 growth{};  ///< The direction in which the others follow.
    float spacing = 0.0f;
};

/// The slots of one parade script. Names are looked up in upper case.
class ParadeStaticData {
public:
    /// The slot for the ship types that have none of their own.
    static constexpr std::string_view kFallbackSlot = "MISC";

    void setSlot(std::string_view name, const ParadeSlot& slot);
    bool hasSlot(std::string_view name) const { return m_slots.contains(name); }
    /// Fatal when there is neither this one nor the fallback.
    const ParadeSlot& getSlot(std::string_view name) const;

private:
    std::map<std::string, ParadeSlot, std::less<>> m_slots;
};

/// Reads each parade script once, and keeps it until the application stops.
class ParadeManager {
public:
    static ParadeManager& instance();
    static bool startup();
    static bool shutdown();

    /// From "data:scripts\Formations\<name>.lua". Never null: a script that does not load is fatal.
    const ParadeStaticData* getParadeData(std::string_view name);

private:
    std::map<std::string, ParadeStaticData, std::less<>> m_parades;
};
