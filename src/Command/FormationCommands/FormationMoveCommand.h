#pragma once

#include "Command/FormationCommands/FormationCommand.h"
#include "Memory/FixedSizeObjAllocator.h"
#include "Sim/Selection.h"
#include "Squadron/DynamicPoint.h"

#include <memory>

class FormationTargetInfo;
class Ship;
class StrikeGroup;

/// Flies a formation to a goal, or keeps its station in a strike group, shooting back on the way.
///
/// A move order gives every formation it reaches a new one, so they come from a pool of their own.
class FormationMoveCommand final : public FormationCommand, public Pooled<FormationMoveCommand, 256> {
public:
    FormationMoveCommand(Formation& formation, const FormationTargetInfo& goal);
    FormationMoveCommand() = default;

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

    FormationCommandKind getKind() const override { return FormationCommandKind::Move; }
    bool update(float dt) override;
    /// Keeping station reads the group's lead squadron, which may be stepping beside it.
    bool canStepAside() const override;
    void settleAside() override;
    void onRemoved() override { openShips(); }
    vector3 getPosition() const override;
    ShownGoal getShownPosition() const override { return {nullptr, getPosition()}; }

private:
    void scanForRetaliationTargets(const Squadron& squadron);
    bool shouldLeaveGroupToFight(const Ship& leadShip) const;
    void fireInPassing(const Ship& leadShip);
    // Each returns whether the move has finished.
    bool keepStation(StrikeGroup& group);
    bool flyAlone();
    void breakStation();
    void openShips();
    const Selection& targets() const { return m_foundAside ? m_foundAside->targets : m_Targets; }

    /// A scan's targets found beside other squadrons, untracked, with what taking them on will hand on of m_Targets.
    struct FoundAside {
        Selection targets{Selection::Untracked};
        Selection::Refill refill;
    };

    // Beside the formation's pointer, in the line of the command that its formation asks memory for ahead: every
    // step reads them, and the destination only now and then.
    bool m_flyingNormally = true;  // rather than keeping station
    bool m_useHeading = false;
    Selection m_Targets;  // of retaliation
    /// Kept until settleAside(); its targets are read in place of m_Targets.
    std::unique_ptr<FoundAside> m_foundAside;
    DynamicPoint m_destination;
};
