/*
 * Moves the sobs of a cinematic along animation curves. Each node evaluates its curves at a time
 * into a translation and an orientation, and place() carries these from the cinematic's frame into
 * the world. A leader moves an invisible point, perhaps along a path, and a follower takes its
 * place from its leader's sob if there is one. Leaders must therefore be placed before their
 * followers at each time, or the followers trail by one placement. Nodes keep only a sob's ID and
 * look the sob up at each use, because it may have died in between.
 */
#include "NIS/Motion/MotionNode.h"

#include "Debug/Debug.h"
#include "NIS/Motion/MotionPath.h"
#include "NIS/NISView.h"
#include "Rules/Players/Player.h"
#include "Rules/Players/ResourceUnits.h"
#include "Ship/Ship.h"
#include "Sim/SobFactory.h"
#include "Sim/Universe.h"
#include "Sob/Environment/Pebble.h"
#include "Sob/Resource/Asteroid.h"
#include "Sob/Resource/Salvage.h"
#include "Sob/Static/SobStatic.h"
#include "Sob/Volume.h"
#include "Squadron/Squadron.h"
#include "Squadron/Tactics.h"

#include <algorithm>

namespace {

constexpr int kNisResourceAmount = 100;
constexpr const char* kLeaderPointName = "MotionLeader";
constexpr const char* kBadFollowerName = "badNISFollower";

// The triple is made with the first curve. Until then update() finds null and leaves the node's
// fixed translation or rotation as it was.
std::unique_ptr<AnimCurveTriple>& tripleOf(std::unique_ptr<AnimCurveTriple>& triple) {
    if (!triple)
        triple = std::make_unique<AnimCurveTriple>();
    return triple;
}

Sob* addPoint(std::string_view name) {
    auto point = std::make_unique<Point>(name, vector3{});
    point->setOrientation(matrix3::identity());
    point->setQuietDeath(true);
    return SobFactory::add(std::move(point));
}

// Loads the definition if it is not there yet, so asking can have that side effect. An empty name
// is refused without a lookup.
bool hasStatic(SobType type, std::string_view name) {
    return !name.empty() && SobStatic::findOrLoad(type, name) != nullptr;
}

// Null when the definition, the squadron or its first ship is missing; createNisSob() then puts a
// plain point in its place.
Sob* createShip(std::string_view definition) {
    if (!hasStatic(SobType::Ship, definition))
        return nullptr;
    // Without a local player the squadron goes to player index 0.
    const Player* local = Universe::instance().getLocalPlayer();
    Squadron* squadron = SobFactory::addSquadron("NIS_Squad", definition, local ? local->getIndex() : 0, 1);
    Ship* ship = squadron ? squadron->getShip(0) : nullptr;
    if (!ship)
        return nullptr;
    ship->setQuietDeath(true);
    ship->setAlwaysInRenderList(true);
    squadron->wakeUp();
    // From here on the ship is kept from acting by itself, since place() sets its position and
    // orientation from the curves.
    squadron->setTactics(TacticsType::Passive);
    ship->setControllerFlag(false);
    ship->setAbilityActive(AB_Steering, false);
    return ship;
}

Sob* createResource(SobType type, std::string_view definition) {
    if (!hasStatic(type, definition))
        return nullptr;
    Resource* resource = type == SobType::Asteroid
                             ? static_cast<Resource*>(Asteroid::spawn(definition, {}, {}, {}, {}, 100, false))
                             : static_cast<Resource*>(Salvage::spawn(definition, {}, {}, {}, {}, 100, true, false));
    if (resource) {
        resource->setResourceValue(toFixedRU(kNisResourceAmount));
        resource->setQuietDeath(true);
    }
    return resource;
}

}  // namespace

// Vectors stand to the right of a matrix here, as in frame * position, so the rightmost factor
// turns first. For YZX the product x * z * y turns about y, then z, then x. An unknown order gives
// no rotation.
matrix3 rotationMatrix(const vector3& a, RotationOrder order) {
    const matrix3 x = matrix3::rotationX(a.x);
    const matrix3 y = matrix3::rotationY(a.y);
    const matrix3 z = matrix3::rotationZ(a.z);
    switch (order) {
    case RotationOrder::XYZ: return matrix3::fromEuler(a);
    case RotationOrder::YZX: return x * z * y;
    case RotationOrder::ZXY: return y * x * z;
    case RotationOrder::XZY: return y * z * x;
    case RotationOrder::YXZ: return z * x * y;
    case RotationOrder::ZYX: return x * y * z;
    default: return matrix3::identity();
    }
}

