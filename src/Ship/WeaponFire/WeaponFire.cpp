/*
 * Creates bullets, beams and bursts from weapon definitions and runs what they share from firing
 * to death. Both spawn functions build the shot through create() and then call start(), which must
 * come before any update or hit, because it sets the definition that those read and takes the
 * lifetime from launch(). From then on update() counts the lifetime down, while collide(), or
 * probe(), test() and collideProbed() in its place, looks for hits. Accuracy, dodging and aim
 * errors draw from one random stream, so the order of the draws affects what later ones give.
 */
#include "Ship/WeaponFire/WeaponFire.h"

#include "Debug/Debug.h"
#include "Math/Intersect.h"
#include "Memory/Prefetch.h"
#include "Ship/Ship.h"
#include "Ship/Weapon/Weapon.h"
#include "Ship/Weapon/WeaponStatic.h"
#include "Ship/Weapon/WeaponStaticInfo.h"
#include "Ship/WeaponFire/Bullet.h"
#include "Ship/WeaponFire/InstantHit.h"
#include "Ship/WeaponFire/SphereBurst.h"
#include "Ship/WeaponFire/WeaponFireEvent.h"
#include "Ship/WeaponFire/WeaponFireStatic.h"
#include "Ship/WeaponFire/WeaponResults.h"
#include "Sim/GameRandomStreams.h"
#include "Sim/Save/SaveTable.h"
#include "Sim/SobFactory.h"
#include "Sim/Universe.h"
#include "Sim/ViewEvents.h"
#include "Sob/Animation/JointRayTest.h"
#include "Sob/Animation/MeshAnimatorList.h"
#include "Sob/Physics/ZeroMassBody.h"
#include "Sob/Static/SobWithMeshStatic.h"

#include <algorithm>

namespace {

constexpr float kShotRadius = 5.0f;
constexpr float kLeastAimError = 0.01f;

// As shares of its top speed: below the first a ship cannot dodge an inaccurate shot, and above their sum it always
// does.
constexpr float kSittingSpeed = 0.05f;
constexpr float kDodgingSpeedRange = 0.25f;

WeaponFire* create(const WeaponStatic& definition, Sob* owner, const WeaponTargetInfo& target, const vector3& position,
                   const matrix3& orientation) {
    const WeaponFireStatic* type = definition.findWeaponFire();
    if (!type)
        return nullptr;
    switch (definition.weaponFireType) {
    case WeaponFireType::Bullet: return SobFactory::createBullet(*type, owner, target, position, orientation);
    case WeaponFireType::InstantHit: return SobFactory::createInstantHit(*type, owner, target, position, orientation);
    case WeaponFireType::SphereBurst: return SobFactory::createSphereBurst(*type, owner, position, orientation);
    default: dbFatalf("Unknown WeaponFireType in wfSpawnWeaponFire");
    }
}

}  // namespace

WeaponFire* wfSpawnWeaponFire(const Weapon& weapon, const vector3& position, const matrix3& orientation,
                              const WeaponTargetInfo& target) {
    const WeaponStatic& definition = weapon.getStatic();
    Sob& owner = weapon.getOwner();
    WeaponFire* shot = create(definition, &owner, target, position, orientation);
    if (!shot)
        return nullptr;
    const Sob* aimedAt = target.getSob();
    // Without a target the shot is accurate and nothing is drawn. Otherwise an accuracy of 0.7
    // makes it accurate for draws up to 0.7, and start() stores the verdict for the shot's whole
    // life.
    const bool accurate = !aimedAt || gameRandom().m_randyWeapon.randFloat() <= weapon.getAccuracy(*aimedAt);
    shot->start(definition, &weapon, owner.getOwnerIndex(), accurate, orientation.forward());

    raiseGameEvent(GameEvent_ShotFired{nullptr, &owner, &shot->getWeaponFireStatic(), position, orientation.forward(),
                                       weapon.getSlot().fireEvent});
    // Only beams are watched for; the lookup needs the shooter, the target and the weapon's name
    // all together.
    if (definition.weaponFireType == WeaponFireType::InstantHit)
        if (auto* watch =
                Universe::instance().findWeaponFireEvent(owner.getSobID(), target.getSobID(), definition.name))
            watch->trigger();
    return shot;
}

