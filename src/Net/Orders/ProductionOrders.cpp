/*
 * Carries out the orders about building and research, and reads and writes the fields that some of
 * them add to their base. Orders hold ids rather than pointers: each execution looks up the queue,
 * the research manager or the subsystem afresh, and does nothing with one that turns out null. A
 * reading constructor must take its fields in the sequence in which write() puts them, the base's
 * first.
 */
#include "Net/Orders/ProductionOrders.h"

#include "Net/Orders/OrderValidator.h"
#include "Orvask/ByteWriter.h"
#include "Rules/Players/Player.h"
#include "Rules/Production/BuildQueue.h"
#include "Rules/Production/ResearchManager.h"
#include "Rules/Subsystems/SubSystem.h"
#include "Ship/Ship.h"
#include "Sim/Universe.h"

namespace {

constexpr int kQueueCount = 2;

BuildQueue* queueOf(const SobOrderBase& order) {
    const Ship* builder = order.getOwnShip();
    return builder ? builder->getBuildQueue() : nullptr;
}

ResearchManager* researchOf(const Order& order) {
    const Player* player = Universe::instance().getPlayer(order.getPlayer());
    return player ? &player->getResearchManager() : nullptr;
}

// A null `sob` passes through as null, so the result of getLiving() can be handed in directly.
// Ownership is asked before the subsystem is given out.
SubSystem* asOwnSubSystem(Sob* sob, const Order& order) {
    return sob && OrderValidator::obeys(*sob, order.getPlayer()) ? sob->asSubSystem() : nullptr;
}

}  // namespace

BuildOrder::BuildOrder(ByteReader& reader) : OrderOf(reader), m_id(reader.get<std::int32_t>()), m_replaced(reader) {}

void BuildOrder::write(ByteWriter& writer) const {
    OrderOf::write(writer);
    writer.write(m_id);
    m_replaced.write(writer);
}

void BuildOrder::execute() {
    BuildQueue* queue = queueOf(*this);
    if (!queue)
        return;
    // The old subsystem goes first and the availability is refreshed, so that queueBuild() below
    // meets the queue without it.
    if (SubSystem* replaced = asOwnSubSystem(m_replaced.resolve().getLiving(), *this)) {
        replaced->recycle(true);
        queue->refreshAvailability();
    }
    if (isAdd())
        queue->queueBuild(static_cast<std::uint32_t>(m_id));
    else
        queue->cancelBuild(m_id);
}

PauseQueueOrder::PauseQueueOrder(ByteReader& reader) : OrderOf(reader), m_queueIndex(reader.get<std::int32_t>()) {}

void PauseQueueOrder::write(ByteWriter& writer) const {
    OrderOf::write(writer);
    writer.write(m_queueIndex);
}

// execute() casts the index to a BuildTrack without a test of its own, so just 0 and 1 may pass;
// -1 and 2 are refused here.
bool PauseQueueOrder::hasValidFields() const {
    return m_queueIndex >= 0 && m_queueIndex < kQueueCount;
}

void PauseQueueOrder::execute() {
    const auto track = static_cast<BuildTrack>(m_queueIndex);
    // The order carries no wanted state but flips the one it finds: two in a row leave the track
    // as it was.
    if (BuildQueue* queue = queueOf(*this))
        queue->setPaused(track, !queue->isPaused(track));
}

MoveToTopOfBuildQueue::MoveToTopOfBuildQueue(ByteReader& reader) : OrderOf(reader), m_jobId(readPackedInt(reader)) {}

void MoveToTopOfBuildQueue::write(ByteWriter& writer) const {
    OrderOf::write(writer);
    writePackedInt(writer, m_jobId);
}

void MoveToTopOfBuildQueue::execute() {
    if (BuildQueue* queue = queueOf(*this))
        queue->moveToTopOfQueue(static_cast<std::int32_t>(m_jobId));
}

void RetireSubSystemsOrder::execute() {
    // Goes over a snapshot, so that recycling cannot disturb the walk. isSleeping() is reached
    // only once `sob` is known not to be null.
    for (Sob* sob : getSobs().snapshot())
        if (SubSystem* subSystem = asOwnSubSystem(sob, *this); subSystem && !sob->isSleeping())
            subSystem->recycle(false);
}

void ResearchOrder::execute() {
    if (ResearchManager* research = researchOf(*this))
        research->startResearch(getResearchId());
}

void CancelResearchOrder::execute() {
    if (ResearchManager* research = researchOf(*this))
        research->cancelResearch(getResearchId());
}

void MoveToTopOfResearchQueue::execute() {
    if (ResearchManager* research = researchOf(*this))
        research->moveToTopOfQueue(getResearchId());
}

void PauseResearchOrder::execute() {
    if (ResearchManager* research = researchOf(*this))
        research->setPaused(!research->isPaused());
}