// Nodes

void MotionNode::update(float time) {
    if (m_translateCurves)
        m_translateCurves->evaluateInto(time, m_translation);
    if (m_rotateCurves)
        m_rotateCurves->evaluateInto(time, m_rotation);
    // The angles are negated for the matrix only; m_rotation keeps the sign of the curves.
    m_orientation = rotationMatrix(-m_rotation, m_rotationOrder);
}

void MotionNode::setTranslateCurve(unsigned axis, std::unique_ptr<AnimCurve> curve) {
    tripleOf(m_translateCurves)->set(axis, std::move(curve));
}

void MotionNode::setRotateCurve(unsigned axis, std::unique_ptr<AnimCurve> curve) {
    tripleOf(m_rotateCurves)->set(axis, std::move(curve));
}

// Takes the curve only into a channel it knows. For any other name it returns false, and the curve
// is destroyed with the parameter.
bool MotionNode::setCurve(std::string_view channel, std::unique_ptr<AnimCurve> curve) {
    constexpr std::string_view kTranslations[] = {"translateX", "translateY", "translateZ"};
    constexpr std::string_view kRotations[] = {"rotateX", "rotateY", "rotateZ"};
    for (unsigned axis = 0; axis < 3; ++axis) {
        if (channel == kTranslations[axis])
            return setTranslateCurve(axis, std::move(curve)), true;
        if (channel == kRotations[axis])
            return setRotateCurve(axis, std::move(curve)), true;
    }
    return false;
}

Sob* MotionNode::getSob() const {
    return m_sob.getLiving();
}

vector3 MotionNode::sobPosition(const NISView* view) const {
    const Sob* sob = getSob();
    if (!sob)
        return {};
    // A newborn sob is read from the simulation even when there is a view, as is any sob when the
    // view is null.
    return view && !sob->isNewborn() ? view->drawnPosition(*sob) : sob->getPosition();
}

matrix3 MotionNode::sobOrientation(const NISView* view) const {
    const Sob* sob = getSob();
    if (!sob)
        return {};
    return view && !sob->isNewborn() ? view->drawnOrientation(*sob) : sob->getOrientation();
}

void MotionNode::refreshInterpolation(NISView* view) const {
    if (const Sob* sob = getSob(); sob && view)
        view->catchUpInterpolation(*sob);
}

// Leaders

void MotionLeader::createSob() {
    // Frees the point of an earlier call, which would otherwise stay in the world once m_sob is
    // overwritten.
    releaseSob();
    if (Sob* point = addPoint(kLeaderPointName))
        m_sob = point->getSobID();
}

void MotionLeader::releaseSob() {
    if (Sob* point = getSob())
        destroyNisSob(*point);
    m_sob = {};
}

void MotionLeader::setPath(MotionPath* path) {
    m_path = path;
    // Brings translation and orientation to their values at time 0; the point itself does not move
    // until place().
    update(0.0f);
}

void MotionLeader::place(float time, const vector3& origin, const matrix3& frame) {
    update(time);
    vector3 position = m_translation;
    matrix3 rotation = m_orientation;
    if (m_path) {
        m_path->evaluate(time, position, rotation);
        // The path has overwritten both position and rotation. If it does not turn its traveller,
        // the rotation from the node's own curves is put back, while the position stays the
        // path's.
        if (!m_path->orientsAlongPath())
            rotation = m_orientation;
    }
    // The local position is turned by the frame, then shifted. With an identity frame, origin
    // (100, 0, 0) and position (0, 0, 5) the point lands at (100, 0, 5).
    if (Sob* point = getSob())
        point->setPositionAndOrientation(origin + frame * position, frame * rotation);
}

// Followers

void MotionFollower::setSobType(SobType type, std::string definition) {
    m_sobType = type;
    m_sobTypeName = std::move(definition);
}

void MotionFollower::setFlag(std::uint32_t mask, bool on) {
    // Only the bits of the mask change: flags 5 with mask 4 switched off leave 1.
    m_flags = on ? m_flags | mask : m_flags & ~mask;
}

