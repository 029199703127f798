#pragma once

#include "Command/Hyperspace/HyperSpaceBaseCommand.h"

#include <cstdint>

/// Keeps a squadron out of the world, deaf to commands, until spawnAt() brings it back.
class DeSpawnCommand final : public HyperSpaceBaseCommand {
public:
    DeSpawnCommand(Squadron& squadron, CommandOrigin origin);
    DeSpawnCommand() = default;

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

    CommandType getType() const override { return CommandType::DeSpawn; }
    const char* getNameKey() const override { return "COMMAND_Despawn"; }
    bool update(float dt) override;
    bool acceptReplacement(CommandType newType, Command* newCommand) override { return false; }
    void release() override {}
    bool allowsPassiveActions() const override { return false; }

    /// Negative, for no limit.
    float getHyperspaceTime() const override { return -1.0f; }
    void completeEffect() override;
    void exitAtDestination() override { m_State = State::Reappearing; }
    void exitAtCurrentPosition() override { m_State = State::Reappearing; }

    void setArrivalOrientation(const vector3& forward, const vector3& up);
    /// The squadron reappears in its next step; with `reposition`, where there is room for it.
    void spawnAt(const vector3& point, bool useEffects, bool reposition);

private:
    enum class State : std::int32_t { Leaving, Away, Reappearing, Emerging, Done };  // saved by value

    void reappear();

    State m_State = State::Leaving;
    vector3 m_destination{};
    bool m_useHyperspaceEffects = false;
    vector3 m_forward = vector3::unitZ();
    vector3 m_up = vector3::unitY();
    bool m_repositionForCollision = true;
};
