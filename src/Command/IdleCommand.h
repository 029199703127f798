#pragma once

#include "Command/Command.h"

#include <cstdint>

/// What a squadron does when it has nothing else to do: it stops, and fights back as its tactics say.
/// After a player's halt it holds its fire for a while.
class IdleCommand final : public Command {
public:
    IdleCommand(Squadron& squadron, CommandOrigin origin);
    IdleCommand() = default;

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

    CommandType getType() const override { return CommandType::Idle; }
    const char* getNameKey() const override { return "COMMAND_Idle"; }
    bool update(float dt) override;
    bool acceptReplacement(CommandType newType, Command* newCommand) override { return true; }
    void reset() override { m_State = State::Settling; }

    /// Ends the wait that follows a halt.
    void stopWaiting() { m_Time = 0.0f; }

private:
    enum class State : std::int32_t { Settling = 0, Waiting = 1, Watching = 2 };  // saved by value

    bool settle();
    void watch();

    State m_State = State::Settling;
    float m_Time = 0.0f;  // seconds left to wait
};
