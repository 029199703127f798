/*
 * Simulates a dust cloud that gathers charge, passes it to less charged neighbours as lightning,
 * hides the ships inside it and hurts them while it is charged. Charge comes in through
 * addCharge(); update() then drains it, lets lightning jump and clamps it, in that order. A jump
 * marks its target as hit, so that the target's own update may carry the lightning further. Draws
 * that decide play use m_randySob and those for show use m_randyRender, which keeps effects from
 * shifting the stream of play.
 */
#include "Sob/Environment/DustCloud.h"

#include "Ship/Ship.h"
#include "Ship/ShipStatic.h"
#include "Sim/GameRandomStreams.h"
#include "Sim/Save/SaveTable.h"
#include "Sim/SobFactory.h"
#include "Sim/Tuning/ITweak.h"
#include "Sim/Universe.h"
#include "Sim/ViewEvents.h"
#include "Sob/Collision/Span.h"
#include "Sob/Environment/DustCloudGroupManager.h"
#include "Sob/Environment/EnvironmentStatics.h"

#include <algorithm>
#include <utility>

namespace {

const ITweak::DustCloud& tuning() {
    return ITweak::i()->dustCloud;
}

/// Above 0, as the tuning holds both factors to their ranges.
float chargedThreshold() {
    return tuning().chargedPercentage * tuning().maxCharge;
}

}  // namespace

// Deterministic marks what feeds back into play, such as the charge, the countdown and the hit
// flag. The rest is for show, m_chargedInLastFrame included: it does no more than let flicker()
// run.
const SaveTable DustCloud::s_fields{
    "DustCloud",
    Sob::s_fields,
    {saveField<&DustCloud::m_currentCharge>("m_currentCharge", Deterministic),
     saveField<&DustCloud::m_radius>("m_radius", Deterministic),
     saveField<&DustCloud::m_hitByLightning>("m_hitByLightning", Deterministic),
     saveField<&DustCloud::m_lastTimeLightning>("m_lastTimeLightning", Deterministic),
     saveField<&DustCloud::m_dustCloudGroup>("m_dustCloudGroup", Deterministic | NotNull),
     saveField<&DustCloud::m_position>("m_position", Deterministic), saveField<&DustCloud::m_colour>("m_colour"),
     saveField<&DustCloud::m_lightningPoint>("m_lightningPoint"),
     saveField<&DustCloud::m_lastChargedLightning>("m_lastChargedLightning"),
     saveField<&DustCloud::m_emissiveFactor>("m_emissiveFactor"), saveField<&DustCloud::m_spin>("m_billboardRender"),
     saveField<&DustCloud::m_chargedInLastFrame>("m_chargedInLastFrame")}};

DustCloud* DustCloud::spawn(std::string_view groupName, std::string_view type, const vector3& position,
                            const vector3& velocity, const vector4& colour, float degrees, float radius) {
    auto cloud = std::make_unique<DustCloud>(groupName, type);
    cloud->m_spin = CloudSpin::random(degrees);
    cloud->m_colour = colour;
    // Set directly, as setPosition() below works out the bounds from position and radius together.
    cloud->m_radius = radius;
    cloud->setPosition(position);
    raiseGameEvent(GameEvent_SobPlaced{*cloud, position, matrix3{}});
    return SobFactory::add(std::move(cloud));
}

DustCloud::DustCloud(std::string_view groupName, std::string_view type)
    : Sob(SobType::DustCloud, type, true),
      m_dustCloudGroup(&DustCloudGroupManager::instance().getOrCreateGroup(groupName)) {
    m_dustCloudGroup->addDustCloud(*this);
    for (int player = 0; player < Universe::instance().getPlayerCount(); ++player)
        getVisibility().markVisibleTo(player);
}

DustCloud::DustCloud() : Sob(SobType::DustCloud, true) {}

void DustCloud::postLoad() {
    Sob::postLoad();
    // A game saved before the spin was kept has none.
    if (!m_spin.wasLoaded())
        m_spin = CloudSpin::random();
    // Rebuilds the bounds and the spatial entries from the loaded position and radius.
    onTransformChanged();
}

const DustCloudStatic& DustCloud::getDustCloudStatic() const {
    return static_cast<const DustCloudStatic&>(getSobStatic());
}

void DustCloud::setPosition(const vector3& position) {
    m_position = position;
    onTransformChanged();
}

