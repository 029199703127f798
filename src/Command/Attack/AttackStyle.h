#pragma once

#include "Command/Attack/AttackStyleStatic.h"
#include "Math/Vector.h"
#include "Ship/Weapon/WeaponTargetInfo.h"
#include "Sim/Save/SaveObject.h"
#include "Sim/SharedSelection.h"

#include <memory>

class Formation;
class FormationAttackCommand;
class RandomStream;
class Ship;

/// One manoeuvre that a formation flies against its targets. It is chosen for the attack family of the best target, and
/// is over when the formation turns to a target of another family.
///
/// This class keeps the current target and runs the script's actions; each style adds a small state machine, fly().
class AttackStyle : public SaveObject {
public:
    enum class Result {
        ManeuverOver = 0,  ///< A new style is chosen for the targets that are left.
        GoOn = 1,
        EndAttack = 2,  ///< The squadron has been given another command.
    };

    /// Null when the formation has no style for its best target.
    static std::unique_ptr<AttackStyle> create(FormationAttackCommand& parent, Formation& attackers,
                                               const SharedSelection& targets);
    /// With the style's defaults; null for a value that names none.
    static std::unique_ptr<AttackStyleStatic> createStatic(AttackStyleType type);

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }
    void postLoad() override;

    virtual AttackStyleType getStyleType() const = 0;
    Result update(float dt);
    /// In the squadron's turn: takes up what update() left aside.
    void settleAside() { m_Targets.settle(); }
    virtual bool handleMoveRequest(const vector3& point) { return false; }
    virtual bool canHandleMoveRequest() const { return false; }
    /// Takes them in place of its own, if the current target is among them.
    bool acceptTargets(const SharedSelection& targets);

    const Selection& getTargets() const { return m_Targets.get(); }
    const SharedSelection& getSharedTargets() const { return m_Targets; }
    Sob* getCurrentTarget() const { return m_CurrentTarget.getSob(); }
    /// What the formation does not steer round: the current target, or the ship that it is a subsystem of.
    virtual Sob* getTargetShip() const;

protected:
    /// One step against the current target. Anything but GoOn ends the update at once.
    virtual Result fly(const Sob& target, const Ship& lead, float dt) = 0;
    virtual void onTargetChanged() = 0;
    virtual bool firesWeapons() const { return true; }

    // The action InterpolateTarget, for the style that has it.
    virtual bool startTargetInterpolation() { return false; }
    virtual bool updateTargetInterpolation() { return false; }

    static RandomStream& random();
    static bool randomBit();
    static bool isLatchedShip(const Sob& sob);

    /// Null when the type has no tuning of that class for the target's family.
    template <class Static = AttackStyleStatic>
    const Static* getStatic() const {
        const AttackStyleStatic* tuning = findStatic();
        return tuning ? tuning->as<Static>() : nullptr;
    }

    /// Picks a new spot on the target, and has the weapons aim afresh.
    void aimAfresh();
    /// True when an action has begun that the style should wait for.
    bool chooseAction();
    bool ActionFinished() const;

    FormationAttackCommand* m_pParent = nullptr;
    Formation* m_pAttackers = nullptr;
    WeaponTargetInfo m_CurrentTarget;
    float m_rangeToCurrentTarget = 0.0f;  // from the lead ship to the target's box
    float m_Time = 0.0f;                  // counts down, for an action or the style

    /// Once the members above are set, and the first target.
    virtual void onStarted() {}

private:
    const AttackStyleStatic* findStatic() const;
    float getTotalHealth() const;
    void setTarget(const Sob& target);
    void refreshTarget();
    void pickNewTarget();
    void updateCurrentTarget();
    void rescanTargets();
    bool beginUpdate(float dt);

    const std::vector<AttackAction>& getFittingActions(const AttackStyleStatic& tuning) const;
    bool performAction(const AttackAction& action);
    void moveRoundTarget(const AttackAction& action);
    void processAction();

    SharedSelection m_Targets;
    float m_nLastRecordedHealth = 0.0f;
    AttackActionType m_currentActionType = AttackActionType::NoAction;
    std::int32_t m_targetAttackFamily = 0;
};
