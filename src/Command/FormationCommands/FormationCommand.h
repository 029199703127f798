#pragma once

#include "Command/ShownGoal.h"
#include "Math/Vector.h"
#include "Sim/Save/SaveObject.h"

class Formation;
class Sob;
class Squadron;

enum class FormationCommandKind { Move = 0, Attack = 1, Dock = 2, Launch = 3, Latch = 4 };

/// What one formation is doing for its squadron's command: flying to a goal, fighting, following a dock path.
///
/// The formation owns it, updates it every step and drops it when it has finished; the squadron's command watches for
/// that. One that is replaced from inside its own update stays in memory until the squadron's update ends.
class FormationCommand : public SaveObject {
public:
    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

    virtual FormationCommandKind getKind() const = 0;
    /// One step. Returns true when FINISHED, unlike a squadron's command.
    virtual bool update(float dt) = 0;
    /// Asks memory early for what update() reads first beyond the command's own first two lines, which the formation
    /// asks for itself. Changes nothing.
    virtual void fetchUpdateEarly() const {}
    /// The squadron is dropping all its commands.
    virtual void abort() {}
    /// The formation is letting go of this command, finished or not, and still has its ships.
    virtual void onRemoved() {}
    /// Whether update() keeps to its formation, its ships and its own objects, so that it may step beside other
    /// squadrons' commands (SideBySideTurn).
    virtual bool canStepAside() const { return false; }
    /// In the squadron's turn: makes what update() left aside, stepping beside others, the command's own.
    virtual void settleAside() {}

    /// What the formation's ships do not steer round.
    virtual Sob* getAvoidanceExemptSob() const { return nullptr; }
    /// What the formation's ships pass through.
    virtual Sob* getCollisionExemptSob() const { return nullptr; }

    /// Where the command is aimed; by default, at the lead ship.
    virtual vector3 getPosition() const;
    /// The same for drawing, which the view places where it draws the object it names.
    virtual ShownGoal getShownPosition() const;

    /// Moves to the point while carrying on, as some attacks can. False when it cannot.
    virtual bool handleMoveRequest(const vector3& point) { return false; }
    virtual bool canHandleMoveRequest() const { return false; }

    Formation* getFormation() const { return m_pFormation; }
    Squadron* getSquadron() const;

protected:
    explicit FormationCommand(Formation& formation) : m_pFormation(&formation) {}
    /// An empty command for a saved game to fill.
    FormationCommand() = default;

    Formation* m_pFormation = nullptr;
};
