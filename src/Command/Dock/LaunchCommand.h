#pragma once

#include "Command/BaseCommandStaticInfo.h"
#include "Command/Dock/HoldCommand.h"

#include <cstdint>

/// Saved by value.
enum class LaunchState : std::int32_t {
    Start,
    ChoosePath,
    EnterQueue,
    WaitInQueue,
    OpenPath,
    LaunchFormations,
    Regroup,
    Finish
};

/// Takes a docked squadron out of its carrier, a few ships at a time, and leaves it on parade unless it has something
/// else to do.
class LaunchCommand final : public HoldCommand {
public:
    LaunchCommand(Squadron& squadron, const SobID& carrier, CommandOrigin origin)
        : HoldCommand(squadron, carrier, origin) {}
    LaunchCommand() = default;

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

    CommandType getType() const override { return CommandType::Launch; }
    const char* getNameKey() const override { return "COMMAND_Launch"; }
    bool update(float dt) override;
    bool acceptReplacement(CommandType newType, Command* newCommand) override;
    void release() override;
    bool allowsPassiveActions() const override { return isOutside(); }
    Sob* getCollisionExemptSob() const override { return isOutside() ? nullptr : m_carrier.get(); }
    Sob* getAvoidanceExemptSob() const override { return getCollisionExemptSob(); }

    LaunchState getState() const { return m_launchState; }
    DockPath* getLaunchPath() const { return getDockPath(); }

private:
    bool isOutside() const { return m_launchState >= LaunchState::Regroup; }
    bool isInQueueState() const override {
        return m_launchState == LaunchState::EnterQueue || m_launchState == LaunchState::WaitInQueue;
    }
    bool isWaitingInQueue() const override { return m_launchState == LaunchState::WaitInQueue; }
    bool canBeInterrupted() const;
    void sendNextFormation(Formation& waiting);
    void launchFormation(Formation& formation);
    void regroup();

    /// One step of the present state. Like those below, it returns the state to be in.
    LaunchState step();
    LaunchState start();
    LaunchState choosePath();
    LaunchState openPath();
    LaunchState launchFormations();

    LaunchState m_launchState = LaunchState::Start;
};

/// Lets a ship type launch from a carrier.
class LaunchCommandStaticInfo final : public BaseCommandStaticInfo {
public:
    static constexpr CommandType Type = CommandType::Launch;

    LaunchCommandStaticInfo() : BaseCommandStaticInfo(Type) {}
};
