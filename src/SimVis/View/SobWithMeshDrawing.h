// The drawing of a mesh object, over what the simulation holds of it.
#pragma once

class Camera;
class SobWithMesh;

/// Places the object's selection target on the screen, and grows a distant object so that it stays in sight.
void updateScreenProjection(SobWithMesh& sob, const Camera& camera);
/// The level of detail at which the camera sees the object.
unsigned getLODForCamera(const SobWithMesh& sob, const Camera& camera);
