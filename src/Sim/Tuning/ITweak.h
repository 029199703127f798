#pragma once

#include "Math/Vector.h"
#include "Rules/Modifiers/MultiplierType.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

/// The global tuning values, read once at start-up from data:scripts/tuning.lua and never changed afterwards.
///
/// Each group is a table of that file, where the values are explained. Distances are in world units and times in
/// seconds. A name that ends in Sqr holds the square of the file's value, and one that ends in Timing counts simulation
/// steps and is at least 1.
class ITweak {
public:
    static bool startup();
    static bool shutdown();
    /// Null while the application is not running.
    static const ITweak* i();

    /// A missing value takes its default and leaves a trace; a missing file is fatal.
    void load(std::string_view path);
    /// Differs between peers whose values differ. The avoidance values do not count.
    std::uint32_t checksum() const { return m_checksum; }

    struct Resource {
        int similarDistance;
        float earlyDockingMinCapacity;
        float earlyDockingFactor;
        float earlyDockingMinDistance;
        float maxDistanceToNewRU;
        float flyingToResourceGoalToleranceSqr;
        float flyingUpFromResourceGoalToleranceSqr;
        float pointAboveResourceDistance;
        float startGettingInPositionDistanceFromResource;
        float inverseStartFadeResources;
        float initialExtraResourcesDistance;
        float speechWaitTime;
        float speechIdleWaitTime;
    } resource{};

    struct DustCloud {
        float damageToChargeFactor;
        float jumpRadiusMultiplier;
        float dissipationRate;  ///< charge lost each second: maxCharge / dissipationTime
        float maxCharge;
        float chargedPercentage;
        float progressLightningChargeDifference;
        float timeBetweenLightningMin;
        float timeBetweenLightningMax;
        float timeBetweenChargedLightningMin;
        float timeBetweenChargedLightningMax;
        vector4 chargedColour;
        vector4 chargedEmissiveColour;
        vector4 sensorsOutlineColour;
        float chargedEmissiveFalloffTime;
        float maxSpinSpeed;
        float wobbleFrequency;
        float wobbleAmplitude;
        float radiusScale;
    } dustCloud{};

    struct Nebula {
        float radiusScale;
    } nebula{};

    struct Formation {
        float velocityMultiplier;
        float turnVelocityMultiplier;
        float recalcPathTime;
        float pathFollowRadiusSqr;
        float slotReassignmentDelay;  ///< always 5; not in the file
    } formation{};

    struct ShipController {
        float goalInfluence;
        float zRotationAccelerationMultiplier;
        float flightManeuverRotationBoost;
        float accelerationPow;
        float glancingBounceFactor;
    } shipController{};

    struct Ship {
        float battleTimeOutTime;
        float sensorsHiddenTimeOutTime;
        float radiationTimeOutTime;
        float chargedDustCloudTimeOutTime;
        float salvageSpawnPercentage;
        std::string subSystemMouseEnterSound;
        std::string subSystemMouseClickSound;
    } ship{};

    struct Docking {
        float flyBehindQueueDistance;
        vector3 queueSpacingDirection;  ///< unit length
        vector3 queueHeightDirection;   ///< unit length
        float dockQueueSelectionQueueMultiplier;
        float dockQueueSelectionOccupiedMultiplier;
        float approachDistanceMultiplier;
        float minDockingTime;
        int dockingDistanceBandSize;
        int reChooseDockShipTiming;  ///< timeForReChoosingDockShip, in steps
        float timeForLatchInterpolation;
        float latchInterpolationStep;  ///< the progress that one step adds
    } docking{};

    struct Launching {
        std::string familyDontAvoidOnLaunch;
    } launching{};

    struct Parade {
        float paradeDefaultGrowthSpacing;
        float rallyPointMinDistance;
    } parade{};

    struct ResearchData {
        float researchShipExponent;
    } researchData{};

    struct BuildData {
        float retireRefundRatio;
        float buildCancelRefundRatio;
        float buildMaxCircleSize;
    } buildData{};

    struct OrderData {
        float maxDistanceFromGoal;
    } orderData{};

    struct WeaponFire {
        float friendlyFireRatio;
    } weaponFire{};

    struct HyperSpace {
        float costPerMetre;
        float minSpeedForHyperspace;
    } hyperSpace{};

