// The orders to build and to research. A builder obeys only its own player.
#pragma once

#include "Net/Orders/OrderBases.h"

/// Queues an item, or cancels an entry of the queue.
class BuildOrder final : public OrderOf<OrderType::Build, SobOrderBase> {
public:
    /// `id` is that of the item to add, or of the entry to cancel. `replaced` may name a subsystem that makes room.
    BuildOrder(int player, const SobID& builder, std::int32_t id, const SobID& replaced, bool add)
        : OrderOf(player, builder), m_id(id), m_replaced(replaced) {
        setFlag(Option, add);
    }
    explicit BuildOrder(ByteReader& reader);
    void write(ByteWriter& writer) const override;
    void execute() override;

    std::int32_t getItemId() const { return m_id; }
    bool isAdd() const { return hasFlag(Option); }

private:
    std::int32_t m_id;
    OrderedSob m_replaced;
};

/// Pauses or resumes one of a builder's two queues.
class PauseQueueOrder final : public OrderOf<OrderType::PauseBuild, SobOrderBase> {
public:
    PauseQueueOrder(int player, const SobID& builder, int queueIndex)
        : OrderOf(player, builder), m_queueIndex(queueIndex) {}
    explicit PauseQueueOrder(ByteReader& reader);
    void write(ByteWriter& writer) const override;
    bool hasValidFields() const override;
    void execute() override;

private:
    std::int32_t m_queueIndex;
};

/// Has a builder take up one of its jobs next.
class MoveToTopOfBuildQueue final : public OrderOf<OrderType::MoveToTopOfBuildQueue, SobOrderBase> {
public:
    MoveToTopOfBuildQueue(int player, const SobID& builder, std::uint32_t jobId)
        : OrderOf(player, builder), m_jobId(jobId) {}
    explicit MoveToTopOfBuildQueue(ByteReader& reader);
    void write(ByteWriter& writer) const override;
    void execute() override;

private:
    std::uint32_t m_jobId;
};

/// Has subsystems taken apart.
class RetireSubSystemsOrder final : public OrderOf<OrderType::RetireSubSystems, SelectionOrderBase> {
public:
    using OrderOf::OrderOf;
    void execute() override;
};

/// Queues an item of research.
class ResearchOrder final : public OrderOf<OrderType::Research, ResearchOrderBase> {
public:
    using OrderOf::OrderOf;
    void execute() override;
};

/// Takes an item off the queue.
class CancelResearchOrder final : public OrderOf<OrderType::CancelResearch, ResearchOrderBase> {
public:
    using OrderOf::OrderOf;
    void execute() override;
};

/// Has a queued item researched next.
class MoveToTopOfResearchQueue final : public OrderOf<OrderType::MoveToTopOfResearchQueue, ResearchOrderBase> {
public:
    using OrderOf::OrderOf;
    void execute() override;
};

/// Pauses or resumes the player's research.
class PauseResearchOrder final : public OrderOf<OrderType::PauseResearch, Order> {
public:
    using OrderOf::OrderOf;
    void execute() override;
};
