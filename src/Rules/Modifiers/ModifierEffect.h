#pragma once

#include "Ship/AbilityType.h"
#include "Sim/Tuning/MultiplierType.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

class Ship;

/// Which ships a modifier reaches. "Own" includes allies.
enum class InfluenceType : std::int32_t {
    Unknown = 0,
    ThisShipOnly = 1,
    AllShipsWithinRadius = 2,
    OwnShipsWithinRadius = 3,
    EnemyShipsWithinRadius = 4,
    AllShipsWithinRadiusExcludingThisShip = 5,
    OwnShipsWithinRadiusExcludingThisShip = 6,
    EnemyShipsWithinRadiusIncludingSleeping = 7,
};

/// How a multiplier depends on the activity, from 0 to 1, of the subsystem that gives it.
enum class ActivityRelation : std::int32_t { Unknown = 0, None = 1, Linear = 2 };

// Both ignore case.
InfluenceType influenceFromName(std::string_view name);
ActivityRelation activityRelationFromName(std::string_view name);

/// Something that a type of ship, subsystem or nebula does, every step, to the ships within its influence.
class ModifierEffect {
public:
    ModifierEffect(InfluenceType influence, float radius) : influence(influence), radius(radius) {}
    virtual ~ModifierEffect() = default;

    virtual void apply(Ship& target, float activity) const = 0;

    InfluenceType influence = InfluenceType::ThisShipOnly;
    float radius = 0.0f;
};

using ModifierEffects = std::vector<std::unique_ptr<ModifierEffect>>;

/// Scales one of a ship's figures for the step.
class ModifierMultiplier final : public ModifierEffect {
public:
    ModifierMultiplier(MultiplierType type, InfluenceType influence, ActivityRelation relation, float multHigh,
                       float multLow, float radius)
        : ModifierEffect(influence, radius), type(type), multHigh(multHigh), multLow(multLow), relation(relation) {}

    void apply(Ship& target, float activity) const override;

    MultiplierType type{};
    float multHigh = 1.0f;  ///< At full activity.
    float multLow = 1.0f;
    ActivityRelation relation = ActivityRelation::None;
};

/// Gives a ship an ability, or takes it away, for the step.
class ModifierAbility final : public ModifierEffect {
public:
    ModifierAbility(AbilityType ability, InfluenceType influence, float radius, bool enable)
        : ModifierEffect(influence, radius), ability(ability), enable(enable) {}

    void apply(Ship& target, float activity) const override;

    AbilityType ability = AB_None;
    bool enable = false;
};
