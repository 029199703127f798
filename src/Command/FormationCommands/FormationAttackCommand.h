#pragma once

#include "Command/FormationCommands/FormationCommand.h"
#include "Memory/FixedSizeObjAllocator.h"
#include "Sim/SharedSelection.h"

#include <memory>

class AttackStyle;

/// Has a formation fight its targets, with one attack style after another.
///
/// An attack gives one to each of its formations and an order that ends it drops them all, so they come from a pool of
/// their own.
class FormationAttackCommand final : public FormationCommand, public Pooled<FormationAttackCommand, 256> {
public:
    FormationAttackCommand(Formation& formation, const SharedSelection& targets);
    FormationAttackCommand();
    ~FormationAttackCommand() override;

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

    FormationCommandKind getKind() const override { return FormationCommandKind::Attack; }
    bool update(float dt) override;
    /// A new style is made in order: the styles of some kinds come from a pool.
    bool canStepAside() const override;
    void settleAside() override;
    /// The target list and the attack style, which lie apart from the command: a shared list is where the attack
    /// that gave it made it.
    void fetchUpdateEarly() const override;
    Sob* getAvoidanceExemptSob() const override;
    vector3 getPosition() const override;
    ShownGoal getShownPosition() const override;
    bool handleMoveRequest(const vector3& point) override;
    bool canHandleMoveRequest() const override;

    const Selection& getTargets() const { return m_targetList.get(); }
    /// False, with nothing changed, unless a style is running and takes them.
    bool setTargets(const SharedSelection& targets);
    /// Null between two styles.
    AttackStyle* getAttackStyle() const { return m_pAttackStyle.get(); }
    /// No style has been run yet.
    bool isFirstTime() const { return m_firstTime; }

private:
    Sob* getCurrentTarget() const;

    SharedSelection m_targetList;
    std::unique_ptr<AttackStyle> m_pAttackStyle;
    bool m_firstTime = true;
};
