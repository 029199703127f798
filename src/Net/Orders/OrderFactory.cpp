/*
 * Turns the bytes of an order back into an object of its class, through a table of reading
 * functions indexed by order type. The table is filled once, on the first use of the singleton.
 * After that ReadOrder has the class under the next type read itself, and passes what was read
 * whole to the log.
 */
#include "Net/Orders/OrderFactory.h"

#include "NIS/NISSkipOrder.h"
#include "Net/Orders/MoveOrders.h"
#include "Net/Orders/OrderLog.h"
#include "Net/Orders/PlayerOrders.h"
#include "Net/Orders/ProductionOrders.h"
#include "Net/Orders/SquadronOrders.h"
#include "Orvask/ByteReader.h"
#include "ScriptAPI/MissionKeyOrder.h"

namespace {

template <class... Orders>
void addAll(OrderFactory& factory) {
    (factory.add<Orders>(Orders::kType), ...);
}

}  // namespace

OrderFactory::OrderFactory() {
    addAll<MoveOrder, MoveWaypointOrder, MoveTempWaypointOrder, MoveToSobOrder, HyperspaceOrder, LayMinesOrder>(*this);
    // HyperspaceOrder is read for two types, and addAll enters a class under its kType alone, so
    // the other type needs an entry of its own.
    add<HyperspaceOrder>(OrderType::HyperspaceOffMap);
    addAll<AttackOrder, GuardOrder, RepairOrder, ResourceOrder, DockOrder, LaunchOrder, ParadeOrder, CaptureOrder,
           SalvageOrder, FormHyperspaceGateOrder, HyperspaceViaGateOrder, SetRallyPointOrder>(*this);
    addAll<HaltOrder, RetireOrder, DeSpawnOrder, KamikazeOrder, SensorPingOrder, CloakOrder, DefenseFieldOrder,
           SetTacticsOrder, FormStrikeGroupOrder, AddToStrikeGroupOrder, LeaveStrikeGroupOrder>(*this);
    addAll<BuildOrder, PauseQueueOrder, MoveToTopOfBuildQueue, RetireSubSystemsOrder, ResearchOrder,
           CancelResearchOrder, PauseResearchOrder, MoveToTopOfResearchQueue>(*this);
    addAll<ToggleAutoLaunchOrder, ScuttleOrder, AllianceOrder, AllianceTransferOrder, SurrenderOrder, ChatOrder,
           PauseOrder, UnpauseOrder, DropPlayerOrder, SkipCinematicOrder, MissionKeyOrder>(*this);
}

OrderFactory& OrderFactory::instance() {
    static OrderFactory factory;
    return factory;
}

std::unique_ptr<Order> OrderFactory::read(ByteReader& reader) const {
    if (reader.atEnd())
        return nullptr;
    // The type is peeked through a copy of the reader, because the order's constructor reads from
    // the header on.
    const auto type = static_cast<std::size_t>(Order::typeOf(ByteReader(reader).get<std::uint8_t>()));
    if (type >= m_readers.size() || !m_readers[type])
        return nullptr;
    std::unique_ptr<Order> order = m_readers[type](reader);
    // Constructors report broken bytes by failing the reader, so a half-read order is discarded
    // here.
    return reader.ok() ? std::move(order) : nullptr;
}

std::unique_ptr<Order> ReadOrder(ByteReader& reader) {
    std::unique_ptr<Order> order = OrderFactory::instance().read(reader);
    if (order)
        OrderLog::orderRead(*order);
    return order;
}
