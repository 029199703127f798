#pragma once

class Camera;
class EventPointerManager;
class Sob;
struct EventPointer;

/// The mission's pointers: a line from the top of the screen to each object in view, with a box around it.
namespace EventPointerDrawing {

/// Plays the sound of each new pointer.
void install();
/// Forgets pointers whose objects are gone, and draws the others that lie in view.
void render(EventPointerManager& manager, const Camera& camera);

/// The radius of the sphere that a pointer's box frames: its own, else a sphere volume's, else the object's size.
float pointerRadius(const EventPointer& pointer, const Sob& sob);
/// The on-screen size of a pointer's box: the object's apparent size, at least the smallest.
float markerSize(float projectedSize);
/// How much smaller the box is on the sensors map, with the camera at `distance` between its zoom limits: nothing at
/// the nearest, most at the farthest.
float sensorsShrink(float distance, float nearest, float farthest);

}  // namespace EventPointerDrawing
