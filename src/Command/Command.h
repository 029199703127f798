#pragma once

#include "Command/ShownGoal.h"
#include "Math/Vector.h"
#include "Ship/Weapon/WeaponActivation.h"
#include "Sim/CommandType.h"
#include "Sim/Save/SaveObject.h"

#include <cstdint>
#include <span>

class BaseCommandStaticInfo;
class MoveCommand;
class Player;
class Sob;
class SobStatic;
class Squadron;

/// What a squadron is doing: a small state machine that steers the squadron's formations until it is complete.
///
/// The squadron owns its commands and updates the active one every step. A command may give its squadron another from
/// inside update(); it then stays in memory until the squadron's update ends, but is no longer active and should
/// return without touching the formations again.
class Command : public SaveObject {
public:
    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

    virtual CommandType getType() const = 0;
    /// "COMMAND_" and the command's name.
    virtual const char* getNameKey() const = 0;

    /// One step. Returns true to go on, false when complete.
    virtual bool update(float dt) = 0;
    /// Whether this, the active command, gives way to a new one now. A refused command is offered again each step.
    virtual bool acceptReplacement(CommandType newType, Command* newCommand) = 0;
    /// Lets go of the formations and stops them, if this is the active command. Called when it ends or is replaced.
    virtual void release();
    /// Aborts what the formations are doing, then releases. Called when the squadron drops all its commands.
    virtual void cancel();
    /// The squadron's strike group has changed, so the formations may need placing again.
    virtual void reset() {}
    /// This as a move or an attack move, whose heading and way the squadron may set; null for any other command.
    /// Cheaper than a cast, which would search the bases of the commands that come from pools.
    virtual MoveCommand* asMoveCommand() { return nullptr; }

    /// Whether the ships may build, cloak, take in docking ships and so on meanwhile.
    virtual bool allowsPassiveActions() const { return true; }
    virtual bool allowsAvoidance() const { return true; }
    /// What the squadron's ships pass through.
    virtual Sob* getCollisionExemptSob() const { return nullptr; }
    /// What the squadron's ships do not steer round.
    virtual Sob* getAvoidanceExemptSob() const { return nullptr; }
    /// Which of the ships' weapons count meanwhile.
    virtual WeaponActivation getWeaponUseMask() const { return WeaponActivation::Normal; }
    /// For a loop over many ships that soon asks getWeaponUseMask(): asks memory for what it reads beyond the line that
    /// starts the command. Changes nothing.
    virtual void fetchWeaponUseMaskEarly() const {}

    /// The object that the command takes the squadron to, if there is one and it is still there.
    virtual const Sob* getDestinationSob() const { return nullptr; }
    /// Where the command takes the squadron: by default the destination object, or else where the squadron is.
    virtual vector3 getDestination() const;
    /// The same for drawing, which the view places where it draws the object it names.
    virtual ShownGoal getShownDestination() const;

    Squadron* getSquadron() const { return m_pSquadron; }
    CommandOrigin getOrigin() const { return m_commandOrigin; }
    void setOrigin(CommandOrigin origin) { m_commandOrigin = origin; }
    bool isActive() const;
    /// -1 without a player.
    int getPlayerIndex() const;
    /// The ship type's tuning of this kind of command; null when the squadron has no ships.
    const BaseCommandStaticInfo* getStaticInfo() const;

    /// What isValidTarget() asks of the command itself, read once for a long run of targets while nothing changes.
    struct TargetTest {
        int player = -1;
        bool seenOnly = true;  // what a script names needs not be in sight
        bool forced = false;
    };
    TargetTest getTargetTest() const;
    /// Whether the squadron may shoot at the object: one that is there, alive, seen and not a friend's.
    bool isValidTarget(const Sob& sob) const;
    static bool isValidTarget(const Sob& sob, const TargetTest& test);
    /// isValidTarget() with one test for a long run of targets. It asks the family list once for each run of targets
    /// of one type, and whether an owner is a friend once for each run of one owner, as the targets of a search
    /// mostly come: the families and alliances stay as they are while a run is judged.
    class TargetJudge {
    public:
        explicit TargetJudge(const TargetTest& test) : m_test(test) {}
        bool operator()(const Sob& sob);
        /// Sets each verdict to 1 for a valid target and 0 for any other, by place in `sobs`; `verdicts` is as long.
        /// Cheaper than a call for each, and memory is asked early for what the targets ahead will be asked.
        void judgeEach(std::span<const Sob* const> sobs, std::span<std::uint8_t> verdicts);
        /// For a walk that judges `sob` some turns later, once its first lines are near: asks memory for what the
        /// players know of it and, where owners count, a ship's owner, which lies far from the rest. Changes nothing.
        void fetchEarly(const Sob& sob) const;

    private:
        TargetTest m_test;
        const SobStatic* m_type = nullptr;
        bool m_typeHasFamily = false;
        const Player* m_owner = nullptr;
        bool m_ownerIsFriend = false;
        bool m_known = false;
    };
    /// Friends are valid targets too.
    virtual bool isForcedAttack() const { return false; }

    /// Whether every formation could move and keep doing what it does, as an attack can.
    bool canFormationsHandleMoveRequest() const;
    /// Hands a move to the formations in place of a new command. True when all took it.
    bool passMoveRequestToFormations(const vector3& point);

protected:
    Command(Squadron& squadron, CommandOrigin origin) : m_pSquadron(&squadron), m_commandOrigin(origin) {}
    /// An empty command for a saved game to fill.
    Command() = default;

    Squadron* m_pSquadron = nullptr;
    CommandOrigin m_commandOrigin = CommandOrigin::Player;

private:
    bool mayMoveWithoutStopping() const;
    /// The part of isValidTarget() that asks nothing of the command.
    static bool isTargetable(const Sob& sob);
    /// The parts of isTargetable() that ask of the object, and of its type.
    static bool isPresent(const Sob& sob);
    static bool hasTargetFamily(const SobStatic& type);
    static bool passes(const Sob& sob, const TargetTest& test);
};
