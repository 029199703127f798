#include "CPUPlayer/AllianceAnalysis.h"

#include "CPUPlayer/CpuCommon.h"
#include "Rules/Players/Player.h"
#include "Ship/Ship.h"
#include "Sim/Universe.h"
#include "Squadron/Squadron.h"

#include <algorithm>

namespace {

constexpr float kGatherFactor = 1.25f;
constexpr float kFriendlyMergeFactor = 1.25f;
constexpr float kEnemyMergeFactor = 2.0f;
constexpr float kEnemyAreaRadius = 5000.0f;
constexpr float kBlindRadius = 0.01f;

void absorb(AnalysisArea& area, AnalysisArea& absorbed) {
    area.own.insert(area.own.end(), absorbed.own.begin(), absorbed.own.end());
    absorbed.radius = 0.0f;
}

/// An area absorbs a smaller one that would lie inside it if it were `factor` times as large.
void merge(std::vector<AnalysisArea>& areas, float factor) {
    for (auto first = areas.begin(); first != areas.end(); ++first) {
        for (auto second = first + 1; second != areas.end() && first->radius != 0.0f; ++second) {
            const float reach =
                std::max(first->radius, second->radius) * factor - std::min(first->radius, second->radius);
            if (second->radius == 0.0f || square(reach) <= distanceSq(first->centre, second->centre))
                continue;
            if (second->radius > first->radius)
                absorb(*second, *first);
            else
                absorb(*first, *second);
        }
    }
    std::erase_if(areas, [](const AnalysisArea& area) { return area.radius == 0.0f; });
}

void addNew(Squadrons& list, const Squadrons& more) {
    for (Squadron* squadron : more) {
        if (std::ranges::find(list, squadron) == list.end())
            list.push_back(squadron);
    }
}

}  // namespace

void AnalysisArea::gather(const CpuCommon& common, bool includeOwnAndAllies) {
    std::vector<Ship*> ships;
    Universe::instance().findShipsNear(centre, radius, ships);
    for (Ship* ship : ships) {
        Squadron* squadron = ship->getSquadron();
        if (!squadron || squadron->getFirstShip() != ship || ship->isInHyperspace() ||
            ship->getOwnerIndex() == Player::kNeutralIndex)
            continue;
        const float reach = std::min(radius + ship->getBoundingRadius(), kGatherFactor * radius);
        if (distanceSq(ship->getPosition(), centre) >= square(reach))
            continue;

        if (!common.isAlly(ship->getOwnerIndex()))
            enemies.push_back(squadron);
        else if (includeOwnAndAllies)
            own.push_back(squadron);
    }
}

void AnalysisArea::summarise() {
    ownValues = MilitaryValues::of(own);
    enemyValues = MilitaryValues::of(enemies);
}

void AllianceAnalysis::update() {
    m_friendlyAreas.clear();
    m_enemyAreas.clear();
    for (const auto& player : Universe::instance().getPlayers()) {
        const bool friendly = m_common.isAlly(player->getIndex());
        for (Squadron* squadron : player->getOwnedSquadrons()) {
            const Ship* lead = squadron->isSleeping() ? nullptr : squadron->getLeadShip();
            if (!lead)
                continue;
            const float sight = std::max(std::min(lead->getVisualRange(), lead->getPrimarySensorRange()), kBlindRadius);
            (friendly ? m_friendlyAreas : m_enemyAreas)
                .push_back(
                    {.centre = lead->getPosition(), .radius = friendly ? sight : kEnemyAreaRadius, .own = {squadron}});
        }
    }

    merge(m_friendlyAreas, kFriendlyMergeFactor);
    for (AnalysisArea& area : m_friendlyAreas) {
        area.gather(m_common, false);
        area.summarise();
    }

    merge(m_enemyAreas, kEnemyMergeFactor);
    for (AnalysisArea& area : m_enemyAreas)
        area.summarise();
}

const AnalysisArea* AllianceAnalysis::areaOf(const Squadron& squadron) const {
    const auto found = std::ranges::find_if(
        m_friendlyAreas, [&](const AnalysisArea& area) { return std::ranges::count(area.own, &squadron) > 0; });
    return found != m_friendlyAreas.end() ? &*found : nullptr;
}

AnalysisArea AllianceAnalysis::enemiesNear(const SquadronList& squadrons) const {
    AnalysisArea all;
    for (const Squadron* squadron : squadrons) {
        if (const AnalysisArea* area = areaOf(*squadron)) {
            addNew(all.own, area->own);
            addNew(all.enemies, area->enemies);
        }
    }
    return all;
}
