// How a mesh object looks from a camera, and where it is on the screen.
#include "SimVis/View/SobWithMeshDrawing.h"
#include "MainUI/ATI.h"
#include "MainUI/PlayerSelection.h"
#include "MainUI/PointSpriteBatch.h"
#include "MainUI/SelTarg.h"
#include "MainUI/SensorsManager.h"
#include "Objects/Core/DebugRender/DebugRender.h"
#include "Rules/Players/FamilyList.h"
#include "Rules/Players/Player.h"
#include "Rules/Subsystems/SubSystem.h"
#include "Rules/Subsystems/SubSystemStatic.h"
#include "Rules/TeamColourRegistry.h"
#include "Ship/Missile.h"
#include "Ship/Ship.h"
#include "Ship/ShipStatic.h"
#include "Sim/Tuning/ITweak.h"
#include "Sim/Universe.h"
#include "SimVis/Camera/Camera.h"
#include "SimVis/DetailOptions.h"
#include "SimVis/GameRender.h"
#include "SimVis/RenderAnim/MeshRenderProxy.h"
#include "SimVis/View/DrawnPose.h"
#include "SimVis/View/EnvironmentDrawing.h"
#include "SimVis/View/ShipPresentation.h"
#include "SimVis/View/SobDrawing.h"
#include "SimVis/View/SobViewState.h"
#include "SimVis/View/Viewer.h"
#include "Sob/Animation/JointTree.h"
#include "Sob/Animation/MeshAnimatorList.h"
#include "Sob/Environment/Nebula.h"
#include "Sob/PathFinding/AvoidanceBoxes.h"
#include "Sob/Resource/Resource.h"
#include "Sob/Resource/ResourceStatic.h"
#include "Sob/SobWithMesh.h"
#include "Squadron/Formation.h"
#include "Squadron/Squadron.h"

#include <algorithm>

