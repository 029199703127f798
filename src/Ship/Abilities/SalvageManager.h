#pragma once

#include "Ship/Abilities/LatchPointManager.h"

/// Hands a ship over to whoever has towed it into a hold.
class SalvageManager final : public LatchPointManager {
public:
    explicit SalvageManager(const Ship& ship);
    SalvageManager() = default;

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

    void update(float dt) override;

private:
    const LatchPointManagerStatic* getStatic(const ShipStatic& type) const override;
};
