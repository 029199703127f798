// How hard a ship's engines work, as the view and the sound show it, and what the interface forgets of a ship that
// leaves. Nothing here may feed back into the simulation.
#include "SimVis/View/ShipPresentation.h"

#include "Debug/Debug.h"
#include "Ship/Motion/ShipController.h"
#include "Ship/Ship.h"
#include "Sim/Tuning/ITweak.h"

#include <algorithm>

namespace {

float shareOf(float wish, float most) {
    return most != 0.0f ? wish / most : 0.0f;
}

float turnOutput(const ShipController& controller, float wish, float usage) {
    const float share = shareOf(wish, ITweak::i()->formation.turnVelocityMultiplier * controller.getRotationMaxSpeed());
    return clampRef(std::abs(share) > std::abs(usage) ? share : usage, -1.0f, 1.0f);
}

}  // namespace

float getMainEngineOutput(const Ship& ship) {
    const ShipController* controller = ship.getController();
    if (!controller || ship.isDisabled())
        return 0.0f;
    const float cruise = controller->getMainEngineMaxSpeed() * ITweak::i()->formation.velocityMultiplier;
    const float share = shareOf(controller->getWishForwardSpeed(), cruise);
    return clampRef(std::max(share, controller->getMainEngineUsage()), 0.0f, 1.0f);
}

float getYawEngineOutput(const Ship& ship) {
    const ShipController* controller = ship.getController();
    if (!controller || ship.isDisabled())
        return 0.0f;
    return turnOutput(*controller, controller->getWishYawSpeed(), controller->getYawUsage());
}

float getPitchEngineOutput(const Ship& ship) {
    const ShipController* controller = ship.getController();
    if (!controller || ship.isDisabled())
        return 0.0f;
    return turnOutput(*controller, controller->getWishPitchSpeed(), controller->getPitchUsage());
}
