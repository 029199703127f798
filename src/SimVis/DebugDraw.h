#pragma once

#include "Math/Vector.h"

struct rndTable;
class Selection;

/// Plain shapes for the developer's overlays, drawn in the current world matrix: lines, axes, wire rings, and boxes
/// and spheres filled faintly with a firmer outline. The level-volume overlay is made of them.
namespace DebugDraw {

constexpr int kMaxSphereDivisions = 31;  ///< more slices or stacks than this are drawn as this many
constexpr int kRingVertices = 32;
constexpr float kFillAlpha = 0.23f;  ///< of a sphere's fill; its outline is kOutlineAlpha
constexpr float kBoxFillAlpha = 0.1f;
constexpr float kOutlineAlpha = 0.7f;
constexpr float kPointAxesLength = 1500.0f;  ///< of the axes that mark a point of the level
constexpr float kSubSystemAxesLength = 100.0f;
constexpr vector4 kVolumeColour{0.0f, 0.1f, 0.9f, 0.23f};

void drawLine(const rndTable& gl, const vector3& from, const vector3& to, const vector4& colour);
/// Red along x, green along y, blue along z, from the point.
void drawAxes(const rndTable& gl, const vector3& origin, float length);
/// Three circles round the centre, in the x-z, y-z and x-y planes.
void drawRings(const rndTable& gl, const vector3& centre, float radius, const vector4& colour);
/// A solid sphere of slices round its z axis and stacks along it, in the current colour. Nothing for fewer than two
/// slices, fewer than one stack or a negative radius.
void drawSphere(const rndTable& gl, float radius, int slices, int stacks, const vector3& centre);
/// The six faces, in the current colour.
void drawBox(const rndTable& gl, const vector3& minimum, const vector3& maximum);
/// Filled faintly, then outlined; the colour's own alpha is replaced.
void drawBoxVolume(const rndTable& gl, const vector3& minimum, const vector3& maximum, const vector4& colour);
void drawSphereVolume(const rndTable& gl, const vector3& centre, float radius, const vector4& colour);

/// Every awake volume of the universe: points as axes, spheres and boxes as translucent shapes.
void drawLevelVolumes(const rndTable& gl);
/// The computer players' paths, as yellow lines through their points.
void drawAIPaths(const rndTable& gl);
/// The local axes of each subsystem in view whose ship is among the selected, drawn through everything.
void drawSubSystemAxes(const rndTable& gl, const Selection& selected);

}  // namespace DebugDraw
