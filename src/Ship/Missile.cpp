/*
 * Launches guided missiles and mines and takes each through its states until it is removed.
 * launchMissile creates one, sets its velocity and calls launch; after that, update runs down the
 * coasting and life timers and, while it is alive, does the step for its state. A missile coasts,
 * homes and may search again or fly straight, while a mine waits at its post and attacks what
 * comes near. It ends by a contact given to onHit, by bursting or splitting near its target, or
 * when m_expireTime runs out. The random draws here share one stream, so their number and order
 * matter.
 */
#include "Ship/Missile.h"

#include "Command/Attack/TargetRanking.h"
#include "Debug/Debug.h"
#include "Rules/Players/Player.h"
#include "Ship/MissileStatic.h"
#include "Ship/Motion/MissileController.h"
#include "Ship/Ship.h"
#include "Ship/Weapon/Weapon.h"
#include "Ship/Weapon/WeaponStatic.h"
#include "Ship/WeaponFire/WeaponFireStatic.h"
#include "Ship/WeaponFire/WeaponResults.h"
#include "Sim/GameEvents.h"
#include "Sim/GameRandomStreams.h"
#include "Sim/Save/SaveTable.h"
#include "Sim/SobFactory.h"
#include "Sim/Universe.h"
#include "Sim/ViewEvents.h"
#include "Sob/Animation/MADState.h"
#include "Sob/Physics/RigidBody.h"

#include <algorithm>

namespace {

constexpr float kInheritedVelocityShare = 0.8f;
constexpr float kLaunchGoalDistance = 10000.0f;
constexpr float kStraightGoalDistance = 1000000.0f;
/// Of the way back to where it passed its target, a proximity fuse goes off this far along.
constexpr float kProximityBurstShare = 0.7f;
/// Candidates whose squared distances are closer than this are chosen between by chance.
constexpr float kDistanceBandSq = 640000.0f;

// Seconds.
constexpr float kAimlessLife = 0.5f;
constexpr float kSplitLife = 0.2f;
constexpr float kBoardingTime = 3.0f;
constexpr float kDieTimeInFlight = 0.1f;

// Steps between searches for a target.
constexpr std::uint32_t kMissileSearchPeriod = 32;
constexpr std::uint32_t kMineSearchPeriod = 16;

constexpr std::string_view kBoardingAnimation = "Boarding";

// Draws evenly named bounds, from -size to size, and each call moves the missile stream on by a
// draw.
float drawUpTo(float size) {
    return gameRandom().m_randyMissile.getFloat(-size, size);
}

void playAnimation(Sob* sob, std::string_view name) {
    if (sob)
        raiseGameEvent(GameEvent_ModelAnimationStarted{nullptr, sob->getSobID(), name});
}

void showEngineTrails(Sob& sob, bool shown) {
    raiseGameEvent(GameEvent_EngineTrails{nullptr, &sob, shown});
}

// Axis 1 is right and 2 is up; any other number means forward.
vector3 launchAxis(const matrix3& orientation, std::int32_t axis) {
    return axis == 1 ? orientation.right() : axis == 2 ? orientation.up() : orientation.forward();
}

}  // namespace

MissileTypes findMissileTypes(std::string_view name, bool required) {
    const MissileStatic* type = MissileStatic::find(name);
    if (!type && required)
        dbFatalf("Could not load the definition of %s", SobStatic::makeKey(SobType::Missile, name).c_str());
    // The look is found under the missile type's own name, and stays null when the type does not
    // load.
    return {.type = type, .look = type ? WeaponFireStatic::find(name) : nullptr};
}

Missile* launchMissile(const MissileLaunch& launch) {
    Missile* missile = SobFactory::createMissileEx(launch.type, launch.look, launch.position, launch.orientation,
                                                   launch.launcher, &launch.weapon, launch.target, launch.player);
    if (!missile)
        return nullptr;
    // With a weapon speed of 500 and a mount moving at 100 in the same direction, the missile
    // starts at 580.
    missile->setVelocity(launchAxis(launch.orientation, launch.weapon.weaponFireAxis) * launch.weapon.weaponFireSpeed +
                         launch.mountVelocity * kInheritedVelocityShare);
    missile->setLocalFlags(SobLocalFlag::NotSelectable, true);
    const Ship* ship = missile->getOwnerShip();
    // The owner's damage multiplier is read once, here, and kept, so later changes to the ship do
    // not alter a shot in flight. Position and orientation must be set by now, because launch
    // derives the first goal from them.
    missile->launch(launch.referencePoint, ship ? ship->getMultiplier(MultiplierType::WeaponDamage) : 1.0f);
    playAnimation(launch.launcher, launch.fireEvent);
    if (!launch.split)
        raiseGameEvent(GameEvent_MissileLaunched{nullptr, missile, missile->getLook()});
    return missile;
}

