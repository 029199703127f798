#include "Sim/Tuning/ITweak.h"

#include "Debug/Debug.h"
#include "Math/Scalar.h"
#include "Orvask/CRC.h"
#include "Rules/Modifiers/MultiplierContainer.h"
#include "Scriptory/FieldReader.h"

#include <bit>
#include <memory>

namespace {

constexpr const char* TuningFile = "data:scripts/tuning.lua";
constexpr std::size_t MaxNameLength = 255;
constexpr float StepsPerSecond = 10.0f;
constexpr float StepTime = 0.1f;

std::unique_ptr<ITweak> s_instance;

/// One table of the tuning file while it is being read. Every value that is stored also goes into the checksum.
class Table {
public:
    Table(Scriptory& lua, CRC& crc, const char* name, const char* nameInMessages = nullptr)
        : m_scope(lua.Enter(name)), m_fields(lua, nameInMessages ? nameInMessages : name), m_name(name), m_crc(crc) {}

    template <class T>
    T get(const char* key, T fallback) const {
        return m_fields.orDefault(key, fallback);
    }

    template <class T>
    void store(T& field, const std::type_identity_t<T>& value) {
        field = value;
        sum(value);
    }

    /// Stores what `convert` makes of the file's value.
    template <class T, class Convert = std::identity>
    void read(T& field, const char* key, std::type_identity_t<T> fallback, Convert convert = {}) {
        store(field, convert(get(key, fallback)));
    }

    void readClamped(float& field, const char* key, float lower, float upper) {
        store(field, m_fields.clamped(key, lower, upper));
    }

    void readFamily(std::string& field, const char* key) {
        read(field, key, "SmallRock");
        if (field.size() > MaxNameLength)
            dbFatalf("%s::%s string is too long in tuning.lua! Max size is 255", m_name, key);
    }

private:
    void sum(int value) {
        const auto bits = static_cast<std::uint32_t>(value);
        const std::uint8_t bytes[] = {std::uint8_t(bits), std::uint8_t(bits >> 8), std::uint8_t(bits >> 16),
                                      std::uint8_t(bits >> 24)};
        m_crc.AddValues(bytes, sizeof bytes);
    }
    void sum(float value) { sum(std::bit_cast<int>(value)); }
    void sum(const std::string& text) { m_crc.AddValues(text.c_str(), text.size() + 1); }
    void sum(const vector3& v) {
        for (const float component : {v.x, v.y, v.z})
            sum(component);
    }
    void sum(const vector4& v) {
        for (const float component : {v.x, v.y, v.z, v.w})
            sum(component);
    }

