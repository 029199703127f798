#pragma once

#include "Sim/Save/Saveable.h"

#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

/// By race: the caps, by the index of a family or a ship type.
using UnitCapsMap = std::vector<std::map<std::int32_t, std::int32_t>>;

/// How many squadrons of each family and ship type a player of each race may have.
class UnitCaps final : public Saveable {
public:
    static constexpr int kUnlimited = 100000;

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

    /// Replaces the caps with those of a script; false when it cannot be run. An unknown name in it is fatal.
    bool loadFile(std::string_view path);
    /// 0 for a family that the script does not name: it cannot be built.
    int getFamilyCap(int race, int family) const;
    /// Unlimited for a ship type that the script does not name.
    int getShipTypeCap(int race, int shipType) const;

private:
    UnitCapsMap m_familyUnitCaps;
    UnitCapsMap m_shipTypeUnitCaps;
};
