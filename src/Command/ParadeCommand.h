#pragma once

#include "Command/BaseCommandStaticInfo.h"
#include "Command/Command.h"
#include "Sim/SobID.h"
#include "Squadron/DynamicPoint.h"
#include "Squadron/ParadeFormation.h"

#include <cstdint>

/// Lets a ship type take a place in parades.
class ParadeCommandStaticInfo final : public BaseCommandStaticInfo {
public:
    static constexpr CommandType Type = CommandType::Parade;

    ParadeCommandStaticInfo() : BaseCommandStaticInfo(Type) {}
};

/// What both parades share: a place that is taken at the start, held, and given back at the end.
/// A parading squadron fights back like an idle one.
class ParadeCommandBase : public Command {
public:
    CommandType getType() const final { return CommandType::Parade; }
    void release() override;
    vector3 getDestination() const override;
    ShownGoal getShownDestination() const override;

    /// The ship that the parade belongs to; null once it is gone.
    Ship* getParadeShip() const { return m_paradeAround.getShip(); }

protected:
    enum class State : std::int32_t { Starting = 0, TakingPlace = 1, Parading = 2 };  // saved by value

    ParadeCommandBase(Squadron& squadron, const SobID& around, CommandOrigin origin)
        : Command(squadron, origin), m_paradeAround(around) {}
    ParadeCommandBase() = default;

    virtual ParadeFormation* getParadeOf(const Ship& ship) const = 0;

    /// False when the ship has no such parade.
    bool takePlace();
    void flyTo(const DynamicPoint& point);
    /// False for ships that cannot move, or only once.
    bool canKeepStation() const;
    void retaliateWhenDue();

    SobID m_paradeAround;
    State m_paradeState = State::Starting;
    bool m_initial = true;  // the formation has yet to be sent to the place
    SlotID m_slotID;
    vector3 m_offset{};  // the place and its heading, in the parade's frame
    vector3 m_heading{};
    DynamicPoint m_paradePoint;
};

/// Holds a place beside a large ship while that ship moves.
class ParadeCommand final : public ParadeCommandBase {
public:
    /// With an empty `around`, the nearest ship of the player's that has a parade.
    ParadeCommand(Squadron& squadron, const SobID& around, ParadeMode mode, CommandOrigin origin);
    ParadeCommand() = default;
    ~ParadeCommand() override;

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

    const char* getNameKey() const override { return "COMMAND_Parade"; }
    bool update(float dt) override;
    bool acceptReplacement(CommandType newType, Command* newCommand) override;
    bool allowsPassiveActions() const override { return m_paradeMode != ParadeMode::Hyperspace; }

private:
    ParadeFormation* getParadeOf(const Ship& ship) const override;

    void placeInstantly();
    DynamicPoint placeBeside(const Ship& ship, const matrix3& turn) const;
    void flyToPlace(const Ship& ship);
    void followCourse(const Ship& ship);

    ParadeMode m_paradeMode = ParadeMode::Fly;
};

/// Holds a place at a carrier's rally point.
class RallyParadeCommand final : public ParadeCommandBase {
public:
    RallyParadeCommand(Squadron& squadron, const SobID& carrier, CommandOrigin origin)
        : ParadeCommandBase(squadron, carrier, origin) {}
    RallyParadeCommand() = default;

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

    const char* getNameKey() const override { return "COMMAND_RallyParade"; }
    bool update(float dt) override;
    bool acceptReplacement(CommandType newType, Command* newCommand) override;

private:
    ParadeFormation* getParadeOf(const Ship& ship) const override;

    void flyToPlace(const Ship& carrier);
};