namespace {

constexpr float kDefaultPreciseLimit = 1000.0f;
constexpr float kBoxLimitFactor = 8.0f;  // how much farther than its hull an object is picked by its boxes

/// It lies in front of the camera as last projected.
bool isProjected(const Sob& sob) {
    // Without a viewer, or before a target was made, the object counts as not projected.
    const Viewer* viewer = Viewer::instance();
    const SelTarg* target = viewer ? viewer->getSelectionTarget(sob) : nullptr;
    return target && target->radius > 0.0f;
}
constexpr float kFadingShare = 0.2f;  // of the render limit
constexpr vector4 kDotColour{0.5f, 0.5f, 0.5f, 1.0f};

bool s_useCreationColours = false;
bool s_showAsteroidAvoidance = false;
bool s_showShipAvoidance = false;
bool s_showFormationAvoidance = false;

// The size boost per unit of depth: `nlips` up to nlipsRange, `nlipsFar` beyond nlipsFarRange, and
// a straight blend between. With 0.0002 up to 1000 and 0.0006 from 5000, a distance of 3000 is
// halfway and gives 0.0004. The blend is reached only when nlipsFarRange exceeds nlipsRange, so it
// cannot divide by zero.
float nlipsFactor(const SobStatic& type, float distance) {
    if (!isNLIPSEnabled())
        return 0.0f;
    if (distance <= type.nlipsRange)
        return type.nlips;
    if (distance > type.nlipsFarRange)
        return type.nlipsFar;
    return lerpFloat(type.nlips, type.nlipsFar, (distance - type.nlipsRange) / (type.nlipsFarRange - type.nlipsRange));
}

constexpr vector4 kAsteroidEdgeColour{0.0f, 0.0f, 1.0f, 0.5f};
constexpr vector4 kAsteroidFaceColour{0.0f, 0.0f, 1.0f, 0.3f};
// Two triangles for each of the six faces, as indices into OBB::corners(). They rely on its order:
// 0 to 3 go round one face, and 4 to 7 lie across the box from them.
constexpr int kBoxTriangles[][3] = {{0, 2, 1}, {0, 3, 2}, {1, 2, 6}, {1, 6, 5}, {3, 0, 4}, {3, 4, 7},
                                    {0, 1, 5}, {0, 5, 4}, {2, 7, 6}, {2, 3, 7}, {5, 6, 7}, {5, 7, 4}};

void drawBox(const OBB& box, const vector4& faceColour, const vector4& edgeColour) {
    const std::array<vector3, 8> corners = box.corners();
    DebugRender::Draw(DebugRender::Cube{corners, edgeColour});
    for (const auto& [a, b, c] : kBoxTriangles)
        DebugRender::Draw(DebugRender::Tri{{corners[a], corners[b], corners[c]}, faceColour});
}

/// The room that an obstacle takes over the next second, for something of those half extents that steers round it.
OBB grownBox(const Sob& obstacle, const vector3& halfSize, float margin) {
    constexpr float kPadding = 1.2f;
    // Half a second's travel both moves the centre and widens the box, which then spans from the
    // obstacle's present place to that of a second later. A half extent of 10 at speed 20 along an
    // axis gives centre 10 and half extent 12 + 10 = 22: from -12 to 32, which holds the padded
    // box at 0 and at 20.
    const vector3 travel = obstacle.getVelocity() * 0.5f;
    OBB box = obstacle.getWorldOBB();
    box.centre += travel;
    for (int i = 0; i < 3; ++i) {
        const vector3 axis = box.axes.column(i);
        // The term with `halfSize` is the farthest that a box of those half extents, laid along
        // the world axes, reaches along this axis. Absolute values make the signs of `halfSize`
        // irrelevant.
        box.halfExtents[i] =
            kPadding * box.halfExtents[i] + std::abs(dot(axis, travel)) + dot(halfSize.abs(), axis.abs()) + margin;
    }
    return box;
}

void drawFormationAvoidance(const Sob& obstacle, const Ship& ship, const Formation& formation) {
    // Obstacles whose avoidance family has a lower numParam than the ship type's minimum get no
    // box.
    const Family* least = FamilyList::instance().avoidance.get(ship.getShipStatic().MinimalFamilyToFindPathAround);
    if (!least || obstacle.getSobStatic().getAvoidanceFamilyEntry().numParam < least->numParam)
        return;

    const ITweak::Avoidance& tuning = ITweak::i()->avoidance;
    const vector3 extents = formation.getBoundingExtents();
    // The larger of x and z serves for both. Extents of 100, 20, 300 with a multiplier of 0.5 and
    // an addition of 10 give 160, 20, 160.
    const float across = std::max(extents.x, extents.z);
    const vector3 halfSize = vector3{across, extents.y, across} * tuning.formationPathfindRadiusMultiplier +
                             vector3::all(tuning.formationPathfindRadiusAddition);
    drawBox(grownBox(obstacle, halfSize, 0.0f), {0.7f, 0.0f, 0.0f, 0.3f}, {1.0f, 0.0f, 0.0f, 1.0f});
}

void drawShipAvoidance(const Sob& obstacle, const Ship& ship) {
    const vector3 halfSize = ship.getOrientation().toLocal(ship.getWorldBox().halfExtents());
    const OBB box = grownBox(obstacle, halfSize, ITweak::i()->avoidance.extraShipAvoidanceDistance);
    drawBox(box, {0.0f, 0.7f, 0.0f, 0.3f}, {0.0f, 1.0f, 0.0f, 1.0f});
}

/// A mesh, or from afar a dot of that colour and size.
bool renderAsMeshOrDot(const SobWithMesh& sob, const Camera& camera, const vector4& colour, float size) {
    // Out of range and not drawn both end in false. A dot can too, since drawAsDot refuses types
    // that are not HardDot.
    switch (getRenderMode(sob, camera)) {
    case RenderMode::Mesh: return renderMesh(sob, camera);
    case RenderMode::Dot: return drawAsDot(sob, colour, size);
    default: return false;
    }
}

bool renderResource(const Resource& resource, const Camera& camera) {
    // Comes before the render mode is asked, so the debugging boxes show even round a resource
    // that is itself hidden or out of range.
    drawAvoidanceDebug(resource);
    const ResourceStatic& type = resource.getResourceStatic();
    return renderAsMeshOrDot(resource, camera,
                             vector4::lerp(type.pixelColourDepleted, type.pixelColour, resource.getFadeFactor()),
                             type.pixelSize);
}

}  // namespace

