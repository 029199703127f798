/*
 * Turns the names used in data into influence and relation values, and carries out the two kinds
 * of effect on a single target ship. Which ships are targets is decided by the caller.
 */
#include "Rules/Modifiers/ModifierEffect.h"

#include "Ship/Ship.h"
#include "Util/NameLists.h"

InfluenceType influenceFromName(std::string_view name) {
    static constexpr std::pair<const char*, InfluenceType> kNames[] = {
        {"ThisShipOnly", InfluenceType::ThisShipOnly},
        {"AllShipsWithinRadius", InfluenceType::AllShipsWithinRadius},
        {"OwnShipsWithinRadius", InfluenceType::OwnShipsWithinRadius},
        {"EnemyShipsWithinRadius", InfluenceType::EnemyShipsWithinRadius},
        {"AllShipsWithinRadiusExcludingThisShip", InfluenceType::AllShipsWithinRadiusExcludingThisShip},
        {"OwnShipsWithinRadiusExcludingThisShip", InfluenceType::OwnShipsWithinRadiusExcludingThisShip},
        {"EnemyShipsWithinRadiusIncludingSleeping", InfluenceType::EnemyShipsWithinRadiusIncludingSleeping},
    };
    // An unmatched name is not reported here; applyEffects() ends in a fatal error when it has to
    // look for targets with Unknown.
    return findByNameNoCase(kNames, name).value_or(InfluenceType::Unknown);
}

ActivityRelation activityRelationFromName(std::string_view name) {
    static constexpr std::pair<const char*, ActivityRelation> kNames[] = {{"None", ActivityRelation::None},
                                                                          {"Linear", ActivityRelation::Linear}};
    // Unknown likewise passes quietly until ModifierMultiplier::apply() meets it.
    return findByNameNoCase(kNames, name).value_or(ActivityRelation::Unknown);
}

void ModifierMultiplier::apply(Ship& target, float activity) const {
    if (relation == ActivityRelation::Unknown)
        dbFatalf("Unknown activity relation in Modifier Multipliers");
    // Linear runs from multLow at activity 0 to multHigh at 1: with 0.5 and 1.5, an activity of
    // 0.25 gives 0.5 + 1.0 * 0.25 = 0.75. With None the activity is ignored and multHigh applies
    // in full.
    const float factor = relation == ActivityRelation::Linear ? multLow + (multHigh - multLow) * activity : multHigh;
    target.getMultipliers().applyModifier(type, factor);
}

// Activity plays no part: even at 0 the ability is switched.
void ModifierAbility::apply(Ship& target, float activity) const {
    if (enable)
        target.setTempAbilityActive(ability);
    else
        target.setTempAbilityDisabled(ability);
}
