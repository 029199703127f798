#pragma once

#include "Sim/Save/Saveable.h"

#include <string_view>

/// How many squadrons of each family and ship type a player of each race may have.
class UnitCaps final : public Saveable {
public:
    static constexpr int Unlimited = 100000;

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

    // PENDING(Rules/UnitCaps): all but these entry points
    bool loadFile(std::string_view path) { return true; }
    int getFamilyCap(int race, int family) const { return Unlimited; }
    int getShipTypeCap(int race, int shipType) const { return Unlimited; }
};
