#pragma once

#include "Math/Vector.h"
#include "Sim/Save/SaveObject.h"
#include "Sim/Selection.h"

#include <memory>

class Formation;
class FormationAttackCommand;

/// One manoeuvre that a formation flies against its targets.
class AttackStyle : public SaveObject {
public:
    enum class Result {
        ManeuverOver = 0,  ///< A new style is chosen for the targets that are left.
        GoOn = 1,
        EndAttack = 2,  ///< The squadron has been given another command.
    };

    // PENDING(Command): the whole of AttackStyle; for now none is ever chosen
    /// Null when the formation has no style for its best target.
    static std::unique_ptr<AttackStyle> create(FormationAttackCommand& parent, Formation& attackers,
                                               const Selection& targets) {
        return nullptr;
    }

    virtual Result update(float dt) = 0;
    virtual bool handleMoveRequest(const vector3& point) { return false; }
    virtual bool canHandleMoveRequest() const { return false; }
    bool acceptTargets(const Selection& targets) { return false; }

    const Selection& getTargets() const { return m_Targets; }
    Sob* getCurrentTarget() const { return nullptr; }
    /// The current target, or the ship that it is a subsystem of.
    virtual Sob* getTargetShip() const { return nullptr; }

protected:
    Selection m_Targets;
};
