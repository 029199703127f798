#pragma once

#include "Command/BaseCommandStaticInfo.h"
#include "Command/Command.h"
#include "Sim/Selection.h"

#include <deque>
#include <span>

/// Flies to each of a list of points and drops mines there. It never ends: a mine that is lost is laid again.
class LayMinesCommand final : public Command, private Selection::Observer {
public:
    LayMinesCommand(Squadron& squadron, std::span<const vector3> points, CommandOrigin origin);
    LayMinesCommand();
    ~LayMinesCommand() override;

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

    CommandType getType() const override { return CommandType::LayMines; }
    const char* getNameKey() const override { return "COMMAND_LayMines"; }
    bool update(float dt) override;
    bool acceptReplacement(CommandType newType, Command* newCommand) override { return true; }
    vector3 getDestination() const override;
    ShownGoal getShownDestination() const override;
    /// The points where it has yet to lay mines, the next first.
    const std::deque<vector3>& getPoints() const { return m_points; }

private:
    enum class State : std::int32_t { ChoosePoint = 0, Flying = 1, Dropping = 2 };  // saved by value

    void sobAdded(Sob* sob) override {}
    void sobRemoved(Sob* sob) override;
    void flyToNextPoint();
    void drop();

    State m_State = State::ChoosePoint;
    std::deque<vector3> m_points;
    Selection m_droppedMines;
    float m_Time = 0.0f;  // left to wait
};

/// How a ship type lays mines.
class LayMinesCommandStaticInfo final : public BaseCommandStaticInfo {
public:
    static constexpr CommandType Type = CommandType::LayMines;

    LayMinesCommandStaticInfo() : BaseCommandStaticInfo(Type) {}

    float dropTime = 2.5f;  ///< Seconds at each point.
};