// Joints as drawn

std::optional<vector3> getJointPosition(const SobWithMesh& sob, const JointNode* joint, JointSpace space) {
    if (!joint)
        return std::nullopt;
    if (space == JointSpace::Model)
        return joint->getPosition();
    const InterpolSobData& drawn = getInterpolData(sob);  // the view's record of the object is found once
    // Rotation comes before translation, because the joint's position is relative to the object's
    // origin.
    return drawn.getOrientation() * joint->getPosition() + drawn.getPosition();
}

std::optional<matrix3> getJointOrientation(const SobWithMesh& sob, const JointNode* joint, JointSpace space) {
    if (!joint)
        return std::nullopt;
    return space == JointSpace::World ? getInterpolatedOrientation(sob) * joint->getOrientation()
                                      : joint->getOrientation();
}

std::optional<vector3> getJointPositionByName(const SobWithMesh& sob, std::string_view name, JointSpace space) {
    return getJointPosition(sob, sob.findJoint(name), space);
}

std::optional<matrix3> getJointOrientationByName(const SobWithMesh& sob, std::string_view name, JointSpace space) {
    return getJointOrientation(sob, sob.findJoint(name), space);
}

// Colours

void setUseCreationColours(bool use) {
    s_useCreationColours = use;
}

const TeamColour& getTeamColour(const SobWithMesh& sob) {
    const Player* owner = sob.getOwner();
    const bool ownersColours = owner && !s_useCreationColours;
    return TeamColourRegistry::instance()->getTeamColour(ownersColours ? owner->getTeamColourHandle()
                                                                       : sob.getOrigTeamColourHandle());
}

vector4 getRelationColour(const SobWithMesh& sob) {
    const ATI::RelationColours colours = ATI::getRelationColours();
    return getRelationColour(sob, colours.friendly, colours.allied, colours.enemy);
}

vector4 getRelationColour(const SobWithMesh& sob, const vector4& friendly, const vector4& allied,
                          const vector4& enemy) {
    const Player* local = Universe::instance().getLocalPlayer();
    // Ownership is tested before alliance, so the local player's own objects are friendly whatever
    // isAlliedWith says of a player and himself.
    if (sob.getOwner() == local)
        return friendly;
    return sob.isAlliedWith(local) ? allied : enemy;
}

// On the screen

std::unique_ptr<SelTarg> createSelectionTarget(const SobWithMesh& sob) {
    const SobStatic& type = sob.getSobStatic();
    const bool hasOwnLimit = type.preciseSelectionLimit > 0.0f;
    // The type's own limit wins over its LOD distances. The test for an empty upLOD is what lets
    // the code below read its first entry.
    const bool followsLOD = !hasOwnLimit && type.goblinsOff != 0.0f && !type.upLOD.empty();
    // Judged by the joints that the target is built over, which a ship keeps when its type takes another model.
    const MeshAnimatorList& joints = sob.getMeshAnimation();
    const bool hasHull =
        type.usesCollisionHulls() && std::ranges::any_of(joints.getJointStates(), [](const JointState& joint) {
            return joint.node && joint.node->getCollisionMesh() != nullptr;
        });
    if (!hasHull) {
        // Boxes need one limit: the type's own, else its first LOD distance, else 1000 * 8 = 8000.
        const float limit = followsLOD ? type.upLOD.front() : kDefaultPreciseLimit * kBoxLimitFactor;
        return std::make_unique<OBBSelTarg>(joints, hasOwnLimit ? type.preciseSelectionLimit : limit);
    }
    // A single LOD distance becomes the limit for the boxes, with 0 for the hull. With two or
    // more, the first is the hull's and the second the boxes'.
    if (followsLOD && type.upLOD.size() == 1)
        return std::make_unique<PreciseSelTarg>(joints, 0.0f, type.upLOD[0]);
    if (followsLOD)
        return std::make_unique<PreciseSelTarg>(joints, type.upLOD[0], type.upLOD[1]);
    // An own limit of 500 gives 500 for the hull and 4000 for the boxes; the default gives 1000
    // and 8000.
    const float limit = hasOwnLimit ? type.preciseSelectionLimit : kDefaultPreciseLimit;
    return std::make_unique<PreciseSelTarg>(joints, limit, limit * kBoxLimitFactor);
}

