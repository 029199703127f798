#pragma once

#include "Sim/Save/SaveObject.h"
#include "Sim/SobID.h"

struct CloakStatic;

/// A ship's cloak, which hides it and perhaps the friends around it until its charge is used up.
/// Whether it is on is kept in the ship's animation state, which a defense field would share.
class CloakManager final : public SaveObject {
public:
    explicit CloakManager(const Ship& ship);
    CloakManager() = default;

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

    bool isCloaked() const;
    bool canActivate() const;
    void activate();
    void deactivate();
    /// The share of the charge that is used up.
    float getChargeFraction() const;

    /// Once a step.
    void update();
    /// Hides what the cloak covers. Called by the sensor pass.
    void applyCloak();

private:
    const CloakStatic* getStatic() const;

    SobID m_owner;
    float m_usage = 0.0f;
};