void MotionFollower::createSob(NISView* view) {
    Sob* sob = createNisSob(m_sobType, m_sobTypeName);
    m_sob = sob ? sob->getSobID() : SobID{};
    // Flags changed during an earlier run are dropped, so each new sob starts from the initial
    // ones.
    m_flags = m_initialFlags;
    if (const Ship* ship = sob ? sob->asShip() : nullptr; ship && view) {
        view->setEngineGlowManual(*ship, false);
        view->setEngineGlowLevel(*ship, 1.0f);
    }
}

void MotionFollower::releaseSob() {
    if (Sob* sob = getSob())
        destroyNisSob(*sob);
    m_sob = {};
}

void MotionFollower::place(float time, const vector3& origin, const matrix3& frame, NISView* view) {
    update(time);
    Sob* sob = getSob();
    if (!sob)
        return;
    // Read before the move below replaces it, since the ship's velocity needs the distance
    // covered.
    const vector3 old = sob->getPosition();
    vector3 position;
    matrix3 rotation;
    // A living leader's sob replaces origin and frame altogether, as that sob already stands in
    // world space. If the leader has no living sob, the follower is placed by the cinematic's
    // frame.
    if (const Sob* lead = m_leader ? m_leader->getSob() : nullptr) {
        position = lead->getPosition() + lead->getOrientation() * m_translation;
        rotation = lead->getOrientation() * m_orientation;
    } else {
        position = origin + frame * m_translation;
        rotation = frame * m_orientation;
    }
    // Time 0 is a jump to the starting place; every other time is an ordinary move from the last
    // one.
    if (time != 0.0f)
        sob->setPositionAndOrientation(position, rotation);
    else
        sob->teleport(position, rotation);
    if (const Ship* ship = sob->asShip()) {
        m_velocity = (position - old) * Universe::instance().getTimeStep();
        if (view)
            view->setEngineGlowVelocity(*ship, m_velocity);
    }
}

// A slot of 0 is free. Finished effects are cleared first, so that their slots can be used again,
// and with a null view all slots are cleared. The effect is not recorded if no slot is free after
// that.
void MotionFollower::addEffect(std::uint32_t effect, const NISView* view) {
    for (std::uint32_t& slot : m_effects) {
        if (slot != 0 && (!view || view->isEffectDone(slot)))
            slot = 0;
    }
    for (std::uint32_t& slot : m_effects) {
        if (slot == 0)
            return void(slot = effect);
    }
}

// The IDs stay in their slots, so destroyEffects() can still reach the stopped effects.
void MotionFollower::stopEffects(NISView* view) {
    for (const std::uint32_t slot : m_effects) {
        if (slot != 0 && view)
            view->stopEffect(slot);
    }
}

void MotionFollower::destroyEffects(NISView* view) {
    for (std::uint32_t& slot : m_effects) {
        if (slot != 0 && view)
            view->destroyEffect(slot);
        slot = 0;
    }
}

// Counts finished effects too, until addEffect() or destroyEffects() clears their slots.
std::size_t MotionFollower::effectCount() const {
    return static_cast<std::size_t>(std::count_if(m_effects.begin(), m_effects.end(), [](auto e) { return e != 0; }));
}

bool MotionFollower::isSobTypeValid() const {
    switch (m_sobType) {
    case SobType::Ship:
    case SobType::Volume:
    case SobType::Asteroid:
    case SobType::Salvage:
    case SobType::DustCloud:
    case SobType::Pebble:
    case SobType::Cloud: return hasStatic(m_sobType, m_sobTypeName);
    default: return false;
    }
}

// A type without a case here, or a definition that cannot be made, ends as a point named
// badNISFollower, so the cinematic still has something to move. A Volume is itself just a point
// that carries the definition as its name.
Sob* createNisSob(SobType type, std::string_view definition) {
    Sob* sob = nullptr;
    switch (type) {
    case SobType::Ship: sob = createShip(definition); break;
    case SobType::Volume: sob = addPoint(definition); break;
    case SobType::Asteroid:
    case SobType::Salvage: sob = createResource(type, definition); break;
    case SobType::Pebble:
        if (hasStatic(type, definition)) {
            sob = Pebble::spawn(definition, {});
            if (sob)
                sob->setQuietDeath(true);
        }
        break;
    default: break;
    }
    if (!sob)
        sob = addPoint(kBadFollowerName);
    if (!sob)
        dbFatalf("Could not create a Point Sob for the NIS\n");
    return sob;
}

void destroyNisSob(Sob& sob) {
    sob.kill(sob.asShip() ? KillReason::PlayerKilled : KillReason::Retired, 0);
}
