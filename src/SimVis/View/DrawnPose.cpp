/*
 * Finds where things are drawn from the blended poses in the view's records, reducing squadrons,
 * goals and commands to one object or a plain point. Reading advances no blend: it gives the pose
 * that InterpolSobData::update(), reset() or setPose() last left. An object asked about for the
 * first time gets a new record, with its pose still at the defaults.
 */
#include "SimVis/View/DrawnPose.h"

#include "Command/Command.h"
#include "Command/FormationCommands/FormationCommand.h"
#include "Ship/Ship.h"
#include "Sim/Selection.h"
#include "SimVis/View/SobViewState.h"
#include "Sob/Sob.h"
#include "Squadron/Squadron.h"

#include <algorithm>

InterpolSobData& getInterpolData(const Sob& sob) {
    return viewOf(sob).interpolation;
}

const vector3& getInterpolatedPosition(const Sob& sob) {
    return viewOf(sob).interpolation.getPosition();
}

const matrix3& getInterpolatedOrientation(const Sob& sob) {
    return viewOf(sob).interpolation.getOrientation();
}

void resetInterpolation(const Sob& sob, const vector3& position, const matrix3& orientation) {
    viewOf(sob).interpolation.reset(sob, position, orientation);
}

vector3 getInterpolatedPosition(const Squadron& squadron) {
    const Ship* ship = squadron.getPoseShip();
    return ship ? getInterpolatedPosition(*ship) : vector3{};
}

vector3 getInterpolatedPosition(const ShownGoal& goal) {
    // The offset is added along the world's axes, however the object is turned: drawn at (100, 0,
    // 0) with a point of (0, 5, 0), the goal is at (100, 5, 0).
    return goal.sob ? getInterpolatedPosition(*goal.sob) + goal.point : goal.point;
}

vector3 getInterpolatedDestination(const Command& command) {
    return getInterpolatedPosition(command.getShownDestination());
}

vector3 getInterpolatedPosition(const FormationCommand& command) {
    return getInterpolatedPosition(command.getShownPosition());
}

float getRenderBounds(const Selection& sobs, vector3* min, vector3* max, vector3* centre) {
    // A sleeper's snapshot is not read, so a stale one cannot shift the box.
    const auto drawnAt = [](const Sob* sob) {
        return sob->isSleeping() ? sob->getPosition() : viewOf(*sob).interpolation.getGeometricPosition();
    };
    return sobs.getBoundsOf(drawnAt, min, max, centre);
}
