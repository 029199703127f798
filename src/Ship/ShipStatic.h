#pragma once

#include "Ship/AbilityType.h"
#include "Ship/Motion/FlightManeuverID.h"
#include "Ship/ShieldType.h"
#include "Sim/CommandType.h"
#include "Sob/Static/SobWithMeshStatic.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class BaseCommandStaticInfo;
class BuildQueueStatic;
class CaptureStatic;
class HardPointStatic;
class ModifierEffect;
class ParadeStaticData;
class RepairManagerStatic;
class SalvageManagerStatic;
class ShipHoldStatic;
class Texture;
class WeaponStaticInfo;
struct CloakStatic;
struct DefenseFieldShieldStatic;
struct DefenseFieldStatic;
struct HyperspaceInhibitorStatic;
struct SensorPingStatic;

/// What the two kinds of remains share. Vectors are in the ship's frame; each "random" is the most that chance adds.
struct DeathSpawn {
    std::string name;  ///< The type to spawn.
    std::int32_t number = 0;
    float percentage = 0.0f;  ///< Each piece's share of the salvage value.
    vector3 position{};
    float positionRandom = 0.0f;
    vector3 addedVelocity{};
    float addedVelocityRandom = 0.0f;
};

/// Salvage that a ship leaves when it dies. Angles are in radians.
struct SalvageOnDeath : DeathSpawn {
    vector3 rotation{};
    float rotationRandom = 0.0f;
    vector3 addedAngularVelocity{};
    float addedAngularVelocityRandom = 0.0f;
};

/// Dust that a ship carrying resources leaves when it dies. Angles are in radians.
struct DustCloudOnDeath : DeathSpawn {
    float rotation = 0.0f;
    float rotationRandom = 0.0f;
    vector4 colour{};
    float size = 0.0f;
    float sizeRandom = 0.0f;
};

/// The definition of a ship type, filled by its ".ship" script, whose variables the members are named after.
/// Times are in seconds.
class ShipStatic final : public SobWithMeshStatic {
public:
    explicit ShipStatic(std::string_view name);
    ~ShipStatic() override;

    /// SobStatic::findOrLoad() for ships.
    static ShipStatic* find(std::string_view name) { return static_cast<ShipStatic*>(findOrLoad(SobType::Ship, name)); }

    /// Takes away the abilities for which the model has no latch points.
    void finishLoad() override;
    void prepareReload() override;

    bool sameRaceForDocking(const ShipStatic& other) const {
        return raceCode == other.raceCode || ignoreRaceWhenDocking || other.ignoreRaceWhenDocking;
    }
    void setShipHoldStatic(std::shared_ptr<ShipHoldStatic> hold);

    /// Null when the type cannot carry that command out.
    const BaseCommandStaticInfo* getCommandStaticInfo(CommandType command) const {
        return commandStaticInfos[toIndex(command)].get();
    }
    /// The same by class: `getCommandInfo<GuardCommandStaticInfo>()`.
    template <class Info>
    const Info* getCommandInfo() const {
        return static_cast<const Info*>(getCommandStaticInfo(Info::Type));
    }

    std::uint32_t raceCode = 0;  ///< The first four letters of the name.
    std::int32_t SquadronSize = 1;
    /// The squadron's ships keep together as one unit; the overlay may mark it. Only the interface reads it.
    bool cohesiveSquad = false;
    bool militaryUnit = false;
    bool isTransferable = true;

    // Building. Cost and time are for a whole squadron.
    std::int32_t buildCost = 1;
    std::int32_t buildTime = 1;
    std::int32_t buildPriorityOrder = 0;
    std::shared_ptr<Texture> buildIcon;

    // What the computer player and the sensors manager take the type to be worth.
    std::int32_t fighterValue = 0;
    std::int32_t corvetteValue = 0;
    std::int32_t frigateValue = 0;
    std::int32_t neutralValue = 0;
    std::int32_t antiFighterValue = 0;
    std::int32_t antiCorvetteValue = 0;
    std::int32_t antiFrigateValue = 0;

    // Flying
    std::string controllerType = "Fighter";  ///< "Ship", "Missile" or "Mine"; any other cannot steer.
    float slideMoveRange = 100.0f;
    std::int32_t MinimalFamilyToFindPathAround = kNoFamily;  ///< An avoidance family.
    float mirrorAngle = 1.0f;                                ///< As its cosine; 1 for never.
    float secondaryTurnAngle = 1.0f;                         ///< Likewise.
    ManeuverList mirrorAboveManeuver;
    ManeuverList mirrorBelowManeuver;
    ManeuverList specialTurnLeftManeuver;
    ManeuverList specialTurnRightManeuver;
    ManeuverList specialTurnUpManeuver;
    ManeuverList specialTurnDownManeuver;

