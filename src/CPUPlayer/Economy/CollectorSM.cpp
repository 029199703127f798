/*
 * Keeps one collector squadron at work on a resource blob. Each update either picks a blob and
 * sends the order, lets a fresh order settle, or checks whether the present blob is still worth
 * staying at. The blobs and their lists of collectors belong to the resource manager and are
 * shared, so one squadron's choice affects the next one's.
 */
#include "CPUPlayer/CpuCommon.h"
#include "CPUPlayer/Economy/CpuController.h"
#include "CPUPlayer/Economy/CpuResourceManager.h"
#include "CPUPlayer/Fleet/GroupOrders.h"
#include "Net/Orders/OrderBuilders.h"
#include "Ship/Ship.h"
#include "Sim/Universe.h"
#include "Sob/Resource/Resource.h"
#include "Squadron/Squadron.h"

namespace {

constexpr int kThreateningCount = 20;
constexpr int kLosingMargin = -9;
constexpr float kDistancePerCollector = 4000.0f;  // how much farther it flies to join one more of its kind

/// Lower is better.
auto drawbacks(const CpuResourceBlob& blob, const vector3& from) {
    const bool threatened = blob.enemyValues.count() > kThreateningCount;
    const int cost =
        toInt(distance(blob.centre, from) / kDistancePerCollector) - static_cast<int>(blob.collectors.size());
    // Tuples compare from the left and false sorts before true, so a free slot outweighs any
    // threat, and a threat outweighs distance. The cost trades distance for company: 12000 away
    // with 2 collectors costs 3 - 2 = 1, the same as 4000 away with none.
    return std::tuple(blob.freeSlots <= 0, threatened, threatened && blob.margin() < kLosingMargin, cost);
}

std::int32_t chooseBlob(const CpuCommon& common, const vector3& from) {
    const CpuResourceManager& manager = *common.resourceManager;
    const auto& blobs = manager.getBlobs();
    std::int32_t best = CpuController::kNoBlob;
    for (std::int32_t i = 0; i < std::ssize(blobs); ++i) {
        const bool usable =
            (!blobs[i].isSalvage || manager.canCollectSalvage()) && !blobs[i].allyHarvestingAlone(common);
        // With <=, the later of two equal blobs wins.
        if (usable && (best == CpuController::kNoBlob || drawbacks(blobs[i], from) <= drawbacks(blobs[best], from)))
            best = i;
    }
    return best;
}

}  // namespace

CpuController::CpuController(const Squadron& squadron) : m_squadronId(squadron.getID()) {}

// Looks the squadron up by its id each time, so one that is gone, dead or owned by another player
// comes back as null.
Squadron* CpuController::findSquadron(const CpuCommon& common) const {
    Squadron* squadron = Universe::instance().findSquadronByID(m_squadronId);
    const bool ours = squadron && squadron->hasShips() && !squadron->getFirstShip()->isDead() &&
                      squadron->getPlayer() == &common.player;
    return ours ? squadron : nullptr;
}

CollectorSM::CollectorSM(const Squadron& squadron)
    : CpuController(squadron),
      m_state(squadron.getCommandOfType(CommandType::Resource) ? State::Collecting : State::Idle) {}

void CollectorSM::update(CpuCommon& common) {
    Squadron* squadron = findSquadron(common);
    if (!squadron || squadron->isSleeping())
        return;

    // An idle or parading squadron is sent out again whatever the state says. Otherwise the first
    // update after an order only moves on to Collecting, and the blob is checked from the next
    // one.
    if (m_state == State::Idle || squadron->getCommandOfType(CommandType::Idle) ||
        squadron->getCommandOfType(CommandType::Parade))
        startCollecting(common, *squadron);
    else if (m_state == State::Ordered)
        m_state = State::Collecting;
    else
        checkBlob(common, *squadron);
}

void CollectorSM::startCollecting(CpuCommon& common, Squadron& squadron) {
    m_blob = chooseBlob(common, squadron.getPosition());
    CpuResourceBlob* blob = common.resourceManager->findBlob(m_blob);
    m_state = blob ? State::Ordered : State::Idle;
    if (!blob) {
        if (!squadron.getCommandOfType(CommandType::Parade))
            sendParadeOrder(listOf(squadron), SobID(), common.playerIndex(), false);
        return;
    }

    Selection resources(Selection::Untracked);
    for (Resource* resource : blob->getResources())
        resources.append(resource);
    sendResourceOrder(listOf(squadron), resources, common.playerIndex(), false);
    // Joining the list lowers this blob's cost for the collectors that choose after it.
    blob->collectors.push_back(&squadron);
}

void CollectorSM::checkBlob(CpuCommon& common, const Squadron& squadron) {
    CpuResourceBlob* blob = common.resourceManager->findBlob(m_blob);
    if (!blob || (squadron.getFirstShip()->isUnderAttack() && blob->margin() <= 0)) {
        stopCollecting(common);
    } else if (blob->freeSlots < 0) {
        // A negative count is a surplus of collectors. Each one that leaves raises it by one, so
        // at -2 two squadrons go and the rest stay.
        ++blob->freeSlots;
        stopCollecting(common);
    }
}

void CollectorSM::stopCollecting(CpuCommon& common) {
    if (Squadron* squadron = findSquadron(common)) {
        orderHalt(listOf(*squadron));
        if (CpuResourceBlob* blob = common.resourceManager->findBlob(m_blob))
            std::erase(blob->collectors, squadron);
    }
    m_state = State::Idle;
    m_blob = kNoBlob;
}