// The pointers to the weapon and the look are not saved. postLoad finds them again, from
// m_weaponName and from the sob's own name.
const SaveTable Missile::s_fields{"Missile",
                                  SobWithMesh::s_fields,
                                  {saveField<&Missile::m_weaponName>("m_weaponName", Deterministic),
                                   saveField<&Missile::m_Controller>("m_Controller", Deterministic),
                                   saveField<&Missile::m_pOwner>("m_pOwner", Deterministic),
                                   saveField<&Missile::m_State, State::Hit>("m_State", Deterministic),
                                   saveField<&Missile::m_LaunchTime>("m_LaunchTime", Deterministic),
                                   saveField<&Missile::m_mine>("m_mine", Deterministic),
                                   saveField<&Missile::m_expireTime>("m_expireTime", Deterministic),
                                   saveField<&Missile::m_playerIndex>("m_playerIndex", Deterministic),
                                   saveField<&Missile::m_damageMultiplier>("m_damageMultiplier", Deterministic),
                                   saveField<&Missile::m_primary>("m_primary", Deterministic),
                                   saveField<&Missile::m_LaunchPosition>("m_LaunchPosition", Deterministic)}};

// Whether it is a mine is settled here, once, by the target having no sob. A missile that loses
// its target later does not become a mine.
Missile::Missile(const MissileStatic& type, const WeaponFireStatic* look, Sob* launcher, const WeaponStatic* weapon,
                 const WeaponTargetInfo& target, Player* player)
    : SobWithMesh(type, true, player), m_mine(!target.getSob()), m_expireTime(getMissileStatic().lifeTime),
      m_primary(target), m_pOwner(SobID::of(launcher)), m_playerIndex(getOwnerIndex()),
      m_weaponStatic(weapon ? weapon : WeaponStatic::getOrLoad(getMissileStatic().weaponName)),
      m_hitEffectStatic(look) {
    m_weaponName = m_weaponStatic->name;
    // Needs m_mine, which picks the kind of controller.
    createController();
    // A missile is marked visible to every player, a mine only to the player who owns it.
    for (int viewer = 0; viewer < Universe::instance().getPlayerCount(); ++viewer)
        if (!m_mine || viewer == m_playerIndex)
            getVisibility().markVisibleTo(viewer);
}

Missile::Missile() : SobWithMesh(SobType::Missile, true) {}

Missile::~Missile() = default;

void Missile::postLoad() {
    SobWithMesh::postLoad();
    // Only dropOff gives up the controller of a missile that stays in the world, and it sets
    // State::Hit as it does so. In other states a missing controller would be dereferenced by the
    // flight code.
    saveCheck(m_Controller || m_State == State::Hit, "missile's controller");
    m_weaponStatic = WeaponStatic::findOrLoad(m_weaponName);
    saveCheck(m_weaponStatic != nullptr, "m_weaponName");
    // Not checked like the weapon, since a missile may have no look.
    m_hitEffectStatic = WeaponFireStatic::find(getSobName());
}

