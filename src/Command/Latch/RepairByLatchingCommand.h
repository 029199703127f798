#pragma once

#include "Command/BaseCommandStaticInfo.h"
#include "Command/Move/TrailTargetCommand.h"
#include "Sim/Selection.h"
#include "Sim/SobID.h"

#include <cstdint>
#include <map>

/// Stays with some ships and latches onto those that need mending. The patient's RepairManager does the healing.
class RepairByLatchingCommand final : public TrailTargetCommand {
public:
    RepairByLatchingCommand(Squadron& squadron, const Selection& targets, CommandOrigin origin, const vector3& offset);
    RepairByLatchingCommand() = default;

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

    /// The target that the squadron would see to first; null when there are none.
    static Sob* pickTargetFor(const Squadron& squadron, const Selection& targets);

    CommandType getType() const override { return CommandType::RepairByLatching; }
    const char* getNameKey() const override { return "COMMAND_Repair"; }
    bool update(float dt) override;
    bool acceptReplacement(CommandType newType, Command* newCommand) override;
    void release() override;
    void reset() override;
    Sob* getCollisionExemptSob() const override { return m_State >= State::Latching ? m_currentTarget.get() : nullptr; }
    Sob* getAvoidanceExemptSob() const override { return getCollisionExemptSob(); }
    const Sob* getDestinationSob() const override { return getTrailTarget(); }

    const Selection& getTargets() const { return m_targets; }

private:
    enum class State : std::int32_t { Start = 0, Choosing = 1, Latching = 2, Repairing = 3 };  // saved by value

    Sob* getTrailTarget() const override;
    float getTrailDistance() const override;

    bool isPatient(const Sob* sob) const;
    bool latchOnto(Ship& patient, Ship& repairer);
    void waitForLatch(Ship& repairer);
    void repair(Ship& repairer, float dt);

    SobID m_currentTarget;  // the ship on which the squadron holds a repair point
    Selection m_targets;
    State m_State = State::Start;
    float m_timeSinceDamage = 0.0f;
};

/// How fast a ship type repairs others, in health per step.
class RepairByLatchingCommandStaticInfo final : public BaseCommandStaticInfo {
public:
    static constexpr CommandType Type = CommandType::RepairByLatching;

    RepairByLatchingCommandStaticInfo() : BaseCommandStaticInfo(Type) {}

    float getRepairRate(std::int32_t dockFamily) const {
        const auto rate = rateByDockFamily.find(dockFamily);
        return rate != rateByDockFamily.end() ? rate->second : defaultRate;
    }

    float defaultRate = 0.0f;
    std::map<std::int32_t, float> rateByDockFamily;
};
