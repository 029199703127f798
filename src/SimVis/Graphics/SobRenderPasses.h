// The passes of the game view that walk the viewer's lists of objects.
#pragma once

class Camera;

/// Poses the joints of the objects in view, for this frame.
void updateMeshJoints();
/// Ships, resources, missiles and pebbles.
void drawSolidSobs(const Camera& camera);
/// Dust clouds and clouds, then nebulae.
void drawClouds(const Camera& camera);