    Scriptory::TableScope m_scope;
    FieldReader m_fields;
    const char* m_name;
    CRC& m_crc;
};

const vector4 White(1, 1, 1, 1);

/// For the counts that their users divide by.
int atLeastOne(int count) {
    return std::max(count, 1);
}

/// The quotient; a divisor of 0 means "at once".
float rate(float amount, float divisor) {
    return divisor == 0.0f ? kFloatMax : amount / divisor;
}

vector3 direction(const vector3& v) {
    return v == vector3(0, 0, 0) ? vector3(0, 0, 1) : v.normalized();
}

void read(Table t, ITweak::Resource& g) {
    t.read(g.similarDistance, "similarDistance", 2000, atLeastOne);
    t.read(g.earlyDockingMinCapacity, "earlyDockingMinCapacity", 0.5f);
    t.read(g.earlyDockingFactor, "earlyDockingFactor", 0.2f);
    t.read(g.earlyDockingMinDistance, "earlyDockingMinDistance", 3000);
    t.read(g.maxDistanceToNewRU, "MaxDistancetoNewRU", 6000);
    t.read(g.flyingToResourceGoalToleranceSqr, "flyingToResourceGoalTolerance", 100, square);
    t.read(g.flyingUpFromResourceGoalToleranceSqr, "flyingUpFromResourceGoalTolerance", 50, square);
    t.read(g.pointAboveResourceDistance, "pointAboveResourceDistance", 200);
    t.read(g.startGettingInPositionDistanceFromResource, "startGettingInPositionDistanceFromResource", 500);
    t.store(g.inverseStartFadeResources, rate(1.0f, t.get("StartFadeResources", 100.0f)));
    t.read(g.initialExtraResourcesDistance, "initialExtraResourcesDistance", 800);
    t.read(g.speechWaitTime, "speechWaitTime", 20);
    t.read(g.speechIdleWaitTime, "speechIdleWaitTime", 45);
}

void read(Table t, ITweak::DustCloud& g) {
    t.read(g.damageToChargeFactor, "damageToChargeFactor", 1);
    t.read(g.jumpRadiusMultiplier, "jumpRadiusMultiplier", 1.5f);
    const float dissipationTime = t.get("dissipationTime", 5.0f);
    t.readClamped(g.maxCharge, "maxCharge", 1, 100000);
    t.store(g.dissipationRate, rate(g.maxCharge, dissipationTime));
    t.readClamped(g.chargedPercentage, "chargedPercentage", 0.1f, 1);
    t.read(g.progressLightningChargeDifference, "progressLightningChargeDifference", 100);
    t.read(g.chargedColour, "chargedColour", White);
    t.read(g.chargedEmissiveColour, "chargedEmissiveColour", White);
    t.read(g.sensorsOutlineColour, "sensorsOutlineColour", White);
    t.read(g.chargedEmissiveFalloffTime, "chargedEmissiveFalloffTime", 1);
    t.read(g.maxSpinSpeed, "maxSpinSpeed", 0.1f);
    t.read(g.wobbleFrequency, "wobbleFrequency", 3);
    t.read(g.wobbleAmplitude, "wobbleAmplitude", 20);
    t.read(g.timeBetweenLightningMin, "timeBetweenLightningMin", 2);
    t.read(g.timeBetweenLightningMax, "timeBetweenLightningMax", 2);
    t.read(g.timeBetweenChargedLightningMin, "timeBetweenChargedLightningMin", 2);
    t.read(g.timeBetweenChargedLightningMax, "timeBetweenChargedLightningMax", 2);
    t.read(g.radiusScale, "radiusScale", 0.8f);
}

void read(Table t, ITweak::Nebula& g) {
    t.read(g.radiusScale, "radiusScale", 0.8f);
}

void read(Table t, ITweak::Formation& g) {
    t.read(g.velocityMultiplier, "VelocityMultiplier", 0.6f);
    t.read(g.turnVelocityMultiplier, "TurnVelocityMultiplier", 0.7f);
    t.read(g.recalcPathTime, "RecalcPathTime", 2);
    t.read(g.pathFollowRadiusSqr, "PathFollowRadius", 50, square);
    t.store(g.slotReassignmentDelay, 5);
}

void read(Table t, ITweak::Ship& g) {
    t.read(g.battleTimeOutTime, "battleTimeOutTime", 10);
    t.read(g.sensorsHiddenTimeOutTime, "sensorsHiddenTimeOutTime", 1);
    t.read(g.radiationTimeOutTime, "radiationTimeOutTime", 1);
    t.read(g.chargedDustCloudTimeOutTime, "chargedDustCloudTimeOutTime", 1);
    t.read(g.salvageSpawnPercentage, "salvageSpawnPercentage", 0.2f);
    t.read(g.subSystemMouseEnterSound, "subSystemMouseEnterSound", "SFX_ButtonEnter");
    t.read(g.subSystemMouseClickSound, "subSystemMouseClickSound", "SFX_ButtonClick");
}

void read(Table t, ITweak::ShipController& g) {
    t.read(g.goalInfluence, "GoalInfluence", 0.3f);
    t.read(g.zRotationAccelerationMultiplier, "zRotationAccelerationMultiplier", 2);
    t.read(g.flightManeuverRotationBoost, "flightManeuverRotationBoost", 2);
    t.read(g.accelerationPow, "accelerationPow", 1);
    t.read(g.glancingBounceFactor, "glancingBounceFactor", 0.6f);
}

void read(Table t, ITweak::Docking& g) {
    t.readClamped(g.flyBehindQueueDistance, "FlyBehindQueueDistance", 0, 10000);
    t.read(g.queueSpacingDirection, "QueueSpacingDirection", vector3(0, 0.707f, -0.707f), direction);
    t.read(g.queueHeightDirection, "QueueHeightDirection", vector3(-1, 0, 0), direction);
    t.readClamped(g.dockQueueSelectionQueueMultiplier, "dockQueueSelectionQueueMultiplier", 1, 10000);
    t.readClamped(g.dockQueueSelectionOccupiedMultiplier, "dockQueueSelectionOccupiedMultiplier", 1, 10000);
    t.readClamped(g.approachDistanceMultiplier, "approachDistanceMultiplier", 0, 100);
    t.readClamped(g.minDockingTime, "minDockingTime", 0.2f, 100);
    t.read(g.dockingDistanceBandSize, "dockingDistanceBandSize", 500, atLeastOne);
    t.store(g.reChooseDockShipTiming, atLeastOne(toInt(t.get("timeForReChoosingDockShip", 1.0f) * StepsPerSecond)));
    t.read(g.timeForLatchInterpolation, "timeForLatchInterpolation", 1);
    t.store(g.latchInterpolationStep, rate(StepTime, g.timeForLatchInterpolation));
}

void read(Table t, ITweak::Launching& g) {
    t.readFamily(g.familyDontAvoidOnLaunch, "familyDontAvoidOnLaunch");
}

void read(Table t, ITweak::Parade& g) {
    t.read(g.paradeDefaultGrowthSpacing, "ParadeDefaultGrowthSpacing", 1000);
    t.read(g.rallyPointMinDistance, "rallyPointMinDistance", 1500);
}

void read(Table t, ITweak::ResearchData& g) {
    t.readClamped(g.researchShipExponent, "ResearchShipExponent", 0, 10);
}

void read(Table t, ITweak::BuildData& g) {
    t.read(g.retireRefundRatio, "retireRefundRatio", 0);
    t.read(g.buildCancelRefundRatio, "buildCancelRefundRatio", 0);
    t.read(g.buildMaxCircleSize, "buildMaxCircleSize", 1);
}

void read(Table t, ITweak::Avoidance& g) {
    t.read(g.extraAvoidanceDistance, "extraAvoidanceDistance", 10);
    t.read(g.extraShipAvoidanceDistance, "extraShipAvoidanceDistance", 20);
    t.read(g.formationPathfindRadiusMultiplier, "formationPathfindRadiusMultiplier", 2);
    t.read(g.formationPathfindRadiusAddition, "formationPathfindRadiusAddition", 20);
    t.read(g.capsuleLookAheadTime, "capsuleLookAheadTime", 2);
    t.read(g.shipPathfindLookAheadTime, "shipPathfindLookAheadTime", 1.5f);
    t.read(g.avoidingForALongTimeTurns, "avoidingForALongTimeTurns", 10);
    t.readFamily(g.familyAvoidanceBoxPriority, "familyAvoidanceBoxPriority");
}

void read(Table t, ITweak::OrderData& g) {
    t.read(g.maxDistanceFromGoal, "maxDistanceFromGoal", 500);
}

void read(Table t, ITweak::WeaponFire& g) {
    t.read(g.friendlyFireRatio, "FriendlyFireRatio", 0);
}

void read(Table t, ITweak::HyperSpace& g) {
    t.read(g.costPerMetre, "costPerMetre", 0.1f);
    t.read(g.minSpeedForHyperspace, "minSpeedForHyperspace", 5);
}

void read(Table t, ITweak::SensorPing& g) {
    t.read(g.cost, "cost", 0.1f);
}

void read(Table t, ITweak::Capture& g) {
    t.read(g.zeroHealthMultiplier, "zeroHealthMultiplier", 0.25f);
    t.read(g.lowShipsPerShipMultiplier, "lowShipsPerShipMultiplier", 0.1f);
    t.read(g.highShipsPerShipMultiplier, "highShipsPerShipMultiplier", 0.05f);
    t.read(g.highShips, "highShips", 4);
    t.read(g.minModifier, "minModifier", 0.1f);
    t.read(g.maxModifier, "maxModifier", 2);
    t.read(g.immobilisedCaptureProgress, "immobilisedCaptureProgress", 0.5f);
    t.read(g.disableTime, "disableTime", 2);
    t.read(g.startLatchCommandDistance, "startLatchCommandDistance", 600);
}

void read(Table t, ITweak::RepairInfo& g) {
    t.read(g.timeToWaitAfterLastDamageBeforeUnlatching, "timeToWaitAfterLastDamageBeforeUnlatching", 1);
    t.read(g.slowDownFactor, "slowDownFactor", 0.7f);
}

void read(Table t, ITweak::UnitCapsInfo& g) {
    t.read(g.minUnitCaps, "minUnitCaps", 4);
}

void read(Table t, ITweak::AutoFormationInfo& g) {
    t.read(g.paddingX, "paddingX", 200);
    t.read(g.paddingY, "paddingY", 200);
    t.read(g.paddingZ, "paddingZ", 200);
}

void read(Table t, ITweak::EngineTrailInfo& g) {
    constexpr float DefaultTimes[] = {0, 0.33f, 0.66f, 1};
    for (int stage = 0; stage < g.StageCount; ++stage)
        t.read(g.baseToTrailTime[stage], strFormat("BaseToTrailTime%d", stage).c_str(), DefaultTimes[stage]);
    for (int stage = 0; stage < g.StageCount; ++stage)
        t.read(g.baseToTrailFactors[stage], strFormat("BaseToTrailFactors%d", stage).c_str(), vector3(0, 1, 1));
    t.read(g.trailTextureWidth, "TrailTextureWidth", 128);
    t.read(g.nearFadeDistance, "NearFadeDistance", 750);
    t.read(g.farFadeDistance, "FarFadeDistance", 2250);
    t.read(g.farFadeValue, "FarFadeValue", 0.3f);
    const float fadeStart = t.get("TotalFadeStartDistance", kFloatMax);
    const float fadeEnd = t.get("TotalFadeEndDistance", kFloatMax);
    t.store(g.totalFadeStartDistance, std::min(fadeStart, fadeEnd));
    t.store(g.totalFadeEndDistance, std::max(fadeStart, fadeEnd));
    t.read(g.trailSaturationLimit, "TrailSaturationLimit", 1);
    t.read(g.burnSaturationLimit, "BurnSaturationLimit", 1);
    t.read(g.orphanFadeTime, "OrphanFadeTime", 1);
    t.read(g.trailColourLuminanceMin, "TrailColourLuminanceMin", 0.1f);
    t.read(g.blackLimit, "BlackLimit", 0.1f);
    t.read(g.blackTrailHue, "BlackTrailHue", 0);
    t.read(g.blackTrailSat, "BlackTrailSat", 1);
    t.read(g.blackTrailLum, "BlackTrailLum", 0.5f);
    t.read(g.useRefTexture, "UseRefTexture", false);
    t.read(g.useHueShift, "UseHueShift", false);
    t.read(g.refTextureColour, "RefTextureColour", White);
}

void read(Table t, ITweak::CombatInfo& g) {
    t.read(g.numberOfSecondsForDamageAssesment, "numberOfSecondsForDamageAssesment", 3);
    t.read(g.heavyDamageFraction, "heavyDamageFraction", 0.3f);
    t.read(g.damagedFraction, "damagedFraction", 0.2f);
    t.read(g.damagedFractionSubsystem, "damagedFractionSubsystem", 0.4f);
    t.read(g.criticallyDamagedFraction, "criticallyDamagedFraction", 0.05f);
    t.read(g.battleTrackerReductionFraction, "battleTrackerReductionFraction", 0.99f);
    t.read(g.priorityDistanceBandSize, "priorityDistanceBandSize", 0.99f);
    t.read(g.distanceBandSize, "distanceBandSize", 0.99f);
    t.read(g.attackerBandSize, "attackerBandSize", 400, atLeastOne);
    t.read(g.maxWeaponOffsetTime, "maxWeaponOffsetTime", 0.6f);
    t.read(g.numberOfBlockedShotsBeforeMove, "numberOfBlockedShotsBeforeMove", 15);
    t.read(g.shieldDamageTimeout, "shieldDamageTimeout", 1);
}

void read(Table t, ITweak::LatchInfo& g) {
    t.read(g.flyingToLatchPointToleranceSqr, "flyingToLatchPointTolerance", 10, square);
    t.read(g.flyingAboveLatchPointDistanceSqr, "flyingAboveLatchPointDistance", 30, square);
    t.read(g.initialOffsetFromLatchPoint, "initialOffsetFromLatchPoint", 70);
    t.read(g.tooFarFromPointSqr, "tooFarFromPointSqr", 1000, square);
}

void read(Table t, ITweak::StrikeGroupInfo& g) {
    t.read(g.minSpeedFraction, "minSpeedFraction", 0.4f);
    t.read(g.maxSpeedFraction, "maxSpeedFraction", 0.9f);
    t.read(g.maxSpeedWhenCloserThanSqr, "maxSpeedWhenCloserThan", 200, square);
    t.read(g.minSpeedWhenFurtherThanSqr, "minSpeedWhenFurtherThan", 700, square);
    t.read(g.strikeGroupSpacing, "strikeGroupSpacing", 150);
    t.store(g.cosMirrorAngle, Math::cos(degToRad(t.get("mirrorAngle", 20.0f))));
}

void read(Table t, ITweak::TimingInfo& g) {
    t.read(g.modifierTiming, "modifierTiming", 10, atLeastOne);
    t.read(g.combatScanForRetaliationTargetsTiming, "combatScanForRetaliationTargetsTiming", 20, atLeastOne);
    t.read(g.idleScanningForRetaliationTargetsTiming, "idleScanningForRetaliationTargetsTiming", 30, atLeastOne);
    t.read(g.guardScanningForRetaliationTargetsTiming, "guardScanningForRetaliationTargetsTiming", 20, atLeastOne);
    t.read(g.moveScanningForRetaliationTargetsTiming, "moveScanningForRetaliationTargetsTiming", 30, atLeastOne);
    t.read(g.inactiveIdleTime, "inactiveIdleTime", 10);
}

void read(Table t, ITweak::MineLayingInfo& g) {
    t.read(g.maxFieldRadius, "maxFieldRadius", 5000);
    t.read(g.distanceMultiplierForSphere, "distanceMultiplierForSphere", 0.001f);
    t.read(g.mineSpacing, "mineSpacing", 100);
}

void read(Table t, ITweak::CollisionInfo& g) {
    t.read(g.kamikazeDamageMultiplier, "kamikazeDamageMultiplier", 1.5f);
    t.read(g.normalCollisionDamageMultiplier, "normalCollisionDamageMultiplier", 0.01f);
}

void read(Table t, ITweak::FXInfo& g) {
    t.read(g.windStrength, "windStrength", vector3(0, 0, 0));
    t.read(g.fadePointDistance, "fadePointDistance", 4000);
    t.read(g.maxPointDistance, "maxPointDistance", 8000);
    t.read(g.beamFadePercentage, "beamFadePercentage", 0.75f);
}

void read(Table t, const Scriptory& lua, std::array<float, MultiplierTypeCount>& caps) {
    caps.fill(t.get("default", 1.5f));
    for (const Scriptory::Entry& entry : lua.Entries())
        if (const MultiplierType type = MultiplierContainer::typeFromName(entry.key); type != MultiplierType::None)
            caps[toIndex(type)] = lua.GetOr(entry.key, 1.0f);
    for (float& cap : caps)
        t.store(cap, cap);
}

void read(Table t, ITweak::AutoLODInfo& g) {
    t.read(g.desiredFPS, "DesiredFPS", 15);
    t.read(g.minScaleFactor, "MinScaleFactor", 1);
    t.read(g.maxScaleFactor, "MaxScaleFactor", 50);
    t.read(g.scaleDelta, "ScaleDelta", 0.08f);
    t.read(g.increaseDelta, "IncreaseDelta", 0.01f);
    t.read(g.decreaseDelta, "DecreaseDelta", 0.005f);
    t.read(g.renderTimeDelta, "RenderTimeDelta", 0.33f);
}

}  // namespace

