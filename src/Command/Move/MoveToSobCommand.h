#pragma once

#include "Command/BaseCommandStaticInfo.h"
#include "Command/Command.h"
#include "Sim/SobID.h"

#include <cstdint>

class DynamicPoint;

/// Takes a squadron to a place beside an object, wherever the object has moved to by then.
class MoveToSobCommand final : public Command {
public:
    /// `offset` is in world space.
    MoveToSobCommand(Squadron& squadron, const SobID& target, const vector3& offset, CommandOrigin origin)
        : Command(squadron, origin), m_target(target), m_offsetInWorldSpace(offset) {}
    MoveToSobCommand() = default;

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

    CommandType getType() const override { return CommandType::MoveToSob; }
    const char* getNameKey() const override { return "COMMAND_MoveToSob"; }
    bool update(float dt) override;
    bool acceptReplacement(CommandType newType, Command* newCommand) override { return true; }
    void reset() override;
    vector3 getDestination() const override;
    ShownGoal getShownDestination() const override;

    const SobID& getTarget() const { return m_target; }
    /// A point to pass first. Ignored by ships that move only once.
    void setSubDestination(const vector3& point);

private:
    enum class State : std::int32_t { Start = 0, Moving = 1 };  // saved by value

    bool movesOnlyOnce() const;
    DynamicPoint besideTarget(const Sob& target) const;
    void start(const Sob& target);
    void matchCourse(const Sob& target);

    State m_State = State::Start;
    SobID m_target;
    vector3 m_offsetInWorldSpace{};
    vector3 m_subDestination{};
    bool m_useSubDestination = false;
    vector3 m_fixedDestination{};  // of a ship that moves only once
};

/// Lets a ship type move to an object.
class MoveToSobCommandStaticInfo final : public BaseCommandStaticInfo {
public:
    static constexpr CommandType Type = CommandType::MoveToSob;

    MoveToSobCommandStaticInfo() : BaseCommandStaticInfo(Type) {}

    bool moveDeactivatesAbilities = false;  ///< As for plain moves.
};