void DustCloud::setRadius(float radius) {
    m_radius = radius;
    onTransformChanged();
}

void DustCloud::onTransformChanged() {
    // Only the bounds use the scaled radius; lightning's reach and the effect points start from
    // m_radius itself. The box is sized from the bounding sphere, so the sphere must be set first.
    setBoundingSphere(m_position, m_radius * tuning().radiusScale);
    setWorldBox(AABB::fromSphere(m_position, getBoundingRadius()));
    updateSpatialEntries();
}

bool DustCloud::update(float dt) {
    if (isChargeable()) {
        m_currentCharge -= tuning().dissipationRate;  // each step, whatever its length
        updateLightning(dt);
        clampCharge();
    }
    // The exchange stands first so that the flag is cleared even while the cloud is charged; the
    // other way round, || would skip it.
    if (std::exchange(m_chargedInLastFrame, false) || isCharged())
        flicker(dt);
    return Sob::update(dt);
}

// Charge

bool DustCloud::isChargeable() const {
    return getDustCloudStatic().chargeable;
}

bool DustCloud::isCharged() const {
    return isChargeable() && m_currentCharge > chargedThreshold();
}

void DustCloud::addCharge(float amount) {
    if (!isChargeable())
        return;
    m_chargedInLastFrame = true;
    // Left unclamped, because updateLightning() looks for a charge above the maximum. With a
    // maximum of 10, a charge of 9.8 plus 1, less a dissipation of 0.1, is 10.7 and can jump; if
    // the countdown is still running, clampCharge() cuts it to 10 and the excess is lost.
    m_currentCharge += amount;
}

void DustCloud::setCharge(float charge, bool hitByLightning) {
    if (!isChargeable())
        return;
    m_currentCharge = charge;
    // Only ever raises the flag, so a cloud that passes charge on keeps a hit it has not yet
    // answered.
    m_hitByLightning |= hitByLightning;
    clampCharge();
}

void DustCloud::clampCharge() {
    m_currentCharge = clampRef(m_currentCharge, 0.0f, tuning().maxCharge);
}

// A hit is answered at once, whatever the countdown says. Without one, lightning starts only when
// the countdown has run out and the charge is above the maximum.
void DustCloud::updateLightning(float dt) {
    const auto restartCountdown = [this] {
        m_lastTimeLightning =
            gameRandom().m_randySob.getFloat(tuning().timeBetweenLightningMin, tuning().timeBetweenLightningMax);
    };
    m_lastTimeLightning = std::max(0.0f, m_lastTimeLightning - dt);
    if (std::exchange(m_hitByLightning, false)) {
        propagate(tuning().progressLightningChargeDifference, false);
        restartCountdown();
    } else if (m_lastTimeLightning <= 0.0f) {
        // Drawn before propagate(), which puts the countdown back to zero: a cloud above the
        // maximum again in the next step tries again without waiting.
        restartCountdown();
        if (m_currentCharge > tuning().maxCharge)
            propagate(0.0f, true);
    }
}

// The glow lights up even when no target is found. `fromNewPoint` is false for a cloud that was
// hit, so its bolt leaves from the point where the last one struck.
void DustCloud::propagate(float leastDifference, bool fromNewPoint) {
    m_lastTimeLightning = 0.0f;
    m_emissiveFactor = 1.0f;
    DustCloud* other = findLightningTarget(leastDifference);
    if (!other)
        return;
    // Both clouds end at the mean: 10 and 4 become 7 and 7.
    const float shared = (m_currentCharge + other->m_currentCharge) * 0.5f;
    other->setCharge(shared, true);
    setCharge(shared, false);

    if (fromNewPoint)
        m_lightningPoint = randomPoint();
    other->m_lightningPoint = other->randomPoint();
    raiseGameEvent(GameEvent_StretchedEffect{nullptr, getDustCloudStatic().lightningEffectName, m_lightningPoint,
                                             other->m_lightningPoint});
}