// The shot has neither owner nor weapon: getShooter() gives null, so shouldIgnore() spares nobody
// as the shooter, the damage multiplier stays at 1 and the shot is accurate. Only the player index
// ties it to a side. The direction is normalized for the orientation, but launch() gets it as it
// was passed.
WeaponFire* spawnWeaponFireFromDefinition(const WeaponStatic& definition, const vector3& position,
                                          const vector3& direction, int playerIndex) {
    WeaponFire* shot = create(definition, nullptr, {}, position, orientationFromHeading(direction.normalized()));
    if (shot)
        shot->start(definition, nullptr, playerIndex, true, direction);
    return shot;
}

// m_definition is left out, since a pointer means nothing in a later run; m_weaponName is saved
// for it and postLoad() looks the definition up again.
const SaveTable WeaponFire::s_fields{
    "WeaponFire",
    SobZeroMassBody::s_fields,
    {saveField<&WeaponFire::m_weaponName>("m_weaponName", Deterministic),
     saveField<&WeaponFire::m_type, WeaponFireType::SphereBurst>("m_type", Deterministic),
     saveField<&WeaponFire::m_playerIndex>("m_playerIndex", Deterministic),
     saveField<&WeaponFire::m_pOwner>("m_pOwner", Deterministic),
     saveField<&WeaponFire::m_weaponOwnerID>("m_weaponOwnerID", Deterministic),
     saveField<&WeaponFire::m_accurate>("m_accurate", Deterministic),
     saveField<&WeaponFire::m_expireTime>("m_expireTime", Deterministic),
     saveField<&WeaponFire::m_globalDamageMultiplier>("m_globalDamageMultiplier", Deterministic)}};

WeaponFire::WeaponFire(WeaponFireType type, const WeaponFireStatic& definition, const Sob* owner)
    : SobZeroMassBody(definition, false), m_type(type), m_pOwner(SobID::of(owner)) {
    for (int player = 0; player < Universe::instance().getPlayerCount(); ++player)
        getVisibility().markVisibleTo(player);
}

WeaponFire::WeaponFire(WeaponFireType type) : SobZeroMassBody(SobType::WeaponFire, true), m_type(type) {}

WeaponFire::~WeaponFire() {
    raiseGameEvent(GameEvent_ShotEffectEnded{nullptr, this});
}

void WeaponFire::postLoad() {
    SobZeroMassBody::postLoad();
    m_definition = WeaponStatic::findOrLoad(m_weaponName);
    // Checked here because getDefinition(), describe() and onHit() read the pointer without a null
    // test.
    saveCheck(m_definition != nullptr, "m_weaponName");
}

void WeaponFire::start(const WeaponStatic& definition, const Weapon* weapon, int playerIndex, bool accurate,
                       const vector3& direction) {
    m_definition = &definition;
    m_weaponName = definition.name;
    m_playerIndex = playerIndex;
    m_accurate = accurate;
    if (weapon) {
        m_weaponOwnerID = weapon->getWeaponIndex();
        m_globalDamageMultiplier = weapon->getDamageMultiplier();
    }
    // launch() comes last because it may read what is set above, as SphereBurst does when it takes
    // its radius and lifetime from getDefinition().
    m_expireTime = launch(direction);
    if (m_type != WeaponFireType::InstantHit)
        raiseGameEvent(GameEvent_ShotLaunched{nullptr, this});
}

bool WeaponFire::update(float dt) {
    if (isDead())
        return false;
    // The time is tested before this step is taken off it. With a life of 0.25 and steps of 0.1
    // the shot goes on for three updates, leaving 0.15, 0.05 and -0.05, and is killed in the
    // fourth. advance() is not called on a shot whose time is up.
    if (m_expireTime <= 0.0f || !advance()) {
        kill(KillReason::Unspecified);
        return false;
    }
    m_expireTime -= dt;
    return SobZeroMassBody::update(dt);
}

