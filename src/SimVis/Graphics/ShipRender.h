#pragma once

class Camera;
class MeshRenderProxy;
class SobWithMesh;

/// Draws the ships of the game view, with their subsystems.
namespace ShipRender {

/// Plain ships go through the mesh batcher. Those that need something of their own (a nearby flash, a shadow, a fade,
/// the plane of a hyperspace window) are drawn one by one after them, the farthest first.
void drawShips(const Camera& camera);

/// Draws any object's model at its level of detail, with its team's colours and its fog.
void drawModel(SobWithMesh& sob, MeshRenderProxy& sink);

}  // namespace ShipRender
