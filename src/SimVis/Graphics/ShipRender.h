#pragma once

#include "Math/Vector.h"

#include <optional>

class Camera;
class MeshRenderProxy;
class Ship;
class SobWithMesh;

/// Draws the ships of the game view, with their subsystems.
namespace ShipRender {

/// Plain ships go through the mesh batcher. Those that need something of their own are drawn one by one after them:
/// first those that shadow themselves, then the rest (a nearby flash, a fade, the plane of a hyperspace window), the
/// farthest first.
void drawShips(const Camera& camera);

/// What the last drawShips() did, for the statistics display.
struct Counts {
    int batched = 0;  ///< ships that went through the batcher
    int direct = 0;   ///< ships drawn one by one
    int shadows = 0;  ///< ships drawn with their own shadow
};
const Counts& lastCounts();

/// The plane that cuts off a ship flying a carrier's dock path at the path's clip point, so that the part of it
/// inside the carrier does not show; it keeps the side toward the open end. Nothing for a ship that is on no such path.
std::optional<vector4> getDockClipPlane(const Ship& ship);

/// The scars of the ships drawn, while there is a scar manager; those of ships in a hyperspace window are left to
/// drawHyperspaceBattleScars.
void drawBattleScars(const Camera& camera);
/// The scars of the ships that pass through a hyperspace window, after the scars of the others: each ship's own,
/// cut off by the plane of its window as its hull is.
void drawHyperspaceBattleScars(const Camera& camera);

/// Draws any object's model at its level of detail, with its team's colours and its fog.
void drawModel(SobWithMesh& sob, MeshRenderProxy& sink);

}  // namespace ShipRender