void Missile::createController() {
    const MissileStatic& type = getMissileStatic();
    if (m_mine) {
        m_Controller = std::make_unique<MineController>();
    } else {
        if (type.spiralsPerSecondMin > type.spiralsPerSecondMax)
            dbWarningf("Missile %s has a higher minimum spirals per second than it's maximum! this needs to be turned "
                       "around!",
                       type.name.c_str());
        // Puts the two rates in order even after the warning, so 3 and 1 are used as 1 and 3.
        const auto [slowest, fastest] = std::minmax(type.spiralsPerSecondMin, type.spiralsPerSecondMax);
        m_Controller = std::make_unique<MissileController>(MissileController::Flight{
            type.targetAngle, slowest, fastest, type.slowdownFactor, type.missileAccelerationAngle});
    }

    // It brakes as hard as it accelerates.
    const auto setLimits = [this](auto setter, float maxSpeed, float time) {
        // A top speed of 300 reached in 2 seconds gives a rate of 150. The time is at least one
        // step, so a time of 0 does not divide by zero but means full speed within a single step.
        const float rate = maxSpeed / std::max(time, Universe::instance().getTimeStep());
        (*m_Controller.*setter)(rate, rate, maxSpeed);
    };
    setLimits(&ShipController::setThrusterLimits, type.thrusterMaxSpeed, type.thrusterAccelTime);
    setLimits(&ShipController::setMainEngineLimits, type.mainEngineMaxSpeed, type.mainEngineAccelTime);
    setLimits(&ShipController::setRotationLimits, type.rotationMaxSpeed, type.rotationAccelTime);
    m_Controller->setThrusterUsage(type.thrusterUsage);
    m_Controller->setDescendPitch(type.descendPitch);
    m_Controller->setMaxBankingAmount(type.maxBankingAmount);
    m_Controller->setArrivalDistance(type.goalReachEpsilon);
    m_Controller->setMaxSpeed(type.mainEngineMaxSpeed);
    // Attached last, once the limits and settings are in place.
    getRigidBody()->attachController(*m_Controller);
}

const MissileStatic& Missile::getMissileStatic() const {
    return static_cast<const MissileStatic&>(getSobStatic());
}

Ship* Missile::getOwnerShip() const {
    return Weapon::shipOf(m_pOwner.get());
}

Shot Missile::describe() {
    return {*this, *m_weaponStatic, m_hitEffectStatic, getOwnerShip(), m_playerIndex, m_damageMultiplier, m_expireTime};
}

void Missile::setAnimationState(MadStateID state) {
    if (MADState* animation = getMadState())
        animation->setState(state);
}

// Life

void Missile::launch(const vector3& post, float damageMultiplier) {
    // Only a mine flies to this point; for a missile it is just kept.
    m_LaunchPosition = post;
    m_damageMultiplier = damageMultiplier;
    m_primary.chooseSpot(getPosition(), 1.0f);
    // A mine's first goal is where it already is, and it heads for its post after the coast. A
    // missile aims far ahead, which is the course it keeps if its target is gone by the time it
    // homes.
    flyTo(m_mine ? getPosition() : getPosition() + getHeading() * kLaunchGoalDistance);
    m_State = State::Launched;
}

bool Missile::update(float dt) {
    // Runs down in every state, but matters only while coasting. The step that leaves Launched
    // sets it after this line, so the first subtraction from the full time comes an update later.
    m_LaunchTime -= dt;
    // A dead missile takes no more decisions, but still goes through the base update and its death
    // countdown.
    if (!isDead())
        m_mine ? updateMine() : updateMissile();
    SobWithMesh::update(dt);

    // True means the clock that applies has time left. When it has not, a dead missile is removed
    // by returning false. A live one drops off its host or is killed, and stays in the world for
    // now.
    if (updateDeathCountdown(dt))
        return true;
    if (isDead())
        return false;
    // A boarder is not killed on its first timeout: dropOff unlatches it and gives it a new life
    // time, so the next timeout gets to kill.
    isLatched() ? dropOff() : kill(KillReason::Unspecified);
    return true;
}

// There are two clocks: a live missile uses up m_expireTime, and a dead one the countdown of the
// base class.
bool Missile::updateDeathCountdown(float dt) {
    if (isDead())
        return SobWithMesh::updateDeathCountdown(dt);
    m_expireTime -= dt;
    return m_expireTime > 0.0f;
}

float Missile::getDieTime() const {
    // One killed with life left, as by a burst or a split, goes after a tenth of a second. One
    // that ran out of time takes the usual dying time.
    return m_expireTime > 0.0f ? kDieTimeInFlight : SobWithMesh::getDieTime();
}

void Missile::removeFromWorld() {
    m_Controller.reset();
    SobWithMesh::removeFromWorld();
}

// Flight

