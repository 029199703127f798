// The shapes that most orders share. The getters look the objects up anew, leaving out those that are gone.
#pragma once

#include "Net/Orders/Order.h"
#include "Net/Orders/OrderFields.h"
#include "Sim/Selection.h"
#include "Sim/SobID.h"
#include "Squadron/SquadronList.h"

/// An order to one space object, such as a builder.
class SobOrderBase : public Order {
public:
    SobID getSob() const { return m_sob.resolve(); }
    /// Null unless it is a living ship of the order's player.
    Ship* getOwnShip() const;
    void write(ByteWriter& writer) const override;

protected:
    SobOrderBase(OrderType type, int player, const SobID& sob) : Order(type, player), m_sob(sob) {}
    explicit SobOrderBase(ByteReader& reader) : Order(reader), m_sob(reader) {}

private:
    OrderedSob m_sob;
};

/// An order to squadrons.
class SquadronListOrderBase : public Order {
public:
    SquadronList getSquadrons() const { return m_squadrons.resolve(); }
    /// Those that belong to the order's player, and so obey it.
    SquadronList getOwnSquadrons() const;
    std::vector<std::uint32_t> getSquadronIds() const override { return m_squadrons.getIds(); }
    void write(ByteWriter& writer) const override;

    /// Whether the squadrons first leave the strike groups that they share with others. They do unless told otherwise.
    bool splitsStrikeGroups() const { return hasFlag(SplitStrikeGroups); }
    void setSplitStrikeGroups(bool split) { setFlag(SplitStrikeGroups, split); }

protected:
    SquadronListOrderBase(OrderType type, int player, const SquadronList& squadrons)
        : Order(type, player), m_squadrons(squadrons) {
        setSplitStrikeGroups(true);
    }
    explicit SquadronListOrderBase(ByteReader& reader) : Order(reader), m_squadrons(reader) {}

    /// getOwnSquadrons(), once they have left their strike groups if they are to.
    SquadronList takeSquadrons() const;

private:
    OrderedSquadrons m_squadrons;
};

/// An order to squadrons with one target.
class SquadronList2SobBase : public SquadronListOrderBase {
public:
    SobID getTarget() const { return m_target.resolve(); }
    void write(ByteWriter& writer) const override;

protected:
    SquadronList2SobBase(OrderType type, int player, const SquadronList& squadrons, const SobID& target)
        : SquadronListOrderBase(type, player, squadrons), m_target(target) {}
    explicit SquadronList2SobBase(ByteReader& reader) : SquadronListOrderBase(reader), m_target(reader) {}

private:
    OrderedSob m_target;
};

/// An order to squadrons with several targets.
class SquadronList2SelectionBase : public SquadronListOrderBase {
public:
    Selection getTargets() const { return m_targets.resolve(); }
    /// The ids of the targets as the order was given, whether or not they still exist.
    const std::vector<std::uint32_t>& getTargetIds() const { return m_targets.getIds(); }
    void write(ByteWriter& writer) const override;

protected:
    SquadronList2SelectionBase(OrderType type, int player, const SquadronList& squadrons, const Selection& targets)
        : SquadronListOrderBase(type, player, squadrons), m_targets(targets) {}
    explicit SquadronList2SelectionBase(ByteReader& reader) : SquadronListOrderBase(reader), m_targets(reader) {}

private:
    OrderedSelection m_targets;
};

/// An order to space objects, whatever their squadrons.
class SelectionOrderBase : public Order {
public:
    Selection getSobs() const { return m_sobs.resolve(); }
    void write(ByteWriter& writer) const override;

protected:
    SelectionOrderBase(OrderType type, int player, const Selection& sobs) : Order(type, player), m_sobs(sobs) {}
    explicit SelectionOrderBase(ByteReader& reader) : Order(reader), m_sobs(reader) {}

private:
    OrderedSelection m_sobs;
};

/// An order about one item of research.
class ResearchOrderBase : public Order {
public:
    std::int32_t getResearchId() const { return m_researchId; }
    void write(ByteWriter& writer) const override;

protected:
    ResearchOrderBase(OrderType type, int player, std::int32_t researchId)
        : Order(type, player), m_researchId(researchId) {}
    explicit ResearchOrderBase(ByteReader& reader);

private:
    std::int32_t m_researchId;
};

/// Ties a class to its type. A class without fields of its own inherits both constructors.
template <OrderType Type, class Base>
class OrderOf : public Base {
public:
    static constexpr OrderType kType = Type;

    /// The player, then whatever the base holds.
    template <class... Values>
    explicit OrderOf(int player, const Values&... values) : Base(Type, player, values...) {}
    explicit OrderOf(ByteReader& reader) : Base(reader) {}
};