void updateScreenProjection(const SobWithMesh& sob, const Camera& camera) {
    Viewer* viewer = Viewer::instance();
    if (!viewer)
        return;
    SobViewState& view = viewOf(sob);
    SelTarg& target = viewer->makeSelectionTarget(sob);
    // Projected with the boost left from the previous call, because the new boost needs the depth
    // that this projection finds. distanceToCamera is read from the record, not measured here, so
    // CameraDistanceTask has to have filled it.
    target.project(view.interpolation.getPosition(), sob.getBoundingRadius(), view.interpolation.getOrientation(),
                   view.currentNlips, camera);
    // A negative product is held at 0, so the object never shrinks. A depth of 4000 with a factor
    // of 0.0002 gives 0.8, and the radius grows to 1.8 times.
    view.currentNlips = std::max(0.0f, target.depth * nlipsFactor(sob.getSobStatic(), view.distanceToCamera));
    target.radius *= 1.0f + view.currentNlips;
}

// Drawing

RenderMode getRenderMode(const SobWithMesh& sob, const Camera& camera, float* fade) {
    // Returning here leaves `fade` unwritten; on the paths below it has a value. The Culled flag
    // is set by Viewer::prepareForDrawing().
    if (sob.isHidden() || sob.isNewborn() || sob.isCulled())
        return RenderMode::NotDrawn;
    if (fade)
        *fade = 1.0f;

    const SobStatic& type = sob.getSobStatic();
    // In the sensors manager the distance limits do not apply. A selected object that is not shown
    // as a mesh waits for the second half of the transition: nothing at 0.4, a dot at 0.6.
    if (SensorsManager::isUp()) {
        if (type.SMRepresentation == SMRepresentation::Mesh)
            return RenderMode::Mesh;
        return !sob.isSelected() || SensorsManager::getTransition() > 0.5f ? RenderMode::Dot : RenderMode::NotDrawn;
    }

    const float distance = viewOf(sob).distanceToCamera;
    const float limit = type.meshRenderLimit;
    // An object that is not projected skips the limit and stays a mesh at full opacity, however
    // far it is.
    if (isProjected(sob) && distance > limit)
        return distance < type.dotRenderLimit ? RenderMode::Dot : RenderMode::OutOfRange;
    // Opacity falls over the last fifth before the limit. With a limit of 5000 it is 1 up to 4000
    // and 500 / 1000 = 0.5 at 4500. A limit of 0 does not get past the test, so nothing is divided
    // by it.
    if (fade && distance < limit)
        *fade = std::min(1.0f, (limit - distance) / (kFadingShare * limit));
    return RenderMode::Mesh;
}

unsigned getLODForCamera(const SobWithMesh& sob, const Camera& camera) {
    const float distance = (getInterpolatedPosition(sob) - camera.getEyePosition()).length();
    // The level last drawn goes in with the distance, so the answer can depend on it. Asking does
    // not store the new level; renderMesh() does.
    return sob.getSobStatic().getLODForDistance(distance, viewOf(sob).lod);
}

matrix4 getRenderTransform(const Sob& sob) {
    const SobViewState& view = viewOf(sob);
    matrix4 transform = matrix4::fromMatrix3(view.interpolation.getOrientation(), view.interpolation.getPosition());
    transform.scaleAxes(1.0f + view.currentNlips);
    return transform;
}