void Missile::updateMissile() {
    // With the engine off it keeps its launch velocity. A launch time of 1 second at steps of 0.1
    // makes a coast of about ten updates.
    if (m_State == State::Launched) {
        m_LaunchTime = getMissileStatic().launchTime;
        m_Controller->setEnabled(false);
        showEngineTrails(*this, false);
        m_State = State::Coasting;
    } else if (m_State == State::Coasting && m_LaunchTime <= 0.0f) {
        startHoming();
    } else if (m_State == State::Attacking) {
        // FlyingStraight and Hit have no step here; in those states the missile only uses up
        // m_expireTime.
        keepHoming();
    }
}

void Missile::startHoming() {
    setAnimationState(MadStateID::Open);
    m_Controller->setEnabled(true);
    showEngineTrails(*this, true);
    attack();
    // The warning goes to the target's owner, and only for a ship that has one. It comes once per
    // missile, because Coasting is not entered again.
    if (Ship* ship = m_primary.getSobID().getShip(); ship && ship->getOwner())
        raiseGameEvent(GameEvent_SpecialSpeech{ship->getOwner(), ship, GameEvent_SpecialSpeech::MissileIncoming});
}

void Missile::keepHoming() {
    if (const Sob* target = getAwakeTarget()) {
        // Only the target is cleared here. The next update finds none and takes the search branch.
        if (target->isInHyperspace())
            m_primary = {};
        else if (!detonateIfPast(*target))
            splitIfClose(*target);
    } else if (getMissileStatic().detectionDistance <= 0.0f ||
               (isTurnInPeriod(kMissileSearchPeriod) && !searchForTarget())) {
        // Reached at once when the type has no detection distance. Otherwise the missile holds its
        // course until its search turn, and comes here only if that search finds nothing.
        flyStraight();
    }
}

void Missile::updateMine() {
    // Unlike a missile, a mine keeps its controller enabled while it coasts.
    if (m_State == State::Launched) {
        m_LaunchTime = getMissileStatic().launchTime;
        m_State = State::Coasting;
    } else if (m_State == State::Coasting && m_LaunchTime <= 0.0f) {
        flyTo(m_LaunchPosition);
        // Makes it halt at the post; attack() turns this off again when it goes after a target.
        m_Controller->setStopAtGoal(true);
        m_State = State::Waiting;
        setAnimationState(MadStateID::Open);
    } else if (m_State == State::Waiting && isTurnInPeriod(kMineSearchPeriod) && searchForTarget()) {
        // By now searchForTarget has already set the goal and moved the state to Attacking.
        setAnimationState(MadStateID::Closed);
    } else if (m_State == State::Attacking) {
        // A mine drops a target that falls asleep or gets beyond the detection distance.
        const Sob* target = getAwakeTarget();
        if (target && distance(target->getPosition(), getPosition()) <= getMissileStatic().detectionDistance)
            return splitIfClose(*target);
        m_primary = {};
        // Starting over from Launched sends it through the launch delay and then back to its post,
        // where it opens and waits again.
        m_State = State::Launched;
    }
}

void Missile::flyTo(const vector3& point) {
    m_Controller->setGoal(DynamicPoint(point));
}

void Missile::flyStraight() {
    // The goal is counted from the world's origin, not from the missile. At a million units that
    // hardly turns the course: a missile 10000 to the side is off by about 0.01 radians.
    flyTo(getHeading() * kStraightGoalDistance);
    m_State = State::FlyingStraight;
    // Replaces whatever life was left, so update kills it half a second later.
    m_expireTime = kAimlessLife;
}

// A target that was lost during the coast leaves the missile on its first course.
void Missile::attack() {
    if (const Sob* target = m_primary.getSob()) {
        DynamicPoint goal;
        goal.setSob(target);
        // Homes on the spot that was chosen on the target, in the target's own coordinates, so the
        // goal moves and turns with it.
        goal.setOffset(m_primary.getLocalPoint());
        m_Controller->setGoal(goal);
    }
    m_Controller->setStopAtGoal(false);
    m_State = State::Attacking;
}

// Targets

Sob* Missile::getAwakeTarget() const {
    // A sleeping target counts as none, so callers search for another or give up.
    Sob* target = m_primary.getSob();
    return target && !target->isSleeping() ? target : nullptr;
}

bool Missile::isTurnInPeriod(std::uint32_t period) const {
    // The serial spreads the searches of many missiles over different steps. With a period of 32,
    // serial 5 searches on frames 27, 59, 91 and so on.
    return (Universe::instance().getFrameCount() + getSobID().getSerial()) % period == 0;
}

