#pragma once

#include "Command/Attack/AttackCommandStaticInfo.h"
#include "Command/Command.h"
#include "Memory/FixedSizeObjAllocator.h"
#include "Sim/Selection.h"
#include "Sim/SharedSelection.h"
#include "Sim/SobID.h"

class Player;
struct AttackOptions;
enum class BreakStyle : std::int32_t;

/// Fights a list of targets. The squadron closes on the best of them as one formation and then breaks up into small
/// ones, each of which flies an AttackStyle. When none is left it looks where the enemy was last seen, and ends there.
///
/// The computer players' orders replace hundreds of attacks in a step, so they come from a pool of their own.
class AttackCommand final : public Command, public Pooled<AttackCommand, 256> {
public:
    AttackCommand(Squadron& squadron, const Selection& targets, CommandOrigin origin, const AttackOptions& options);
    AttackCommand() = default;

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

    /// The one that the squadron would go for first.
    static Sob* chooseBestTarget(const Squadron& squadron, const Selection& targets);
    /// Peels formations of that many ships off the squadron and has each, and the rest, attack.
    static void attackInMicroFormations(Squadron& squadron, int shipsEach, const SharedSelection& targets);

    CommandType getType() const override { return CommandType::Attack; }
    const char* getNameKey() const override { return "COMMAND_Attack"; }
    bool update(float dt) override;
    /// A new attack that includes what is being fought now is merged into this one.
    bool acceptReplacement(CommandType newType, Command* newCommand) override;
    void release() override;
    void reset() override;
    bool allowsAvoidance() const override { return !m_kamiAttack; }
    bool isForcedAttack() const override { return m_forceAttack; }
    WeaponActivation getWeaponUseMask() const override;
    void fetchWeaponUseMaskEarly() const override { __builtin_prefetch(&m_specialAttack); }
    vector3 getDestination() const override;
    ShownGoal getShownDestination() const override;

    const Selection& getTargets() const { return m_targetList.get(); }
    /// The target that it has closed on; null while it is still on its way.
    const Sob* getEngagedTarget() const { return m_State == State::Attacking ? m_CurrentTarget.get() : nullptr; }
    bool isRetaliating() const { return m_retaliating; }
    bool isKamikaze() const { return m_kamiAttack; }
    /// Sends each ship into its target, if the type is willing.
    void kamikaze();
    /// For a new ally. Targets that are not ships stay.
    void dropShipsOwnedBy(const Player& player);
    /// While on, a new command has to wait as the squadron's frustrated one.
    void setRefusesReplacement(bool refuses) { m_refusesReplacement = refuses; }

private:
    enum class State : std::int32_t {
        ChooseApproach = 0,
        Approaching = 1,
        PeelingOff = 2,
        Attacking = 3,
        Searching = 4
    };  // saved by value

    const AttackCommandStaticInfo& getInfo() const;
    BreakStyle getBreakStyle(const Sob& target) const;
    const Sob* getShownTarget() const;
    bool isWithinBreakDistance(const Sob& target) const;

    Sob* chooseTarget();
    void dropInvalidTargets();
    void refillTargets();
    bool handOverTargets(const SharedSelection& targets);

    State chooseApproach(const Sob& target);
    State approach(const Sob& target, bool targetChanged);
    State peelOff();
    State breakUp();
    void keepAttacking();
    /// Without a target. False when the attack is over.
    bool search();

    SharedSelection m_targetList;  // which the formations and their styles share until one of them changes it
    vector3 m_lastKnownEnemyPos{};
    SobID m_CurrentTarget;
    float m_Time = 0.0f;  // until the next formation peels off
    float m_BreakDistanceSqr = 0.0f;
    State m_State = State::ChooseApproach;
    std::int32_t m_nNumberOfShipsInMicroFormations = 0;
    std::int32_t m_lastValidTargetsAttackFamilyID = 0;
    bool m_retaliating = false;
    bool m_specialAttack = false;
    bool m_forceAttack = false;
    bool m_kamiAttack = false;
    vector3 m_groupOffset{};  // from the target, during the approach
    bool m_NDspawnedBattleEvent = false;
    bool m_refusesReplacement = false;
};
