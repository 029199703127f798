#pragma once

#include "Command/BaseCommandStaticInfo.h"
#include "Command/Command.h"
#include "Sim/SobID.h"

#include <cstdint>
#include <memory>
#include <vector>

struct WaypointRoute;

/// Lets a ship type follow waypoints.
class WaypointMoveCommandStaticInfo final : public BaseCommandStaticInfo {
public:
    static constexpr CommandType Type = CommandType::WaypointMove;

    WaypointMoveCommandStaticInfo() : BaseCommandStaticInfo(Type) {}
};

/// Takes a squadron along a path, in either direction, once or for ever.
///
/// A command that the squadron is given before this one's first step is kept, and carried out at the end of the path.
class WaypointMoveCommand final : public Command {
public:
    WaypointMoveCommand(Squadron& squadron, const WaypointRoute& route, const SobID& finalTarget, CommandOrigin origin);
    WaypointMoveCommand() = default;

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }
    void postLoad() override;

    CommandType getType() const override { return CommandType::WaypointMove; }
    const char* getNameKey() const override { return "COMMAND_WaypointMove"; }
    bool update(float dt) override;
    bool acceptReplacement(CommandType newType, Command* newCommand) override { return !isAcceptingFinalCommand(); }
    void reset() override;
    vector3 getDestination() const override;
    ShownGoal getShownDestination() const override;

    bool isAcceptingFinalCommand() const { return m_acceptingFinalCommand; }
    void setFinalCommand(std::unique_ptr<Command> command);
    /// What the final command aims at.
    const SobID& getFinalTarget() const { return m_finalTargetID; }

    const std::vector<vector3>& getPath() const { return m_path; }
    /// The index of the waypoint that is being flown to.
    int getCurrentWaypoint() const { return m_current; }
    bool isAttackMove() const { return m_attackMove; }

private:
    enum class State : std::int32_t { StartLeg = 0, Flying = 1 };  // saved by value

    void start();
    bool breakOffToFight();
    /// False at the end of an open path.
    bool advance();
    void flyLeg(bool stopAtEnd);
    void handOverToFinalCommand();

    State m_moveState = State::StartLeg;
    bool m_acceptingFinalCommand = true;
    std::unique_ptr<Command> m_finalCommand;
    std::vector<vector3> m_path;
    std::int32_t m_current = 0;
    bool m_forward = true;
    bool m_looped = false;
    SobID m_finalTargetID;
    bool m_attackMove = false;
};
