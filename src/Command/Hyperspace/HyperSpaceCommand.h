#pragma once

#include "Command/BaseCommandStaticInfo.h"
#include "Command/Hyperspace/HyperSpaceBaseCommand.h"

#include <cstdint>

/// Jumps a squadron to a point, or off the map. Commands given meanwhile wait until it has recovered.
class HyperSpaceCommand final : public HyperSpaceBaseCommand {
public:
    HyperSpaceCommand(Squadron& squadron, const vector3& destination, CommandOrigin origin)
        : HyperSpaceBaseCommand(squadron, origin), m_destination(destination) {}
    HyperSpaceCommand(Squadron& squadron, const vector3& destination, const vector3& forward, const vector3& up,
                      CommandOrigin origin);
    /// Off the map, free of charge, until setExitPosition().
    HyperSpaceCommand(Squadron& squadron, CommandOrigin origin, bool useEffects);
    HyperSpaceCommand() = default;

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

    CommandType getType() const override { return CommandType::HyperSpace; }
    const char* getNameKey() const override { return "COMMAND_Hyperspace"; }
    bool update(float dt) override;
    bool acceptReplacement(CommandType newType, Command* newCommand) override { return false; }
    bool allowsPassiveActions() const override { return false; }
    vector3 getDestination() const override { return m_destination; }
    ShownGoal getShownDestination() const override { return {nullptr, m_destination}; }

    float getHyperspaceTime() const override;
    void completeEffect() override;
    void exitAtDestination() override;
    void exitAtCurrentPosition() override;

    /// The window is closing over the ships, which ends the parades round them.
    bool isLeaving() const { return m_State == State::Entering; }
    void setArrivalOrientation(const vector3& forward, const vector3& up);
    /// Brings back a squadron that has jumped off the map.
    void setExitPosition(const vector3& point, bool useEffects);

private:
    // Saved by value.
    enum class State : std::int32_t { Paying, Slowing, Entering, InHyperspace, Arriving, Emerging, Recovering };

    bool pay();
    void openEntryWindow();
    void vanish();
    void arrive();
    void startRecovery();

    vector3 m_destination{};
    bool m_useForwardUp = false;
    vector3 m_forward = vector3::unitZ();
    vector3 m_up = vector3::unitY();
    bool m_offMap = false;
    State m_State = State::Paying;
    float m_Time = 0.0f;  // seconds of recovery left
    bool m_bUseEffects = true;
};

/// What a jump costs one ship of a type, and how many seconds it takes.
class HyperSpaceCommandStaticInfo final : public BaseCommandStaticInfo {
public:
    static constexpr CommandType Type = CommandType::HyperSpace;

    HyperSpaceCommandStaticInfo() : BaseCommandStaticInfo(Type) {}

    float costFactor = 0.0f;  ///< On the tuned cost per metre.
    float minCost = 0.0f;
    float maxCost = 0.0f;
    float recoveryTime = 0.0f;
    float hyperspaceTime = 0.0f;
};