bool renderForCamera(const SobWithMesh& sob, const Camera& camera) {
    // The casts rest on the SobType alone, so a type added to a case must really be of the class
    // that is cast to.
    switch (sob.getSobType()) {
    case SobType::Asteroid:
    case SobType::Salvage: return renderResource(static_cast<const Resource&>(sob), camera);
    case SobType::Missile:
        return renderAsMeshOrDot(sob, camera, sob.getMeshStatic().pixelColour, sob.getMeshStatic().pixelSize);
    case SobType::SubSystem:
        if (!static_cast<const SubSystem&>(sob).getSubSystemStatic().visible)
            return false;
        break;
    default: break;
    }
    return renderAsMeshOrDot(sob, camera, kDotColour, sob.getMeshStatic().pixelSize);
}

bool renderMesh(const SobWithMesh& sob, const Camera& camera) {
    // A nebula is a billboard without a level of detail, and its lastRenderFrame and lod are left
    // as they were.
    if (sob.getSobType() == SobType::Nebula) {
        DirectMeshRender direct;
        drawBillboard(static_cast<const Nebula&>(sob), camera, direct, 0.0f);
        return true;
    }
    SobViewState& view = viewOf(sob);
    view.lastRenderFrame = GameRender::getFrameNumber();
    // Stored before the mesh is drawn, since renderPosed() is given view.lod, and the next choice
    // of level starts from it.
    view.lod = getLODForCamera(sob, camera);

    DirectMeshRender sink;
    // Measured from the camera passed in to the drawn position, whereas view.distanceToCamera
    // belongs to the camera of CameraDistanceTask and the simulated centre.
    const float distance = (getInterpolatedPosition(sob) - camera.getEyePosition()).length();
    renderPosed(sob.getMeshAnimation(), {.sink = sink,
                                         .instance = *sob.getMeshInstance(),
                                         .objectMatrix = getRenderTransform(sob),
                                         .level = view.lod,
                                         .meshFade = getRenderFade(sob),
                                         .goblinFade = sob.getSobStatic().getGoblinFade(distance),
                                         .colour = getFogTint(sob)});
    return true;
}

bool drawAsDot(const SobWithMesh& sob, const vector4& colour, float size) {
    if (sob.getSobStatic().SMRepresentation != SMRepresentation::HardDot)
        return false;
    PointSpriteBatch::instance().add(getInterpolatedPosition(sob), colour, size);
    return true;
}

float getMainEngineOutput(const SobWithMesh& sob) {
    switch (sob.getSobType()) {
    // The cast picks the overload for Ship; without it this function would call itself without
    // end.
    case SobType::Ship: return getMainEngineOutput(static_cast<const Ship&>(sob));
    case SobType::Missile: return 1.0f;
    default: return 0.0f;
    }
}

// Debugging

void showAsteroidAvoidance(bool show) {
    s_showAsteroidAvoidance = show;
}

void drawAsteroidAvoidance() {
    if (!s_showAsteroidAvoidance)
        return;
    for (const OBB& box : AvoidanceBoxes::instance())
        drawBox(box, kAsteroidFaceColour, kAsteroidEdgeColour);
}

void showShipAvoidance(bool show) {
    s_showShipAvoidance = show;
}

void showFormationAvoidance(bool show) {
    s_showFormationAvoidance = show;
}

void drawAvoidanceDebug(const SobWithMesh& sob) {
    // Runs for each resource rendered, so the switches are tested before the selection is looked
    // up.
    if (!(s_showShipAvoidance || s_showFormationAvoidance) || sob.isRetired())
        return;
    const Sob* selected = getFirstSelectedSob();
    const Ship* ship = selected && !selected->isRetired() ? selected->asShip() : nullptr;
    if (!ship)
        return;

    // Both boxes can appear at once: red for the ship's formation, green for the ship alone, and
    // the green one only if the ship would steer round this object.
    if (s_showFormationAvoidance && ship->getFormation())
        drawFormationAvoidance(sob, *ship, *ship->getFormation());
    if (s_showShipAvoidance && ship->shouldAvoid(sob))
        drawShipAvoidance(sob, *ship);
}