// A burst keeps this bounding radius too, however far its blast reaches, because its findHits()
// queries with a sphere of its own.
void WeaponFire::onTransformChanged() {
    setBoundingSphere(getPosition(), kShotRadius);
}

void WeaponFire::collide() {
    if (!isDead())
        findHits();
}

void WeaponFire::fetchCollideEarly(CollideFetch stage) const {
    if (stage == CollideFetch::Shot) {
        __builtin_prefetch(this);
        fetchFlagsEarly();
        __builtin_prefetch(&m_body);
    } else if (m_body) {
        // The pointer lies in the shot itself, so this stage pays off only after the Shot stage
        // has had time to bring it in.
        prefetchObject(m_body.get());
    }
}

void WeaponFire::fetchUpdateEarly(UpdateFetch stage) const {
    // getFollowed() is virtual and has to read the shot, whose lines the Shot stage is only now
    // asking for, so that stage does without it.
    const SobID* followed = stage == UpdateFetch::Shot ? nullptr : getFollowed();
    switch (stage) {
    case UpdateFetch::Shot: fetchCollideEarly(CollideFetch::Shot); break;
    case UpdateFetch::Body:
        fetchCollideEarly(CollideFetch::Body);
        __builtin_prefetch(followed);
        break;
    case UpdateFetch::FollowedRecord:
        if (followed)
            followed->fetchEarly();
        break;
    case UpdateFetch::Followed:
        // get() goes through the handle's record, which the stage before has asked for. It is
        // called afresh in each stage and may give null when the followed object is gone.
        if (const Sob* sob = followed ? followed->get() : nullptr)
            sob->prefetchTargetState();
        break;
    case UpdateFetch::FollowedPlace:
        if (const Sob* sob = followed ? followed->get() : nullptr)
            sob->fetchPositionEarly();
        break;
    }
}

WeaponFire::Lookout WeaponFire::probe(std::vector<Probe>& out, ProbeRoom& room) {
    return Lookout::AtTurn;
}

// The result is the room's own list, so the next query through the same room overwrites it. Finish
// with it, or copy it, before asking again.
const std::vector<Sob*>& WeaponFire::ProbeRoom::querySegment(const lineSegment& segment, std::uint32_t categories) {
    m_found.clear();
    Universe::instance().getCollisionSpace().querySegment(segment, categories, m_found, m_query);
    return m_found;
}

void WeaponFire::collideProbed(std::span<const Probe> probes, std::span<const std::optional<Hit>> found) {
    if (!isDead())
        strikeProbed(probes, found);
}

const WeaponFireStatic& WeaponFire::getWeaponFireStatic() const {
    return static_cast<const WeaponFireStatic&>(getSobStatic());
}

std::string_view WeaponFire::getDeathType() const {
    return getWeaponFireStatic().deathType;
}

Ship* WeaponFire::getOwnerShip() const {
    return Weapon::shipOf(getShooter());
}

Weapon* WeaponFire::getFiringWeapon() const {
    return Weapon::find(getShooter(), m_weaponOwnerID);
}

// Comparing with a shooter or ship that is null matches nothing, so a shot that has outlived its
// shooter can still hit everything but dust clouds. A kind that widens this test should call it
// first, as SphereBurst does.
bool WeaponFire::shouldIgnore(const Sob& sob) const {
    return &sob == getShooter() || &sob == getOwnerShip() || sob.getSobType() == SobType::DustCloud;
}

Shot WeaponFire::describe() {
    return {*this,       *m_definition, &getWeaponFireStatic(), getOwnerShip(), m_playerIndex, getDamageScale(),
            m_expireTime};
}

