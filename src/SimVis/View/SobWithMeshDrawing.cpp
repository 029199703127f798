// How a mesh object looks from a camera, and where it is on the screen.
#include "SimVis/View/SobWithMeshDrawing.h"
#include "MainUI/ATI.h"
#include "MainUI/PlayerSelection.h"
#include "MainUI/PointSpriteBatch.h"
#include "MainUI/SelTarg.h"
#include "MainUI/SensorsManager.h"
#include "Rules/Players/FamilyList.h"
#include "Rules/Players/Player.h"
#include "Rules/TeamColourRegistry.h"
#include "Ship/Ship.h"
#include "Ship/ShipStatic.h"
#include "Sim/Tuning/ITweak.h"
#include "Sim/Universe.h"
#include "SimVis/Camera/Camera.h"
#include "SimVis/DetailOptions.h"
#include "SimVis/GameRender.h"
#include "SimVis/RenderAnim/MeshRenderProxy.h"
#include "SimVis/View/SobDrawing.h"
#include "SimVis/View/Viewer.h"
#include "Sob/Animation/JointTree.h"
#include "Sob/Animation/MeshAnimatorList.h"
#include "Sob/PathFinding/AvoidanceBoxes.h"
#include "Sob/SobWithMesh.h"
#include "Squadron/Formation.h"
#include "Squadron/Squadron.h"

#include <algorithm>

namespace {

constexpr float kDefaultPreciseLimit = 1000.0f;
constexpr float kBoxLimitFactor = 8.0f;  // how much farther than its hull an object is picked by its boxes

/// It lies in front of the camera as last projected.
bool isProjected(const Sob& sob) {
    const Viewer* viewer = Viewer::instance();
    const SelTarg* target = viewer ? viewer->getSelectionTarget(sob) : nullptr;
    return target && target->radius > 0.0f;
}
constexpr float kFadingShare = 0.2f;  // of the render limit
constexpr vector4 kDotColour{0.5f, 0.5f, 0.5f, 1.0f};

bool s_useCreationColours = false;
bool s_showShipAvoidance = false;
bool s_showFormationAvoidance = false;

float nlipsFactor(const SobStatic& type, float distance) {
    if (!isNLIPSEnabled())
        return 0.0f;
    if (distance <= type.nlipsRange)
        return type.nlips;
    if (distance > type.nlipsFarRange)
        return type.nlipsFar;
    return lerpFloat(type.nlips, type.nlipsFar, (distance - type.nlipsRange) / (type.nlipsFarRange - type.nlipsRange));
}

/// The room that an obstacle takes over the next second, for something of those half extents that steers round it.
OBB grownBox(const Sob& obstacle, const vector3& halfSize, float margin) {
    constexpr float kPadding = 1.2f;
    const vector3 travel = obstacle.getVelocity() * 0.5f;
    OBB box = obstacle.getWorldOBB();
    box.centre += travel;
    for (int i = 0; i < 3; ++i) {
        const vector3 axis = box.axes.column(i);
        box.halfExtents[i] =
            kPadding * box.halfExtents[i] + std::abs(dot(axis, travel)) + dot(halfSize.abs(), axis.abs()) + margin;
    }
    return box;
}

void drawFormationAvoidance(const Sob& obstacle, const Ship& ship, const Formation& formation) {
    const Family* least = FamilyList::instance().avoidance.get(ship.getShipStatic().MinimalFamilyToFindPathAround);
    if (!least || obstacle.getSobStatic().getAvoidanceFamilyEntry().numParam < least->numParam)
        return;

    const ITweak::Avoidance& tuning = ITweak::i()->avoidance;
    const vector3 extents = formation.getBoundingExtents();
    const float across = std::max(extents.x, extents.z);
    const vector3 halfSize = vector3{across, extents.y, across} * tuning.formationPathfindRadiusMultiplier +
                             vector3::all(tuning.formationPathfindRadiusAddition);
    AvoidanceBoxes::drawBox(grownBox(obstacle, halfSize, 0.0f), {0.7f, 0.0f, 0.0f, 0.3f}, {1.0f, 0.0f, 0.0f, 1.0f});
}

void drawShipAvoidance(const Sob& obstacle, const Ship& ship) {
    const vector3 halfSize = ship.getOrientation().toLocal(ship.getWorldBox().halfExtents());
    const OBB box = grownBox(obstacle, halfSize, ITweak::i()->avoidance.extraShipAvoidanceDistance);
    AvoidanceBoxes::drawBox(box, {0.0f, 0.7f, 0.0f, 0.3f}, {0.0f, 1.0f, 0.0f, 1.0f});
}

}  // namespace

// Colours

void SobWithMesh::setUseCreationColours(bool use) {
    s_useCreationColours = use;
}

const TeamColour& SobWithMesh::getTeamColour() const {
    const bool ownersColours = m_playerOwner && !s_useCreationColours;
    return TeamColourRegistry::instance()->getTeamColour(ownersColours ? m_playerOwner->getTeamColourHandle()
                                                                       : m_origTeamColourHandle);
}

vector4 SobWithMesh::getRelationColour() const {
    const Player* local = Universe::instance().getLocalPlayer();
    const ATI::RelationColours colours = ATI::getRelationColours();
    if (m_playerOwner == local)
        return colours.friendly;
    return isAlliedWith(local) ? colours.allied : colours.enemy;
}

// On the screen