    struct SensorPing {
        float cost;
    } sensorPing{};

    struct Capture {
        float zeroHealthMultiplier;
        float lowShipsPerShipMultiplier;
        float highShipsPerShipMultiplier;
        int highShips;
        float minModifier;
        float maxModifier;
        float immobilisedCaptureProgress;
        float disableTime;
        float startLatchCommandDistance;
    } capture{};

    struct RepairInfo {
        float timeToWaitAfterLastDamageBeforeUnlatching;
        float slowDownFactor;
    } repairInfo{};

    struct UnitCapsInfo {
        int minUnitCaps;
    } unitCapsInfo{};

    struct AutoFormationInfo {
        float paddingX;
        float paddingY;
        float paddingZ;
    } autoFormationInfo{};

    struct EngineTrailInfo {
        static constexpr int StageCount = 4;

        std::array<float, StageCount> baseToTrailTime;
        std::array<vector3, StageCount> baseToTrailFactors;
        int trailTextureWidth;
        float nearFadeDistance;
        float farFadeDistance;
        float farFadeValue;
        float totalFadeStartDistance;  ///< never beyond the end distance
        float totalFadeEndDistance;
        float orphanFadeTime;
        bool useRefTexture;
        bool useHueShift;
        float trailSaturationLimit;
        float burnSaturationLimit;
        float trailColourLuminanceMin;
        float blackLimit;
        float blackTrailHue;
        float blackTrailSat;
        float blackTrailLum;
        vector4 refTextureColour;
    } engineTrailInfo{};

    struct CombatInfo {
        float numberOfSecondsForDamageAssesment;
        float heavyDamageFraction;
        float damagedFraction;
        float damagedFractionSubsystem;
        float criticallyDamagedFraction;
        float battleTrackerReductionFraction;
        float priorityDistanceBandSize;
        float distanceBandSize;
        int attackerBandSize;
        float maxWeaponOffsetTime;
        int numberOfBlockedShotsBeforeMove;
        float shieldDamageTimeout;
    } combatInfo{};

    struct LatchInfo {
        float flyingAboveLatchPointDistanceSqr;
        float flyingToLatchPointToleranceSqr;
        float initialOffsetFromLatchPoint;
        float tooFarFromPointSqr;
    } latchInfo{};

    struct StrikeGroupInfo {
        float minSpeedFraction;
        float maxSpeedFraction;
        float maxSpeedWhenCloserThanSqr;
        float minSpeedWhenFurtherThanSqr;
        float strikeGroupSpacing;
        float cosMirrorAngle;
    } strikeGroupInfo{};

    struct Avoidance {
        float extraAvoidanceDistance;
        float extraShipAvoidanceDistance;
        float formationPathfindRadiusMultiplier;
        float formationPathfindRadiusAddition;
        float capsuleLookAheadTime;
        float shipPathfindLookAheadTime;
        int avoidingForALongTimeTurns;
        std::string familyAvoidanceBoxPriority;
    } avoidance{};

    struct TimingInfo {
        int modifierTiming;
        int combatScanForRetaliationTargetsTiming;
        float inactiveIdleTime;
        int idleScanningForRetaliationTargetsTiming;
        int guardScanningForRetaliationTargetsTiming;
        int moveScanningForRetaliationTargetsTiming;
    } timingInfo{};

    struct MineLayingInfo {
        float maxFieldRadius;
        float distanceMultiplierForSphere;
        float mineSpacing;
    } mineLayingInfo{};

    struct CollisionInfo {
        float kamikazeDamageMultiplier;
        float normalCollisionDamageMultiplier;
    } collisionInfo{};

    struct FXInfo {
        vector3 windStrength;
        float fadePointDistance;
        float maxPointDistance;
        float beamFadePercentage;
    } fxInfo{};

    /// The most that a stat may be multiplied by, indexed by toIndex(MultiplierType).
    std::array<float, MultiplierTypeCount> multiplierCap{};

    struct AutoLODInfo {
        float desiredFPS;
        float minScaleFactor;
        float maxScaleFactor;
        float scaleDelta;
        float increaseDelta;
        float decreaseDelta;
        float renderTimeDelta;
    } autoLODInfo{};

private:
    std::uint32_t m_checksum = 0;
};
