#pragma once

#include "Net/Orders/OrderBases.h"
#include "Net/Orders/OrderFactory.h"
#include "Orvask/ByteWriter.h"

/// An order of a type that the game does not use, with a field of every kind. It only notes that it ran.
class NoteOrder final : public SquadronList2SelectionBase {
public:
    static constexpr auto kType = static_cast<OrderType>(60);
    static inline std::u16string s_executed;

    NoteOrder(int player, std::u16string text, std::vector<vector3> points = {}, OrderType type = kType)
        : SquadronList2SelectionBase(type, player, {}, {}), m_text(std::move(text)), m_points(std::move(points)) {
        OrderFactory::instance().add<NoteOrder>(kType);
    }
    explicit NoteOrder(ByteReader& reader)
        : SquadronList2SelectionBase(reader), m_text(readWideString(reader)), m_points(readPointList(reader)) {}

    void write(ByteWriter& writer) const override {
        SquadronList2SelectionBase::write(writer);
        writeWideString(writer, m_text);
        writePointList(writer, m_points);
    }
    void execute() override { s_executed += m_text; }

    using Order::setFlag;

private:
    std::u16string m_text;
    std::vector<vector3> m_points;
};
