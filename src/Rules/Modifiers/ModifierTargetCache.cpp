/*
 * Applies a source's effects to the ships they reach. Looking for those ships is the costly part,
 * so with a cache it is done on the source's turn, while the effects themselves are applied on
 * every call to the ships last found.
 */
#include "Rules/Modifiers/ModifierTargetCache.h"

#include "Debug/Debug.h"
#include "Rules/Players/Player.h"
#include "Ship/Ship.h"
#include "Sim/Save/SaveTable.h"
#include "Sim/Tuning/ITweak.h"
#include "Sim/Universe.h"

namespace {

// The search settings that an influence stands for; sleeping ships are left out unless lists says
// otherwise.
struct Reach {
    Relation relations;
    bool includesSource;
    SobList lists = SobList::AwakeShips;
};

// ThisShipOnly has no case because applyEffects() deals with it before any search. Here it would
// end in the fatal default, as Unknown does.
Reach reachOf(InfluenceType influence) {
    switch (influence) {
    case InfluenceType::AllShipsWithinRadius: return {Relation::Any, true};
    case InfluenceType::OwnShipsWithinRadius: return {Relation::Friendly, true};
    case InfluenceType::EnemyShipsWithinRadius: return {Relation::Enemy, true};
    case InfluenceType::AllShipsWithinRadiusExcludingThisShip: return {Relation::Any, false};
    case InfluenceType::OwnShipsWithinRadiusExcludingThisShip: return {Relation::Friendly, false};
    case InfluenceType::EnemyShipsWithinRadiusIncludingSleeping:
        return {Relation::Enemy, false, SobList::AwakeShips | SobList::SleepingShips};
    default: dbFatalf("Unknown Influence type in Modifier Multipliers");
    }
}

void findTargets(const ModifierEffect& effect, const Sob& source, const vector3& centre,
                 ModifierTargetCache::Targets& out) {
    const Reach reach = reachOf(effect.influence);
    const int player = source.getOwnerIndex();
    Selection found(Selection::Untracked);
    Universe::instance().collectSobsInRadius(found, reach.relations, reach.lists, centre, effect.radius, player, true);
    out.clear();
    for (const Sob* ship : found) {
        // Neutral ships are skipped even when the relation is Any, unless the source is neutral
        // itself.
        const bool isBystander = ship->getOwnerIndex() == Player::kNeutralIndex && player != Player::kNeutralIndex;
        // Ids are kept instead of pointers, because a cached ship may be gone by the time it is
        // used.
        if (!isBystander && (reach.includesSource || ship != &source))
            out.push_back(ship->getSobID());
    }
}

// Adding the id spreads the searches over the frames. With a modifierTiming of 8, the source with
// id 3 looks at frame 21, as 24 divides by 8, and next at frame 29.
bool isTurnOf(const Sob& source) {
    const auto frame = static_cast<std::uint32_t>(Universe::instance().getFrameCount());
    return (frame + source.getSobID().getId()) % static_cast<std::uint32_t>(ITweak::i()->timingInfo.modifierTiming) ==
           0;
}

}  // namespace

// The targets are saved because they affect play between two looks; a loaded game goes on with the
// same ships.
const SaveTable ModifierTargetCache::s_fields{"ModifierTargetCache",
                                              {saveField<&ModifierTargetCache::m_cache>("m_cache", Deterministic)}};

ModifierTargetCache::Targets& ModifierTargetCache::targetsOf(std::size_t effect) {
    // Growing may move the lists, so a reference from an earlier call must not be kept across this
    // one.
    if (effect >= m_cache.size())
        m_cache.resize(effect + 1);
    return m_cache[effect];
}

// Cache lists are matched to effects by position, so a cache must be used with the same effects in
// the same order.
void applyEffects(const ModifierEffects& effects, Sob& source, const vector3& centre, float activity,
                  ModifierTargetCache* cache) {
    ModifierTargetCache::Targets uncached;
    for (std::size_t i = 0; i < effects.size(); ++i) {
        const ModifierEffect& effect = *effects[i];
        if (effect.influence == InfluenceType::ThisShipOnly) {
            if (Ship* ship = source.asShip())
                effect.apply(*ship, activity);
            continue;
        }
        ModifierTargetCache::Targets& targets = cache ? cache->targetsOf(i) : uncached;
        // Until the source's first turn its lists are empty and these effects reach nobody.
        // Without a cache each call searches afresh.
        if (!cache || isTurnOf(source))
            findTargets(effect, source, centre, targets);
        // A ship that has left the radius is still affected until the next look; one that no
        // longer exists is skipped.
        for (const SobID& target : targets)
            if (Ship* ship = target.getShip())
                effect.apply(*ship, activity);
    }
}
