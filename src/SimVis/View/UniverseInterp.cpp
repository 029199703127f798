/*
 * Once a frame, brings the drawn poses of awake, zombie and local objects up to date in the view's
 * record of each, from which the drawing code reads them. Ships in hyperspace are first reset to
 * their simulated pose. A new instance has no camera, so execute() does nothing until setCamera()
 * is called.
 */
#include "SimVis/View/UniverseInterp.h"

#include "Command/Hyperspace/HyperspaceManager.h"
#include "Sim/Universe.h"
#include "SimVis/Camera/Camera.h"
#include "SimVis/View/SobViewState.h"
#include "Sob/Sob.h"
#include "Squadron/Squadron.h"

#include <memory>

namespace {

std::unique_ptr<UniverseInterp> s_instance;

void interpolate(const Selection& sobs, const vector3& eye) {
    for (Sob* sob : sobs) {
        if (sob->hasQuietDeath())
            continue;  // a cinematic places it
        // A retired object is still wanted, even when it neither moves nor turns. The distance
        // goes in squared, which spares a square root.
        const bool wanted = sob->isRetired() || sob->isMoving() || sob->isRotating();
        viewOf(*sob).interpolation.update(*sob, wanted, distanceSq(eye, sob->getGeometricCentre()));
    }
}

}  // namespace

UniverseInterp* UniverseInterp::instance() {
    return s_instance.get();
}

bool UniverseInterp::startModule() {
    s_instance = std::make_unique<UniverseInterp>();
    return true;
}

bool UniverseInterp::stopModule() {
    s_instance.reset();
    return true;
}

int UniverseInterp::execute(float period) {
    if (!m_camera)
        return kContinue;
    const Universe& universe = Universe::instance();
    // The ships in hyperspace are drawn where they are, without sweeping across the jump.
    universe.getHyperspaceManager().forEachSquadronInHyperspace([](const Squadron& squadron) {
        for (const Sob* ship : squadron.getShips())
            viewOf(*ship).interpolation.reset(*ship, ship->getPosition(), ship->getOrientation());
    });
    const vector3 eye = m_camera->getEyePosition();
    interpolate(universe.getAwakeSobList(), eye);
    interpolate(universe.getZombieList(), eye);
    for (const SobType type : kLocalSobTypes)
        interpolate(universe.getAwakeTypeList(type), eye);
    return kContinue;
}