// When this returns false the target is unchanged and no scar event is raised, so the caller must
// not count it as hit.
bool WeaponFire::onHit(Sob& target, const vector3& point, const vector3& normal) {
    if (!m_accurate && !hitsDespiteInaccuracy(target))
        return false;
    const float damage = applyWeaponResults(describe(), m_definition->hitResults, &target, point, normal);
    raiseGameEvent(GameEvent_BattleScar{nullptr, &getWeaponFireStatic(), this, &target, point, normal, damage});
    return true;
}

// A weapon with an accuracy damage for the target's family hits regardless; failing that, an
// inaccurate shot misses whatever is not a ship. A ship at 20% of its top speed is hit when the
// draw exceeds 0.6, as 0.05 + 0.25 * 0.6 = 0.2, which is about 40% of the time. Above 30% it is
// not hit at all.
bool WeaponFire::hitsDespiteInaccuracy(const Sob& target) const {
    if (m_definition->getAccuracyDamage(target.getSobStatic().AttackFamily))
        return true;
    const Ship* ship = target.asShip();
    if (!ship)
        return false;
    const float topSpeed = ship->getMeshStatic().mainEngineMaxSpeed;
    // A ship that has no top speed counts as standing still and is hit, which also avoids a
    // division by zero.
    const float speed = topSpeed > 0.0f ? ship->getVelocity().length() / topSpeed : 0.0f;
    // Below the first limit the test ends without a draw, so the ship's speed also decides whether
    // the random stream moves on.
    return speed < kSittingSpeed || speed < kSittingSpeed + kDodgingSpeedRange * gameRandom().m_randyWeapon.randFloat();
}

// There is no target here, so of the listed results only the spawning of a further shot can take
// effect.
void WeaponFire::applyMissResults(const vector3& point, const vector3& normal) {
    applyWeaponResults(describe(), m_definition->missResults, nullptr, point, normal);
}

// An object with a mesh is tested through its current animation. Anything else is met as its
// bounding sphere, and the normal is then straight up whichever side the line comes from.
std::optional<WeaponFire::Hit> WeaponFire::intersect(Sob& sob, const lineSegment& line) {
    if (const SobWithMesh* solid = sob.asSobWithMesh()) {
        JointHitRecord record;
        if (!solid->getMeshAnimation().rayTest(sob.getOrientation(), sob.getPosition(), line, record))
            return std::nullopt;
        return Hit{&sob, record.nearest.point, record.nearest.normal, record.nearest.fraction};
    }

    const vector4 sphere(sob.getGeometricCentre(), sob.getBoundingRadius());
    // A start inside the sphere gives fraction 0, the nearest that a hit can be.
    if (distanceSq(line.start, sphere.xyz()) < square(sphere.w)) {
        if (sob.getSobType() == SobType::DefenseField)
            return std::nullopt;
        return Hit{&sob, line.start, vector3::unitY(), 0.0f};
    }
    const SurfaceCrossings crossings = segmentIntersectsSphere(line, sphere);
    if (!crossings)
        return std::nullopt;
    const vector3& point = crossings.points[0];
    return Hit{&sob, point, vector3::unitY(), distance(point, line.start) / line.delta.length()};
}

void WeaponFire::readyForTest(const Probe& probe) {
    if (probe.sob->asSobWithMesh())
        probe.sob->getOrientation();  // a body's frame is worked out and kept at its first reading after a turn
}

// Each axis draws a size and then a sign, so one call takes six draws from the stream. No axis is
// ever left without an error, because the size starts at the least error instead of at zero.
vector3 WeaponFire::drawAimError() {
    RandomStream& random = gameRandom().m_randyWeapon;
    vector3 error;
    for (int axis = 0; axis < 3; ++axis) {
        const float size = kLeastAimError + kLeastAimError * random.randFloat();
        error[axis] = random.next() & 1 ? size : -size;
    }
    return error;
}

// One static list serves every caller: a second call empties what the first one still holds, and
// probe(), which may run on any thread, must use its ProbeRoom instead.
std::vector<Sob*>& WeaponFire::scratchList() {
    static std::vector<Sob*> list;
    list.clear();
    return list;
}
