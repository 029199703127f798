// The drawing of a mesh object, over what the simulation holds of it: ships, missiles, resources, nebulae and
// subsystems. Where a kind draws differently, the functions here choose by its SobType.
#pragma once

#include "Math/Matrix.h"
#include "Math/Vector.h"

#include <memory>
#include <optional>
#include <string_view>

class Camera;
class SelTarg;
class Sob;
class SobWithMesh;
class TeamColour;

enum class JointSpace;
class JointNode;

/// How an object is drawn for a camera.
enum class RenderMode { NotDrawn = 0, OutOfRange = 3, Dot = 4, Mesh = 5 };

/// Places the object's selection target on the screen, and grows a distant object so that it stays in sight.
void updateScreenProjection(const SobWithMesh& sob, const Camera& camera);
/// The level of detail at which the camera sees the object.
unsigned getLODForCamera(const SobWithMesh& sob, const Camera& camera);
/// The shape by which the view projects the object and picks it, made for its current model.
std::unique_ptr<SelTarg> createSelectionTarget(const SobWithMesh& sob);

/// `fade`, when given, receives the opacity of a mesh near its render limit.
RenderMode getRenderMode(const SobWithMesh& sob, const Camera& camera, float* fade = nullptr);
/// The drawn pose, grown by the object's size boost.
matrix4 getRenderTransform(const Sob& sob);
// Each returns whether it drew anything.
/// As a mesh, a dot or not at all, as its kind and its distance decide.
bool renderForCamera(const SobWithMesh& sob, const Camera& camera);
bool renderMesh(const SobWithMesh& sob, const Camera& camera);
bool drawAsDot(const SobWithMesh& sob, const vector4& colour, float size);

// Joints placed by the drawn pose, which differs between machines: for sounds and effects only. Nothing for a
// missing joint.
std::optional<vector3> getJointPosition(const SobWithMesh& sob, const JointNode* joint, JointSpace space);
std::optional<matrix3> getJointOrientation(const SobWithMesh& sob, const JointNode* joint, JointSpace space);
std::optional<vector3> getJointPositionByName(const SobWithMesh& sob, std::string_view name, JointSpace space);
std::optional<matrix3> getJointOrientationByName(const SobWithMesh& sob, std::string_view name, JointSpace space);

/// In a campaign an object keeps the colours of its first owner. Set for each game.
void setUseCreationColours(bool use);
const TeamColour& getTeamColour(const SobWithMesh& sob);
/// The interface's colour for friend, ally or enemy, as the local player sees the object.
vector4 getRelationColour(const SobWithMesh& sob);
/// The same with the interface's colours for friend, ally and enemy given, for many objects that read them once.
vector4 getRelationColour(const SobWithMesh& sob, const vector4& friendly, const vector4& allied, const vector4& enemy);

/// From 0 to 1, for engine glows and sounds.
float getMainEngineOutput(const SobWithMesh& sob);

// The debugging boxes round what the first selected ship steers round, and round the asteroid fields that large
// formations steer round (AvoidanceBoxes). The last is switched off as each game ends.
void showAsteroidAvoidance(bool show);
void drawAsteroidAvoidance();
void showShipAvoidance(bool show);
void showFormationAvoidance(bool show);
void drawAvoidanceDebug(const SobWithMesh& sob);
