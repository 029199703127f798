/*
 * Turns the two shelter factors of a ship type into modifiers on its owner's ships within the
 * radius; a factor of exactly 1 would change nothing and adds none.
 */
#include "Ship/Abilities/AbilityStatics.h"

DefenseFieldShieldStatic::DefenseFieldShieldStatic(float radius, float dustCloudFactor, float nebulaFactor) {
    const auto shelter = [&](MultiplierType sensitivity, float factor) {
        if (factor != 1.0f)
            modifierEffects.push_back(std::make_unique<ModifierMultiplier>(
                sensitivity, InfluenceType::OwnShipsWithinRadius, ActivityRelation::None, factor, factor, radius));
    };
    shelter(MultiplierType::DustCloudSensitivity, dustCloudFactor);
    shelter(MultiplierType::NebulaSensitivity, nebulaFactor);
}
