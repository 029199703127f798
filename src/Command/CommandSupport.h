// Small steps that several commands take.
#pragma once

#include "Math/Vector.h"
#include "Sob/MadStateID.h"
#include "Squadron/FormationTargetInfo.h"
#include "Squadron/Tactics.h"

class Selection;
class Ship;
class Sob;

/// True in one step out of `period`. Ships take turns, so that their scans are spread over the steps.
bool isScanDue(const Ship& ship, int period);

/// Has the squadron attack whatever those tactics would make it, and tells the player. True when there was anything.
/// With `resumeAfterwards` the active command is suspended rather than replaced.
bool retaliate(Squadron& squadron, TacticsType tactics, bool resumeAfterwards);

/// Sets the animation state on each of the ships that is not in it already.
void ensureMadState(const Selection& ships, MadStateID state);

/// The ship's type gives up its abilities when it moves, and so moves only once.
bool movesOnlyOnce(const Ship& ship);

/// A squared arrival distance, widened for a goal on a moving object. A formation that rides with the object may
/// settle one step's travel ahead of the goal, since the physics moves the two one after the other.
float toleranceWhileRiding(float distanceSquared, const Sob& host);

/// Gives each of the squadron's formations a move command.
void moveFormations(Squadron& squadron, const FormationTargetInfo& goal);

/// To a point, round obstacles, and holding it until told otherwise.
FormationTargetInfo flyToAndHold(const vector3& point);
/// Alongside an object, at an offset in world space, round obstacles and until told otherwise.
FormationTargetInfo followGoal(const Sob& target, const vector3& offset = {});
