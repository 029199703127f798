#pragma once

#include "Sim/Save/SaveObject.h"
#include "Sim/SobID.h"

/// A ship's sensor ping: a sphere that grows around it and counts as sensor range while the ping lasts.
class SensorPingManager final : public SaveObject {
public:
    explicit SensorPingManager(const Ship& ship);
    SensorPingManager() = default;

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

    void startPing();
    bool isPinging() const { return m_remainingPingTime > 0.0f; }
    float getPingRadius() const { return m_pingRadius; }
    void update(float dt);

private:
    SobID m_managedShip;
    float m_remainingPingTime = 0.0f;
    float m_remainingExpandTime = 0.0f;
    float m_pingRadius = 0.0f;
};