bool Missile::searchForTarget() {
    const MissileStatic& type = getMissileStatic();
    Selection candidates(Selection::Untracked);
    // Takes in enemy ships that are awake, and subsystems, within the type's detection distance.
    Universe::instance().collectSobsInRadius(candidates, Relation::Enemy, SobList::AwakeShips | SobList::SubSystems,
                                             getPosition(), type.detectionDistance, m_playerIndex, true);
    if (m_mine)
        candidates.keepIf([&](const Sob* sob) {
            const SobWithMeshStatic& prey = sob->asSobWithMesh()->getMeshStatic();
            // A mine leaves alone what is too fast for it or what its weapon cannot hit. With a
            // multiplier of 0.5 and a mine speed of 400, only targets with a top speed under 200
            // remain.
            return prey.mainEngineMaxSpeed < type.trackingSpeedMultiplier * type.mainEngineMaxSpeed &&
                   m_weaponStatic->getAccuracy(prey.AttackFamily) > 0.0f;
        });
    // Leaves target and state untouched, so the caller decides what a failed search means.
    if (candidates.empty())
        return false;
    m_primary = WeaponTargetInfo(chooseTarget(candidates));
    // The spot depends on the new target, and attack() reads it for the goal, so these steps must
    // stay in this order.
    m_primary.chooseSpot(getPosition(), 1.0f);
    attack();
    return true;
}

Sob* Missile::chooseTarget(const Selection& candidates) const {
    // An owner that is still there and can attack picks by its own ranking. The distance rule
    // below serves when there is no such ship.
    if (const Ship* owner = getOwnerShip(); owner && owner->getCommandStaticInfo(CommandType::Attack))
        return findBestTarget(*owner, candidates);
    return candidates.findBest([this](const Sob* a, const Sob* b) {
        // Positive when a lies further away than b. At distances 1000 and 1300 the squares differ
        // by 690000 and distance decides. At 1000 and 1200 they differ by 440000, so a draw gives
        // true one time in three. The stream is used only for such near ties.
        const float further = distanceSq(a->getPosition(), getPosition()) - distanceSq(b->getPosition(), getPosition());
        return std::abs(further) >= kDistanceBandSq ? further > 0.0f : gameRandom().m_randyMissile.next() % 3 == 2;
    });
}

// Going off

bool Missile::detonateIfPast(const Sob& target) {
    // Goes off only if the weapon has results for a miss, the target is within the proximity
    // distance, and the missile is already moving away from it. A dot product of exactly zero does
    // not count as moving away.
    const vector3 toTarget = target.getPosition() - getPosition();
    if (m_weaponStatic->missResults.empty() || toTarget.length() > getMissileStatic().proximityDetonationDist ||
        dot(getVelocity(), toTarget) >= 0.0f)
        return false;
    const vector3 course = getVelocity().normalized();
    // The dot product is negative here, so the point lies behind the missile on its course. If the
    // closest point was 10 units back, the burst is 7 units back.
    const vector3 point = getPosition() + course * (dot(course, toTarget) * kProximityBurstShare);
    // No object was struck, so the results get a null target and act at the point.
    applyWeaponResults(describe(), m_weaponStatic->missResults, nullptr, point, getHeading());
    showEngineTrails(*this, false);
    kill(KillReason::Unspecified);
    return true;
}

