#pragma once

#include "Command/BaseCommandStaticInfo.h"
#include "Command/Command.h"

#include <cstdint>

/// How a ship type moves. Its record for attack-moves is of this class too.
class MoveCommandStaticInfo final : public BaseCommandStaticInfo {
public:
    static constexpr CommandType Type = CommandType::Move;

    explicit MoveCommandStaticInfo(bool moveDeactivatesAbilities = false)
        : BaseCommandStaticInfo(Type), moveDeactivatesAbilities(moveDeactivatesAbilities) {}

    /// The type moves once, to be deployed, and is good for nothing else on the way: a probe, a platform.
    bool moveDeactivatesAbilities = false;
};

/// Takes a squadron to a point, perhaps by way of another and perhaps to arrive with a given heading.
class MoveCommand : public Command {
public:
    MoveCommand(Squadron& squadron, const vector3& destination, CommandOrigin origin)
        : Command(squadron, origin), m_destination(destination) {}
    MoveCommand() = default;

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

    CommandType getType() const override { return CommandType::Move; }
    const char* getNameKey() const override { return "COMMAND_Move"; }
    bool update(float dt) override;
    bool acceptReplacement(CommandType newType, Command* newCommand) override { return true; }
    void reset() override;
    MoveCommand* asMoveCommand() override { return this; }
    vector3 getDestination() const override { return m_destination; }
    ShownGoal getShownDestination() const override { return {nullptr, m_destination}; }

    void setHeading(const vector3& heading);
    /// Ignored by ships that move only once.
    void setSubDestination(const vector3& point);

protected:
    /// Called in every step of the flight to the final destination.
    virtual void onMoving() {}
    /// Has the next update set out anew.
    void startAgain() { m_moveState = State::Start; }

private:
    enum class State : std::int32_t { Start = 0, Moving = 1 };  // saved by value

    const MoveCommandStaticInfo* getMoveInfo() const;
    void startLeg();

    State m_moveState = State::Start;
    vector3 m_destination{};
    vector3 m_subDestination{};
    bool m_useSubDestination = false;
    vector3 m_heading = vector3::unitZ();
    bool m_useHeading = false;
};
