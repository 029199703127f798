// The passes of the game view that walk the viewer's lists of objects.
#pragma once

#include <span>
#include <vector>

class Camera;
class Sob;

/// Poses the joints of the objects in view, for this frame.
void updateMeshJoints();
/// Ships, resources, missiles and pebbles.
void drawSolidSobs(const Camera& camera);
/// Dust clouds and clouds, then nebulae. `renderDelta` is in seconds of game time.
void drawClouds(const Camera& camera, float renderDelta);
/// Together, the farthest first.
void drawDustClouds(const Camera& camera, float renderDelta);
void drawNebulae(const Camera& camera, float renderDelta);

/// By the distances to the camera that the viewer took; those at the same distance keep their order.
std::vector<Sob*> farthestFirst(std::span<Sob* const> sobs);