void Missile::splitIfClose(const Sob& target) {
    const MissileStatic& type = getMissileStatic();
    // A type without submunitions never splits, however close it gets.
    if (type.numberSubMunitions <= 0 || distance(target.getPosition(), getPosition()) > type.clusterDistance)
        return;
    flyStraight();
    // Must follow flyStraight, which sets a longer life of its own. Since the value is above zero,
    // getDieTime gives the short time for a missile killed in flight.
    m_expireTime = kSplitLife;
    kill(KillReason::Unspecified);
    playAnimation(this, "ClusterMissile");

    // The pieces are of the type that the cluster's type names, whichever weapon launched the cluster. Each piece draws
    // its angles even where that type does not load, so that the stream stays where it would be.
    const MissileTypes pieces = findMissileTypes(type.subMunitionName, false);
    // If the launching ship is gone, the cluster itself stands in as the launcher of its pieces.
    Ship* ship = getOwnerShip();
    for (int piece = 0; piece < type.numberSubMunitions; ++piece) {
        // Pitch is drawn before yaw for every piece; swapping the two would give each the other's
        // number from the stream.
        const float pitch = drawUpTo(type.clusterAngle);
        const float yaw = drawUpTo(type.clusterAngle);
        if (pieces.type)
            launchMissile({.launcher = ship ? static_cast<Sob*>(ship) : this,
                           .player = getOwner(),
                           .fireEvent = {},
                           .type = *pieces.type,
                           .look = pieces.look,
                           .position = getPosition(),
                           .orientation = getOrientation() * matrix3::rotationX(pitch) * matrix3::rotationY(yaw),
                           .mountVelocity = getVelocity(),
                           .weapon = *m_weaponStatic,
                           .target = m_primary,
                           .referencePoint = getPosition(),
                           .split = true});
    }
}

bool Missile::onHit(Sob& target, const vector3& point, const vector3& normal) {
    const Ship* ownShip = getOwnerShip();
    // Ignores further contacts after the first, the launcher itself, and anything that belongs to
    // the launching ship. Without the test of ownShip, a missile whose ship is gone would take any
    // target that has no ship for its own.
    if (m_State == State::Hit || &target == m_pOwner.get() || (ownShip && Weapon::shipOf(&target) == ownShip))
        return false;
    // Set before the results are applied, so a second contact is refused from here on.
    m_State = State::Hit;
    const std::vector<WeaponResult>& results = m_weaponStatic->hitResults;
    const float damage = applyWeaponResults(describe(), results, &target, point, normal);
    // A single latching result is enough to keep the missile alive on its target.
    const bool spent = std::ranges::count(results, WeaponResultType::LatchWithTarget, &WeaponResult::resultType) == 0;

    showEngineTrails(*this, false);
    if (spent) {
        setHidden(true);
    } else {
        playAnimation(this, kBoardingAnimation);
        // It stays aboard for 3 seconds, whatever life it had left. Then update finds it still
        // latched and calls dropOff.
        m_expireTime = kBoardingTime;
    }
    // Hits by mines are reported to the owner of the struck ship; other missiles raise no such
    // event.
    if (const Ship* ship = target.asShip(); ship && m_mine) {
        Selection mine;
        mine.add(this);
        raiseGameEvent(GameEvent_Combat{ship->getOwner(), ship->getSquadron(), mine, GameEvent_Combat::HitByMine});
    }
    if (m_hitEffectStatic)
        raiseGameEvent(GameEvent_BattleScar{nullptr, m_hitEffectStatic, this, &target, point, normal, damage});
    return spent;
}

void Missile::dropOff() {
    if (SobWithMesh* host = getLatchedObject() ? getLatchedObject()->asSobWithMesh() : nullptr) {
        // A host with a mesh releases the missile itself and has its own animation state set. For
        // any other case the missile unlatches from its side.
        host->unlatch(*this);
        if (MADState* animation = host->getMadState())
            animation->setState(MadStateID::Launched);
    } else {
        unlatch();
    }
    raiseGameEvent(GameEvent_ModelAnimationStopped{nullptr, getSobID(), kBoardingAnimation});
    // Gives 3 more seconds of tumbling. It is no longer latched when they end, so update then
    // kills it.
    m_expireTime = kBoardingTime;
    m_State = State::Hit;
    // From here it drifts without steering. State::Hit has no flight step that would use the
    // controller, and postLoad accepts a missing one in this state.
    m_Controller.reset();

    const MissileStatic& type = getMissileStatic();
    // Pushes it off backwards, against its heading.
    setVelocity(-getHeading() * type.tumbleSpeed);
    const vector3 most{type.tumbleDynamicX + type.tumbleStaticX, type.tumbleDynamicY + type.tumbleStaticY,
                       type.tumbleDynamicZ + type.tumbleStaticZ};
    // The draw is added to the spin it already has. Dynamic 2 and static 1 on an axis change that
    // axis by something from -3 to 3.
    vector3 spin = getAngularVelocity();
    for (int axis = 0; axis < 3; ++axis)
        spin[axis] += drawUpTo(most[axis]);
    setAngularVelocity(spin);
}
