/*
 * Runs one scar request: the refusals come first and write their reason, then the type's own steps
 * run as beginScar, projectOntoPart for each part, and endScar. No part is touched before all
 * checks have passed. A true result means that the checks passed; what each part gave is left to
 * the type.
 */
#include "BattleScar/ScarType.h"

#include "BattleScar/ScarStats.h"

bool BattleScarManager::Type::addScar(const ScarHit& hit, float time, const WeaponFireStatic* source,
                                      int triangleBudget, float maxHealth, float health, ScarStats& stats,
                                      std::span<const ScarPart> parts, ScarResult& result) {
    const auto refuse = [&result](ScarResult why) {
        result = why;
        return false;
    };
    if (rejectByChance())
        return refuse(ScarResult::ByChance);
    if (BattleScarManager::isTriangleCapOn() && stats.getTriangleCount() >= triangleBudget)
        return refuse(ScarResult::TriangleCap);
    if (BattleScarManager::isHealthCapOn() && usesHealthCap(time, stats)) {
        const float damageTaken = maxHealth - health;
        if (hit.damage + stats.getDamageSum() > damageTaken || hit.damage + stats.getWorth() > damageTaken)
            return refuse(ScarResult::HealthCap);
    }
    const ScarHandleList* previous = nullptr;
    for (const ScarPart& part : parts) {
        // Neighbouring parts that share a list are tested once, with the first one's transform.
        // The same list met again after a different one is tested again.
        if (part.handles == previous)
            continue;
        previous = part.handles;
        if (isTooClose(hit, time, *part.handles, part.transform))
            return refuse(ScarResult::NotAdded);
    }
    result = ScarResult::Made;

    beginScar(hit, time, triangleBudget, source, stats);
    for (const ScarPart& part : parts)
        projectOntoPart(part);
    endScar();
    return true;
}