    // Formations
    float formationSpacing = 100.0f;
    std::string aggressiveFormation;
    std::string defensiveFormation;
    std::string passiveFormation;
    const ParadeStaticData* paradeData = nullptr;  ///< How others parade round this type.
    float swayUpdateTime = 1.0f;
    float swayOffsetRandomX = 0.0f;
    float swayOffsetRandomY = 0.0f;
    float swayOffsetRandomZ = 0.0f;
    float swayBobbingFactor = 0.0f;
    float swayRotateFactor = 0.0f;

    // Docking and launching
    float dockTimeBetweenTwoFormations = 1.0f;
    float dockTimeBeforeStart = 2.0f;
    std::int32_t dockNrOfShipsInDockFormation = 1;
    std::string dockFormation = "delta";
    std::string queueFormation = "dockline";
    float dockQueueSelectionQueueMultiplier = 600.0f;
    float dockQueueSelectionOccupiedMultiplier = 600.0f;
    bool dontDockWithOtherRaceShips = false;
    bool ignoreRaceWhenDocking = false;
    float launchTimeBetweenTwoFormations = 1.0f;
    float launchTimeBeforeStart = 2.0f;
    std::int32_t launchNrOfShipsInDockFormation = 1;
    std::string launchFormation;

    // Sensors
    float visualRange = 15000.0f;
    float prmSensorRange = 0.0f;
    float secSensorRange = 0.0f;
    float detectionStrength = 0.0f;

    // Combat
    float retaliationRange = 4000.0f;
    float retaliationDistanceFromGoal = 0.0f;
    float sideArmourDamage = 1.0f;
    float rearArmourDamage = 1.0f;
    float collisionMultiplier = 1.0f;
    std::array<float, kShieldTypeCount> shieldMax{};
    std::array<float, kShieldTypeCount> shieldRechargeTime{};
    float nebulaDamageRate = 1000000.0f;  ///< Health per second.
    float dustCloudDamageRate = 1000000.0f;
    /// Attackers aim at random points within the ranges below, which are shares of the model's half extents.
    bool useTargetRandom = false;
    float targetRandomPointXMin = 0.0f;
    float targetRandomPointXMax = 0.0f;
    float targetRandomPointYMin = 0.0f;
    float targetRandomPointYMax = 0.0f;
    float targetRandomPointZMin = 0.0f;
    float targetRandomPointZMax = 0.0f;

    // Death
    float sobSpecialDieTime = 0.0f;
    float specialDeathSpeed = 40.0f;
    float chanceOfSpecialDeath = 0.2f;
    std::vector<SalvageOnDeath> salvageOnDeath;
    std::vector<DustCloudOnDeath> dustCloudOnDeath;
    std::string spawnShipOnDeath;

    // Equipment
    std::unique_ptr<WeaponStaticInfo> weaponSlots;  ///< Never null.
    std::vector<std::unique_ptr<HardPointStatic>> hardpoints;
    std::int32_t nbRestrictedHardpoints = 0;
    bool shipHoldActive = false;
    std::shared_ptr<ShipHoldStatic> shipHoldStatic;
    /// The multipliers and abilities that a ship gives to itself and to those around it, every step.
    std::vector<std::unique_ptr<ModifierEffect>> modifierEffects;

    // Abilities. A ship gets a manager for each record that is present.
    AbilityFlags abilities = defaultAbilities();
    std::array<std::unique_ptr<BaseCommandStaticInfo>, kCommandTypeCount> commandStaticInfos;
    std::unique_ptr<BuildQueueStatic> builderStatic;
    std::unique_ptr<CaptureStatic> captureStatic;         ///< The type can be captured.
    std::unique_ptr<RepairManagerStatic> repairStatic;    ///< It can be repaired.
    std::unique_ptr<SalvageManagerStatic> salvageStatic;  ///< It can be salvaged.
    std::unique_ptr<SensorPingStatic> sensorPingStatic;
    std::unique_ptr<CloakStatic> cloakStatic;
    std::unique_ptr<DefenseFieldStatic> defenseFieldStatic;
    std::unique_ptr<DefenseFieldShieldStatic> defenseFieldShieldStatic;
    std::unique_ptr<HyperspaceInhibitorStatic> hyperspaceInhibitorStatic;

private:
    static constexpr AbilityFlags defaultAbilities() {
        AbilityFlags flags{};
        for (AbilityType ability : {AB_Stop, AB_Scuttle, AB_Steering, AB_Targeting, AB_Sensors, AB_Lights})
            flags[ability] = true;
        return flags;
    }

    // These add the model's dock paths.
    void addModelChunkHandlers(IFF& parser, SobStatic::Model& loading) override;
    void registerModel(const std::string& key) override;
    void shareModel(const std::string& key) override;

    std::shared_ptr<ShipHoldStatic> m_modelDockPaths;  // read whether or not this type has a hold
};
