#pragma once

#include "Math/Vector.h"

#include <optional>
#include <string>
#include <vector>

struct rndTable;
class Camera;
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

constexpr vector4 kToleranceColour{0.0f, 1.0f, 1.0f, 0.8f};
constexpr vector4 kHarvestColour{0.2f, 1.0f, 0.2f, 0.8f};
constexpr vector4 kResourceLabelColour{0.4f, 1.0f, 0.4f, 1.0f};
constexpr vector4 kWeaponRangeColour{1.0f, 0.5f, 0.0f, 0.35f};
constexpr vector4 kWeaponTargetColour{1.0f, 0.1f, 0.1f, 0.9f};
constexpr float kTargetCrossSize = 30.0f;  ///< of the cross at a move's goal

/// A text printed over the view beside a point of the world: 0 to 1 from the left and from the bottom.
struct Label {
    vector2 at;
    vector4 colour;
    std::string text;
};

/// The labels of this frame's overlays: the 3D pass gathers them, the text pass prints them.
std::vector<Label>& frameLabels();

/// Where a point of the world is drawn, 0 to 1 from the left and from the bottom; none behind the eye.
std::optional<vector2> placeOnScreen(const Camera& camera, const vector3& point);

/// Every awake volume of the universe: points as axes, spheres and boxes as translucent shapes.
void drawLevelVolumes(const rndTable& gl);
/// The computer players' paths, as yellow lines through their points.
void drawAIPaths(const rndTable& gl);
/// The local axes of each subsystem in view whose ship is among the selected, drawn through everything.
void drawSubSystemAxes(const rndTable& gl, const Selection& selected);
/// Each ship in view that moves to a point: a line to the goal that it steers for, a cross on it, and rings of the
/// distance within which it has arrived.
void drawPathTolerances(const rndTable& gl);
/// Each harvester in view: a line to the resource that it works. Each resource in view: a label of its amount and of
/// its slots, taken and in all ("2500 RU 1/2").
void drawResourceDebug(const rndTable& gl, const Camera& camera, std::vector<Label>& labels);
/// Each ship in view: rings of each of its weapons' ranges round it (once a range), and a line from each weapon
/// that has a target to the target.
void drawWeaponDebug(const rndTable& gl);
/// For each player: its name and race, then for each unit-caps family that it has squadrons of or may build, the
/// count and the cap ("-" for none).
std::vector<std::string> unitCapsLines();

}  // namespace DebugDraw