// Picks the steepest fall in charge over distance, or null if no cloud qualifies. A difference of
// 4 at distance 1 scores 4 and beats a difference of 6 at distance 3, which scores 2. Equal scores
// keep the earlier cloud in the query's order.
DustCloud* DustCloud::findLightningTarget(float leastDifference) const {
    const float reach = m_radius * tuning().jumpRadiusMultiplier;
    std::vector<Sob*> nearby;
    Universe::instance().getCollisionSpace().querySphere({m_position, reach}, CollisionCategory::DustCloud, nearby);

    DustCloud* best = nullptr;
    float bestScore = 0.0f;
    for (Sob* sob : nearby) {
        auto* other = static_cast<DustCloud*>(sob);
        const float difference = m_currentCharge - other->m_currentCharge;
        const float gap = distance(m_position, other->m_position);
        // The query only compares bounds, so the distance between centres is tested here.
        if (other == this || !other->isChargeable() || difference <= leastDifference || gap > reach)
            continue;
        if (const float score = gap > 0.0f ? difference / gap : kFloatMax; score > bestScore) {
            best = other;
            bestScore = score;
        }
    }
    return best;
}

// Ships

void DustCloud::onSobInside(Sob& sob) {
    Ship* ship = sob.asShip();
    if (!ship)
        return;
    if (isCharged()) {
        // shock() marks the ship, so a second charged cloud does not hurt it while the mark lasts.
        if (!ship->isInChargedDustCloud())
            shock(*ship);
    } else if (!ship->isHiddenFromSensors()) {
        if (ship->getOwner() == Universe::instance().getLocalPlayer())
            raiseGameEvent(GameEvent_CloudEvent{ship->getOwner(), ship, GameEvent_CloudEvent::InDustCloud});
        else
            tellLocalAttacker(*ship, GameEvent_CloudEvent::TargetInDustCloud);
    }
    // Has to follow the test above, which raises the event only for a ship that is not yet hidden.
    ship->hideFromSensors();
    if (ship->getSquadron())
        m_dustCloudGroup->addSquadron(*ship->getSquadron());
}

void DustCloud::shock(Ship& ship) const {
    ship.startChargedDustCloud();
    // The rate is per second: a step of 0.1 at a rate of 20, with both multipliers at 1, does 2
    // damage.
    ship.applyDamage(Universe::instance().getTimeStep() * ship.getShipStatic().dustCloudDamageRate *
                     ship.getMultiplier(MultiplierType::DustCloudSensitivity) * getDustCloudStatic().damageMultiplier);
    raiseGameEvent(GameEvent_CloudEvent{ship.getOwner(), &ship, GameEvent_CloudEvent::HurtByChargedDustCloud});
}

// Presentation

void DustCloud::flicker(float dt) {
    // Runs down only in steps where update() calls this, so the wait stands still while the cloud
    // is idle.
    m_lastChargedLightning -= dt;
    if (m_lastChargedLightning > 0.0f)
        return;
    m_lastChargedLightning = gameRandom().m_randyRender.getFloat(tuning().timeBetweenChargedLightningMin,
                                                                 tuning().timeBetweenChargedLightningMax);
    const vector3 from = randomPoint();
    raiseGameEvent(
        GameEvent_StretchedEffect{nullptr, getDustCloudStatic().chargedLightningEffectName, from, randomPoint()});
}

vector3 DustCloud::randomPoint() const {
    vector3 direction;
    for (int axis = 0; axis < 3; ++axis)
        direction[axis] = gameRandom().m_randyRender.getFloat(-1.0f, 1.0f);
    // Lies at half the radius from the centre, whatever the length of the random direction.
    return m_position + direction.withLength(m_radius * 0.5f);
}

float DustCloud::getChargeFraction() const {
    // Reaches 1 at the threshold, not at full charge: with a maximum of 10 and a factor of 0.5, a
    // charge of 2.5 gives 0.5, and 5 or more gives 1.
    return isChargeable() ? std::min(1.0f, m_currentCharge / chargedThreshold()) : 0.0f;
}

vector4 DustCloud::getColour() const {
    return {vector3::lerp(m_colour.xyz(), tuning().chargedColour.xyz(), getChargeFraction()), m_colour.w};
}

vector4 DustCloud::getEmissiveColour() const {
    return tuning().chargedEmissiveColour * m_emissiveFactor;
}

void DustCloud::fadeGlow(float dt) {
    const float falloff = tuning().chargedEmissiveFalloffTime;
    // With a falloff of 2 seconds, a step of 0.5 takes off 0.25. A falloff of zero puts the glow
    // out at once instead of dividing by it.
    m_emissiveFactor = falloff > 0.0f ? std::max(0.0f, m_emissiveFactor - dt / falloff) : 0.0f;
}
