/*
 * Writes the fields that kinds of orders share, and finds the objects they name when an order is
 * carried out. Each write() calls its base's first, so the bytes come in the order in which the
 * constructors read them. Objects that do not obey the order's player are dropped before anything
 * is done with them.
 */
#include "Net/Orders/OrderBases.h"

#include "Net/Orders/OrderValidator.h"
#include "Orvask/ByteWriter.h"
#include "Sob/Sob.h"
#include "Squadron/StrikeGroup.h"

void SobOrderBase::write(ByteWriter& writer) const {
    Order::write(writer);
    m_sob.write(writer);
}

void SquadronListOrderBase::write(ByteWriter& writer) const {
    Order::write(writer);
    m_squadrons.write(writer);
}

void SquadronList2SobBase::write(ByteWriter& writer) const {
    SquadronListOrderBase::write(writer);
    m_target.write(writer);
}

void SquadronList2SelectionBase::write(ByteWriter& writer) const {
    SquadronListOrderBase::write(writer);
    m_targets.write(writer);
}

void SelectionOrderBase::write(ByteWriter& writer) const {
    Order::write(writer);
    m_sobs.write(writer);
}

ResearchOrderBase::ResearchOrderBase(ByteReader& reader) : Order(reader), m_researchId(reader.get<std::int32_t>()) {}

void ResearchOrderBase::write(ByteWriter& writer) const {
    Order::write(writer);
    writer.write(m_researchId);
}

Ship* SobOrderBase::getOwnShip() const {
    Sob* sob = getSob().getLiving();
    return sob && OrderValidator::obeys(*sob, getPlayer()) ? sob->asShip() : nullptr;
}

SquadronList SquadronListOrderBase::getOwnSquadrons() const {
    return OrderValidator::keepOwn(getSquadrons(), getPlayer());
}

SquadronList SquadronListOrderBase::takeSquadrons() const {
    // The player's own squadrons are picked out before the split, so squadrons that the order may
    // not command are not handed to splitForOrder().
    SquadronList squadrons = getOwnSquadrons();
    if (splitsStrikeGroups())
        StrikeGroup::splitForOrder(squadrons);
    return squadrons;
}
