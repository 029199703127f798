#pragma once

#include "Ship/Abilities/LatchPointManager.h"

/// Mends a ship for as long as repair craft are latched to it.
class RepairManager final : public LatchPointManager {
public:
    explicit RepairManager(const Ship& ship);
    RepairManager() = default;

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

    void update(float dt) override;
    /// A damaged ship slows down for the craft that are coming to it.
    void applySlowDown();

    /// The repair craft that have chosen this ship.
    const Selection& getInterestedShips() const { return m_interestedShips; }
    void addInterestedShip(Ship& ship);
    void removeInterestedShip(Ship& ship);

private:
    const LatchPointManagerStatic* getStatic(const ShipStatic& type) const override;

    Selection m_interestedShips;
};
