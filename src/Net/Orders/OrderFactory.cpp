#include "Net/Orders/OrderFactory.h"

#include "Net/Orders/OrderLog.h"
#include "Orvask/ByteReader.h"

OrderFactory::OrderFactory() {
    // PENDING(Net): one line for each type of order, as add<MoveOrder>(OrderType::Move);
}

OrderFactory& OrderFactory::instance() {
    static OrderFactory factory;
    return factory;
}

std::unique_ptr<Order> OrderFactory::read(ByteReader& reader) const {
    if (reader.atEnd())
        return nullptr;
    const auto type = static_cast<std::size_t>(Order::typeOf(ByteReader(reader).get<std::uint8_t>()));
    if (type >= m_readers.size() || !m_readers[type])
        return nullptr;
    std::unique_ptr<Order> order = m_readers[type](reader);
    return reader.ok() ? std::move(order) : nullptr;
}

std::unique_ptr<Order> ReadOrder(ByteReader& reader) {
    std::unique_ptr<Order> order = OrderFactory::instance().read(reader);
    if (order)
        OrderLog::orderRead(*order);
    return order;
}
