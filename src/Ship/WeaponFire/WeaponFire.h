#pragma once

#include "Sob/SobZeroMassBody.h"

class WeaponTargetInfo;

/// A shot in flight.
class WeaponFire : public SobZeroMassBody {
public:
    // PENDING(Ship/WeaponFire): all but these entry points
    int getPlayerIndex() const { return 0; }
    /// The death that its victims play.
    std::string_view getDeathType() const { return {}; }
    /// Looks for hits; the universe calls it once a step.
    virtual void collide() {}
    /// The viewer calls it for each frame in which the shot is drawn.
    virtual void updateRenderScale(const Camera& camera) {}

protected:
    explicit WeaponFire(std::string_view typeName) : SobZeroMassBody(SobType::WeaponFire, typeName, false) {}
};
