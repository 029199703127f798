#pragma once

#include "Command/BaseCommandStaticInfo.h"
#include "Command/Command.h"
#include "Sim/SobID.h"

/// Latches onto a ship and tows it home.
class SalvageCommand final : public Command {
public:
    SalvageCommand(Squadron& squadron, const SobID& target, CommandOrigin origin)
        : Command(squadron, origin), m_target(target) {}
    SalvageCommand() = default;

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

    CommandType getType() const override { return CommandType::Salvage; }
    const char* getNameKey() const override { return "COMMAND_Salvage"; }
    bool update(float dt) override;
    bool acceptReplacement(CommandType newType, Command* newCommand) override;
    void release() override;
    void reset() override;
    Sob* getCollisionExemptSob() const override;
    Sob* getAvoidanceExemptSob() const override { return getCollisionExemptSob(); }
    const Sob* getDestinationSob() const override { return m_target.get(); }

private:
    enum class State : std::int32_t { Start = 0, Approaching = 1, Latching = 2, Delivered = 3 };  // saved by value

    void approach(Ship& tug, const Ship& target);
    void tryToLatch(Ship& tug, const Ship& target);
    bool isStillLatching(const Ship& tug, const Ship& target) const;
    /// Waits as the inactive command while the squadron docks. False when there is nothing to tow, or nowhere to.
    bool takeInTow(Ship& tug, Ship& target);

    State m_State = State::Start;
    SobID m_target;
};

/// How a ship type salvages.
class SalvageCommandStaticInfo final : public BaseCommandStaticInfo {
public:
    static constexpr CommandType Type = CommandType::Salvage;

    SalvageCommandStaticInfo() : BaseCommandStaticInfo(Type) {}

    float approachDistance = 200.0f;
};
