// Where the view draws objects, squadrons and the goals of commands: between the two latest steps, as each object's
// interpolation snapshot (SobViewState) blends them for the frame.
#pragma once

#include "Math/Matrix.h"
#include "Math/Vector.h"

class Command;
class FormationCommand;
class InterpolSobData;
class Selection;
class Sob;
class Squadron;
struct ShownGoal;

/// The snapshot of the object's two latest poses, made when first asked for.
InterpolSobData& getInterpolData(const Sob& sob);
const vector3& getInterpolatedPosition(const Sob& sob);
const matrix3& getInterpolatedOrientation(const Sob& sob);
/// The object is placed at once, forgetting its older pose; the view's own objects are placed the same way.
void resetInterpolation(const Sob& sob, const vector3& position, const matrix3& orientation);

/// Where the squadron's pose ship is drawn; the origin without ships.
vector3 getInterpolatedPosition(const Squadron& squadron);
/// The point, or the object's drawn place with the offset.
vector3 getInterpolatedPosition(const ShownGoal& goal);
/// Where the command takes its squadron, as drawn.
vector3 getInterpolatedDestination(const Command& command);
/// Where the formation's command is aimed, as drawn.
vector3 getInterpolatedPosition(const FormationCommand& command);

/// The box round the objects as they are drawn, in the manner of Selection::getBounds(). Asleep, an object is drawn
/// where it is.
float getRenderBounds(const Selection& sobs, vector3* min, vector3* max, vector3* centre);