bool ITweak::startup() {
    auto tweak = std::make_unique<ITweak>();
    tweak->load(TuningFile);
    s_instance = std::move(tweak);
    return true;
}

bool ITweak::shutdown() {
    s_instance.reset();
    return true;
}

const ITweak* ITweak::i() {
    return s_instance.get();
}

void ITweak::load(std::string_view path) {
    Scriptory lua;
    if (!lua.LoadFile(path))
        dbFatalf("MOD -- Failed to load tuning file %s", std::string(path).c_str());

    CRC crc;
    CRC uncounted;
    read({lua, crc, "Resource", "ResourceCommand"}, resource);
    read({lua, crc, "DustCloud"}, dustCloud);
    read({lua, crc, "Nebula"}, nebula);
    read({lua, crc, "Formation"}, formation);
    read({lua, crc, "Ship"}, ship);
    read({lua, crc, "ShipController"}, shipController);
    read({lua, crc, "Docking"}, docking);
    read({lua, crc, "Launching"}, launching);
    read({lua, crc, "Parade"}, parade);
    read({lua, crc, "ResearchData"}, researchData);
    read({lua, crc, "BuildData"}, buildData);
    read({lua, uncounted, "Avoidance"}, avoidance);
    read({lua, crc, "OrderData"}, orderData);
    read({lua, crc, "WeaponFire"}, weaponFire);
    read({lua, crc, "HyperSpace"}, hyperSpace);
    read({lua, crc, "SensorPing"}, sensorPing);
    read({lua, crc, "Capture"}, capture);
    read({lua, crc, "RepairInfo"}, repairInfo);
    read({lua, crc, "UnitCapsInfo"}, unitCapsInfo);
    read({lua, crc, "AutoFormationInfo"}, autoFormationInfo);
    read({lua, crc, "EngineTrailInfo"}, engineTrailInfo);
    read({lua, crc, "CombatInfo"}, combatInfo);
    read({lua, crc, "LatchInfo"}, latchInfo);
    read({lua, crc, "StrikeGroupInfo"}, strikeGroupInfo);
    read({lua, crc, "TimingInfo"}, timingInfo);
    read({lua, crc, "MineLayingInfo"}, mineLayingInfo);
    read({lua, crc, "CollisionInfo"}, collisionInfo);
    read({lua, crc, "FXInfo"}, fxInfo);
    read({lua, crc, "MultiplierCap"}, lua, multiplierCap);
    read({lua, crc, "AutoLODInfo"}, autoLODInfo);
    m_checksum = crc.GetCRC();
}