std::unique_ptr<SelTarg> SobWithMesh::createSelectionTarget() const {
    const SobStatic& type = getSobStatic();
    const bool hasOwnLimit = type.preciseSelectionLimit > 0.0f;
    const bool followsLOD = !hasOwnLimit && type.goblinsOff != 0.0f && !type.upLOD.empty();
    const bool hasHull = type.usesCollisionHulls() &&
                         std::ranges::any_of(type.getJointTree()->getNodes(),
                                             [](const auto& joint) { return joint->getCollisionMesh() != nullptr; });

    if (!hasHull) {
        const float limit = followsLOD ? type.upLOD.front() : kDefaultPreciseLimit * kBoxLimitFactor;
        return std::make_unique<OBBSelTarg>(*m_meshAnimation, hasOwnLimit ? type.preciseSelectionLimit : limit);
    }
    if (followsLOD && type.upLOD.size() == 1)
        return std::make_unique<PreciseSelTarg>(*m_meshAnimation, 0.0f, type.upLOD[0]);
    if (followsLOD)
        return std::make_unique<PreciseSelTarg>(*m_meshAnimation, type.upLOD[0], type.upLOD[1]);
    const float limit = hasOwnLimit ? type.preciseSelectionLimit : kDefaultPreciseLimit;
    return std::make_unique<PreciseSelTarg>(*m_meshAnimation, limit, limit * kBoxLimitFactor);
}

void updateScreenProjection(SobWithMesh& sob, const Camera& camera) {
    Viewer* viewer = Viewer::instance();
    if (!viewer)
        return;
    SelTarg& target = viewer->makeSelectionTarget(sob);
    target.project(sob.getInterpolatedPosition(), sob.getBoundingRadius(), sob.getInterpolatedOrientation(),
                   sob.getCurrentNlips(), camera);
    sob.setCurrentNlips(std::max(0.0f, target.depth * nlipsFactor(sob.getSobStatic(), sob.getDistanceToCamera())));
    target.radius *= 1.0f + sob.getCurrentNlips();
}

// Drawing

RenderMode SobWithMesh::getRenderMode(const Camera& camera, float* fade) const {
    if (isHidden() || isNewborn() || isCulled())
        return RenderMode::NotDrawn;
    if (fade)
        *fade = 1.0f;

    const SobStatic& type = getSobStatic();
    if (SensorsManager::isUp()) {
        if (type.SMRepresentation == SMRepresentation::Mesh)
            return RenderMode::Mesh;
        return !isSelected() || SensorsManager::getTransition() > 0.5f ? RenderMode::Dot : RenderMode::NotDrawn;
    }

    const float distance = getDistanceToCamera();
    const float limit = type.meshRenderLimit;
    if (isProjected(*this) && distance > limit)
        return distance < type.dotRenderLimit ? RenderMode::Dot : RenderMode::OutOfRange;
    if (fade && distance < limit)
        *fade = std::min(1.0f, (limit - distance) / (kFadingShare * limit));
    return RenderMode::Mesh;
}

unsigned getLODForCamera(const SobWithMesh& sob, const Camera& camera) {
    const float distance = (sob.getInterpolatedPosition() - camera.getEyePosition()).length();
    return sob.getSobStatic().getLODForDistance(distance, sob.getLOD());
}

matrix4 SobWithMesh::getRenderTransform() const {
    matrix4 transform = matrix4::fromMatrix3(getInterpolatedOrientation(), getInterpolatedPosition());
    transform.scaleAxes(1.0f + getCurrentNlips());
    return transform;
}

bool SobWithMesh::renderForCamera(const Camera& camera) {
    switch (getRenderMode(camera)) {
    case RenderMode::Mesh: return renderMesh(camera);
    case RenderMode::Dot: return drawAsDot(camera, kDotColour, getMeshStatic().pixelSize);
    default: return false;
    }
}

bool SobWithMesh::renderMesh(const Camera& camera) {
    setLastRenderFrame(GameRender::getFrameNumber());
    setLOD(getLODForCamera(*this, camera));

    DirectMeshRender sink;
    const float distance = (getInterpolatedPosition() - camera.getEyePosition()).length();
    renderPosed(*m_meshAnimation, {.sink = sink,
                                   .instance = *getMeshInstance(),
                                   .objectMatrix = getRenderTransform(),
                                   .level = getLOD(),
                                   .meshFade = getRenderFade(*this),
                                   .goblinFade = getSobStatic().getGoblinFade(distance),
                                   .colour = getFogTint(*this)});
    return true;
}

bool SobWithMesh::drawAsDot(const Camera& camera, const vector4& colour, float size) const {
    if (getSobStatic().SMRepresentation != SMRepresentation::HardDot)
        return false;
    PointSpriteBatch::instance().add(getInterpolatedPosition(), colour, size);
    return true;
}

// Debugging

void SobWithMesh::showShipAvoidance(bool show) {
    s_showShipAvoidance = show;
}

void SobWithMesh::showFormationAvoidance(bool show) {
    s_showFormationAvoidance = show;
}

void SobWithMesh::drawAvoidanceDebug() const {
    if (!(s_showShipAvoidance || s_showFormationAvoidance) || isRetired())
        return;
    const Sob* selected = getFirstSelectedSob();
    const Ship* ship = selected && !selected->isRetired() ? selected->asShip() : nullptr;
    if (!ship)
        return;

    if (s_showFormationAvoidance && ship->getFormation())
        drawFormationAvoidance(*this, *ship, *ship->getFormation());
    if (s_showShipAvoidance && ship->shouldAvoid(*this))
        drawShipAvoidance(*this, *ship);
}
