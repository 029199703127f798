// The groups: making, merging, sending and saving them. The questions that their states ask are in FleetQueries.cpp.
#include "CPUPlayer/Fleet/CpuFleetCommand.h"

#include "CPUPlayer/AllianceAnalysis.h"
#include "CPUPlayer/CpuClassifier.h"
#include "CPUPlayer/CpuCommon.h"
#include "CPUPlayer/Fleet/AttackState.h"
#include "CPUPlayer/Fleet/GroupOrders.h"
#include "CPUPlayer/Fleet/MergeFinder.h"
#include "Net/Orders/OrderBuilders.h"
#include "Rules/Players/Player.h"
#include "Ship/Ship.h"
#include "Ship/ShipStatic.h"
#include "Sim/Save/SaveTable.h"
#include "Sim/Universe.h"
#include "Squadron/Squadron.h"

#include <algorithm>

namespace {

// One row of kDefendedRoles. registerDefendTarget() matches a squadron against role and hands the
// row's kind and priority to the defend list.
struct TargetRole {
    CpuClass role;
    TargetKind kind;
    int priority;
};

// In each table, the first class that a type is in decides.
constexpr TargetRole kDefendedRoles[] = {
    {CpuClass::MotherShip, TargetKind::MotherShip, 10},
    {CpuClass::Builder, TargetKind::Builder, 8},
    {CpuClass::Refinery, TargetKind::Refinery, 6},
};

// The order of the rows matters. A type that is both Builder and Capital goes into a Builder
// group, and so is neither merged nor sent to attack, as both need GroupKind::Military. A type in
// none of these classes gets no group from assign().
constexpr std::pair<CpuClass, GroupKind> kGroupedRoles[] = {
    {CpuClass::Builder, GroupKind::Builder},  {CpuClass::HyperspaceGate, GroupKind::Gate},
    {CpuClass::Scout, GroupKind::Scout},      {CpuClass::Platform, GroupKind::Platform},
    {CpuClass::Fighter, GroupKind::Military}, {CpuClass::Corvette, GroupKind::Military},
    {CpuClass::Frigate, GroupKind::Military}, {CpuClass::Capital, GroupKind::Military},
};

constexpr int kEnemyMotherShipPriority = 20;
constexpr int kEnemyAssetPriority = 15;
// Measured from the group's own position, in splitOffStragglers(). A member at exactly this
// distance still belongs.
constexpr float kStragglerDistance = 10000.0f;
constexpr float kStragglerSpeed = 5.0f;

// Counts sleeping groups too, so callers that give orders test isAwake() as well.
bool isReadyMilitary(const FleetGroup& group) {
    return group.getKind() == GroupKind::Military && group.isActive();
}

// What a save keeps of one group. Squadrons are held by ID, since pointers would mean nothing
// after loading, and the state by its ID alone, without its progress.
struct SavedGroup {
    GroupKind kind = GroupKind::Military;
    bool active = false;
    std::vector<std::int32_t> squadronIds;
    CpuStateID state = CpuStateID::Idle;

    // The tie holds references, so one list of members can serve both for writing a record and for
    // filling one.
    auto savedMembers() { return std::tie(kind, active, squadronIds, state); }
};

}  // namespace

// The present attack's value, threat and attacker are not listed, because evaluateThreats() works
// them out again on each slow update. Whether and when an attack last came can't be worked out
// again, so those two are saved.
const SaveTable CpuFleetCommand::s_fields{
    "CpuFleetCommand",
    {saveField<&CpuFleetCommand::m_attackNowFlag>("m_attackNowFlag"),
     saveField<&CpuFleetCommand::m_haveBeenAttacked>("m_haveBeenAttacked"),
     saveCustom<&CpuFleetCommand::saveStateMachines, &CpuFleetCommand::loadStateMachines>("FCStateMachines"),
     saveField<&CpuFleetCommand::m_lastTimeAttack>("m_lastTimeAttack"),
     saveField<&CpuFleetCommand::m_playerValues>("m_playerValues"),
     saveCustom<&CpuFleetCommand::saveRecollection, &CpuFleetCommand::loadRecollection>("FCRecollection")}};

// The bound functions capture this, so the object must stay at its address for as long as they can
// be called.
CpuFleetCommand::CpuFleetCommand(CpuCommon& common, LuaLibrary& functions) : m_common(common), m_targets(common) {
    functions
        .bind("AttackNow",
              [this] {
                  // Logs only when the flag goes from false to true. Further calls are silent
                  // until sendAttackQuota() has sent a group and cleared the flag.
                  if (!std::exchange(m_attackNowFlag, true))
                      m_common.log("AttackNow called!");
              })
        .does("Tells the computer player's fleet to attack at once.");
    functions
        .bind("GetChosenEnemy",
              [this] { return m_attacker != kNobody && m_underAttackThreat > 0 ? m_attacker : m_targets.chosenEnemy; })
        .does("The player that the fleet means to attack: the one attacking it, if there is a threat, or else the "
              "enemy it chose.");
    functions.bind("HaveBeenAttacked", [this] { return m_haveBeenAttacked; })
        .does("Whether the computer player has been attacked in this game.");
    functions.bind("LastTimeAttack", [this] { return m_lastTimeAttack; })
        .does("The game time at which the computer player was last attacked.");
    functions.bind("UnderAttack", [this] { return m_underAttack; })
        .does("Whether the computer player is under attack now.");
    functions.bind("UnderAttackValue", [this] { return m_underAttackValue; })
        .does("How strong the attack on the computer player is now.");
    functions.bind("UnderAttackThreat", [this] { return m_underAttackThreat; })
        .does("How much the attack on the computer player threatens it now.");
}

// News of squadrons

void CpuFleetCommand::addOwnSquadron(Squadron& squadron) {
    // Resource gatherers are neither grouped nor defended through this path. The test for ships
    // comes first, so a squadron without any is never asked for its static data.
    if (!squadron.hasShips() || squadron.getShipStatic()->getCommandStaticInfo(CommandType::Resource))
        return;
    // A squadron still in hyperspace is registered later, when ownHyperspaceStatus() hears that it
    // has left.
    if (!squadron.isInHyperspace())
        registerDefendTarget(squadron);
    // A squadron that already has a group, for instance one restored by loadStateMachines(), must
    // not get a second, or two groups would give it orders.
    if (std::ranges::none_of(m_groups, [&](const auto& group) { return group->getSquadrons().contains(&squadron); }))
        assign(squadron, false);
}

void CpuFleetCommand::removeOwnSquadron(Squadron& squadron) {
    // A group that this empties stays in the list, since dropping groups is left to fastUpdate().
    // Code that walks the groups must therefore cope with an empty one, as canMerge() does.
    for (const auto& group : m_groups)
        group->removeSquadron(squadron);
    m_targets.defend.removeSquadron(squadron);
    // Follows each removal from the target lists, because m_targets also remembers chosen targets
    // by ID and such an ID may now name nothing.
    m_targets.forgetMissing();
}

void CpuFleetCommand::ownHyperspaceStatus(Squadron& squadron, bool entering) {
    // Only the defend target goes. The squadron keeps its place in its group throughout the jump.
    if (entering) {
        m_targets.defend.removeSquadron(squadron);
        m_targets.forgetMissing();
    } else
        registerDefendTarget(squadron);
}

void CpuFleetCommand::addEnemySquadron(Squadron& squadron) {
    const auto is = [&](CpuClass role) { return m_common.classifier->is(squadron, role); };
    // Must be tested before the plain Builder case, which would otherwise take mother ships at
    // priority 15 instead of 20. A mother ship that can't build is not made an attack target by
    // this test.
    if (is(CpuClass::Builder) && is(CpuClass::MotherShip))
        m_targets.attack.addSquadron(squadron, kEnemyMotherShipPriority, TargetKind::MotherShip);
    else if (is(CpuClass::Builder))
        m_targets.attack.addSquadron(squadron, kEnemyAssetPriority, TargetKind::Builder);
    else if (is(CpuClass::Refinery))
        m_targets.attack.addSquadron(squadron, kEnemyAssetPriority, TargetKind::Refinery);
}

void CpuFleetCommand::registerDefendTarget(Squadron& squadron) {
    // The first matching row wins: a mother ship that also builds is registered as MotherShip with
    // priority 10, not as Builder with 8. A squadron that matches no row is left out.
    const auto* found = std::ranges::find_if(
        kDefendedRoles, [&](const TargetRole& each) { return m_common.classifier->is(squadron, each.role); });
    if (found != std::end(kDefendedRoles))
        m_targets.defend.addSquadron(squadron, found->priority, found->kind);
}

void CpuFleetCommand::assign(Squadron& squadron, bool active) {
    const auto* found = std::ranges::find_if(
        kGroupedRoles, [&](const auto& each) { return m_common.classifier->is(squadron, each.first); });
    // Refineries are refused even when they also match a grouped class.
    if (found == std::end(kGroupedRoles) || m_common.classifier->is(squadron, CpuClass::Refinery))
        return;
    // Each squadron starts in a group of its own, and mergeGroups() later joins the military ones.
    // Groups of other kinds are active from the start, while a military one waits for
    // activateGroups() unless the caller passes active.
    const GroupKind kind = found->second;
    FleetGroup& group =
        *m_groups.emplace_back(std::make_unique<FleetGroup>(m_common, kind, active || kind != GroupKind::Military));
    group.addSquadron(squadron);
}

// Looking

void CpuFleetCommand::removeGroupsIf(const std::function<bool(FleetGroup&)>& remove) {
    // Removes by swapping with the last group, so the order of the list is not kept. The index
    // stays put after a removal because the group moved in has not been tested yet: removing B
    // from A, B, C, D gives A, D, C, and D is tested next.
    for (std::size_t i = 0; i < m_groups.size();) {
        if (remove(*m_groups[i])) {
            std::swap(m_groups[i], m_groups.back());
            m_groups.pop_back();
        } else {
            ++i;
        }
    }
}

void CpuFleetCommand::fastUpdate() {
    removeGroupsIf([](const FleetGroup& group) { return !group.hasLivingShip(); });
    m_targets.defend.prune();
    m_targets.attack.prune();
    // Comes after both prunes, since either may have dropped a target that is still remembered as
    // chosen.
    m_targets.forgetMissing();
}

void CpuFleetCommand::slowUpdate(CpuTurn& turn) {
    fastUpdate();
    // Sampling must come before evaluateThreats(), which reads the enemies and threat held by each
    // defend target.
    m_targets.sampleAll();
    evaluateThreats();

    const auto& players = Universe::instance().getPlayers();
    const std::span<const MilitaryValues> values = turn.playerValues();
    // The values are matched by position in the player list but stored under the player's index. A
    // dead player is skipped and keeps its last stored values.
    for (std::size_t i = 0; i < players.size(); ++i) {
        if (players[i]->isAlive())
            m_playerValues[players[i]->getIndex()] = values[i];
    }
    for (const auto& group : m_groups)
        group->updateValues();
}

void CpuFleetCommand::evaluateThreats() {
    m_underAttackValue = 0;
    m_underAttackThreat = FleetTarget::kNoThreat;
    m_attacker = kNobody;
    // Value and threat are separate maxima, so they may come from different targets: targets with
    // 3 enemies at threat 50 and 8 enemies at threat 20 give 8 and 50. The attacker is the owner
    // of the first enemy at the last target that has any.
    for (const auto& target : m_targets.defend) {
        m_underAttackValue = std::max(m_underAttackValue, target->enemyCount());
        m_underAttackThreat = std::max(m_underAttackThreat, target->threat);
        if (!target->area.enemies.empty())
            m_attacker = target->area.enemies.front()->getPlayerIndex();
    }

    // A count equal to kNegligibleEnemies is not yet an attack, though m_attacker and the threat
    // may already be set.
    m_underAttack = m_underAttackValue > FleetTarget::kNegligibleEnemies;
    if (m_underAttack) {
        m_haveBeenAttacked = true;
        m_lastTimeAttack = CpuCommon::now();
    }
}

MilitaryValues CpuFleetCommand::playerValues(int playerIndex) const {
    // A player with no stored values gets default ones. Using find() rather than operator[] also
    // avoids adding an entry.
    const auto found = m_playerValues.find(playerIndex);
    return found != m_playerValues.end() ? found->second : MilitaryValues{};
}

// Ordering

void CpuFleetCommand::processMilitary() {
    // Merging keeps every leader, so the places noted here hold for all the comparisons it makes.
    for (const auto& group : m_groups)
        group->notePlace();
    // Merging comes before activation, so that groups too small on their own can reach the minimum
    // together in the same turn.
    mergeGroups();
    activateGroups();

    for (const auto& group : m_groups) {
        if (group->isAwake())
            group->update();
    }
    // By index, since stragglers make new groups.
    for (std::size_t i = 0, count = m_groups.size(); i < count; ++i) {
        // The count was taken before the loop, so groups made for stragglers during it are not
        // themselves examined this turn.
        if (m_groups[i]->isAwake())
            splitOffStragglers(*m_groups[i]);
    }
}

// Each group of a fleet asks this of every other, so the tests that need only the two groups' own fields come
// first, then the distance, and only then those that reach into the partner's leader and state.
VKR_INLINE bool CpuFleetCommand::canMerge(const Joiner& joiner, const FleetGroup& partner) const {
    const CpuTuning& tuning = m_common.tuning;
    // Both limits are inclusive: with a maxGroupSize of 10, groups of 6 and 4 may merge, but 6 and
    // 5 may not. The test for an empty partner must stay ahead of getLeader(). An idle group may
    // join one in any state, any other only one in the same state. wouldHoldUp() relies on that
    // last rule.
    return &partner != &joiner.group && partner.getKind() == GroupKind::Military && !partner.getSquadrons().empty() &&
           joiner.size + partner.getSquadrons().size() <= tuning.maxGroupSize &&
           static_cast<std::uint32_t>(joiner.count + partner.getValues().count()) <= tuning.maxGroupValue &&
           distanceSq(joiner.place, partner.getNotedPlace()) < tuning.dynamicMergeDistSq &&
           !partner.getLeader().isSleeping() && !partner.getState().isInGate() &&
           (joiner.state == CpuStateID::Idle || joiner.state == partner.getStateId());
}

/// An attack that is under way joins only one that does the same, and is not behind it.
bool CpuFleetCommand::wouldHoldUp(const FleetGroup& group, const FleetGroup& partner) const {
    using Phase = AttackState::Phase;
    const AttackState* ours = group.asAttacker();
    // A group that isn't attacking, is still planning or is falling back has no progress to lose,
    // so it may join whichever partner was found.
    if (!ours || ours->getPhase() == Phase::Planning || ours->getPhase() == Phase::FallingBack)
        return false;

    // The dereference needs canMerge() to have passed first: a group in the Attack state is only
    // matched with a partner in that state, so the partner has an attacker here.
    const AttackState& theirs = *partner.asAttacker();
    // Refuses when the group is already attacking, the partner is retreating, their targets
    // differ, or just one of them is answering an attack on its home.
    if (ours->getPhase() == Phase::Attacking || theirs.getPhase() == Phase::FallingBack ||
        ours->getTargetId() != theirs.getTargetId() ||
        (ours->getPhase() == Phase::Responding) != (theirs.getPhase() == Phase::Responding))
        return true;
    if (ours->getPhase() != Phase::Advancing || theirs.getPhase() != Phase::Advancing)
        return false;

    // With both advancing, the group joins only a partner at least as near the target. At 7000
    // from it, a group refuses a partner at 9000, but the one at 9000 may join the one at 7000 on
    // its own turn. If the target is gone there is nothing to compare, and the merge is refused.
    const FleetTarget* target = m_targets.attack.find(ours->getTargetId());
    return !target || distance(partner.getPosition(), target->getPosition()) >
                          distance(group.getPosition(), target->getPosition());
}

// The groups are walked as removeGroupsIf() walks them, a group that merges away leaving its place to the last. The
// finder follows the list, so that each group finds the partner that a walk over the whole list would.
void CpuFleetCommand::mergeGroups() {
    // Up to a thousand groups of a side cost less to walk than to index: the walk stops at the first partner, which
    // comes soon until many groups are full.
    constexpr std::size_t kFewestToIndex = 1024;
    if (m_groups.size() < kFewestToIndex) {
        removeGroupsIf([this](FleetGroup& group) { return mergeAway(group, nullptr); });
        return;
    }
    // Entry i describes m_groups[i]. The finder answers with such positions, so the two must stay
    // in step through the whole loop.
    std::vector<MergeFinder::Group> groups;
    groups.reserve(m_groups.size());
    for (const auto& group : m_groups)
        groups.push_back({.place = group->getNotedPlace(),
                          .size = static_cast<std::uint32_t>(group->getSquadrons().size()),
                          .count = group->getValues().count(),
                          .mayBeJoined = group->getKind() == GroupKind::Military && !group->getSquadrons().empty()});
    const CpuTuning& tuning = m_common.tuning;
    // These are the same limits that canMerge() applies. Tighter ones here would hide partners
    // that it would accept.
    MergeFinder finder(
        groups,
        {.reachSq = tuning.dynamicMergeDistSq, .mostSize = tuning.maxGroupSize, .mostCount = tuning.maxGroupValue});
    for (std::uint32_t i = 0; i < m_groups.size();) {
        if (mergeAway(*m_groups[i], &finder)) {
            // The same swap as in removeGroupsIf(), written out because the finder has to repeat
            // it at the same index.
            std::swap(m_groups[i], m_groups.back());
            m_groups.pop_back();
            finder.removeAt(i);
        } else {
            ++i;
        }
    }
}

/// Returns whether the group has given its squadrons to another.
bool CpuFleetCommand::mergeAway(FleetGroup& group, MergeFinder* finder) {
    // Inactive groups may merge, which is how small ones grow to the size that activateGroups()
    // asks for.
    if (group.getKind() != GroupKind::Military || !group.isAwake() || group.getState().isInGate())
        return false;
    // Gathered once, so that these values are not fetched again for every partner compared.
    const Joiner joiner{.group = group,
                        .place = group.getPosition(),
                        .size = group.getSquadrons().size(),
                        .count = group.getValues().count(),
                        .state = group.getStateId()};
    // The finder passes over only groups that canMerge() refuses.
    std::optional<std::uint32_t> found;
    if (finder) {
        found = finder->findFirst(joiner.place, joiner.size, joiner.count,
                                  [&](std::uint32_t place) { return canMerge(joiner, *m_groups[place]); });
    } else if (const auto partner =
                   std::ranges::find_if(m_groups, [&](const auto& other) { return canMerge(joiner, *other); });
               partner != m_groups.end()) {
        found = static_cast<std::uint32_t>(partner - m_groups.begin());
    }
    // Only the first partner found is considered. If joining it would hold the group up, the group
    // stays as it is this turn, even if a later partner would have suited.
    if (!found || wouldHoldUp(group, *m_groups[*found]))
        return false;

    FleetGroup& partner = *m_groups[*found];
    // The squadrons are not taken out of the old group, so the caller must drop that group when
    // this returns true. Otherwise they would belong to two groups.
    for (Squadron* squadron : group.getSquadrons())
        partner.addSquadron(*squadron);
    // Refreshed at once, because later merges in the same pass check the partner's count against
    // maxGroupValue.
    partner.updateValues();
    if (finder)
        finder->update(*found, static_cast<std::uint32_t>(partner.getSquadrons().size()), partner.getValues().count());
    return true;
}

void CpuFleetCommand::activateGroups() {
    const CpuTuning& tuning = m_common.tuning;
    for (const auto& group : m_groups) {
        // Either enough squadrons or enough value will do, so a few strong squadrons can be
        // activated as well as many weak ones. The count is signed, and std::cmp_greater_equal
        // keeps a mixed comparison from turning a negative into a huge number.
        if (group->isAwake() && (group->getSquadrons().size() >= tuning.minSquadGroupSize ||
                                 std::cmp_greater_equal(group->getValues().count(), tuning.minSquadGroupValue)))
            group->activate();
    }
    // Done before idle groups are given work, so that the attack draws on them before the loop
    // below sets them to defend.
    if (m_attackNowFlag)
        sendAttackQuota();

    for (const auto& group : m_groups) {
        if (!group->isAwake() || group->getStateId() != CpuStateID::Idle)
            continue;
        // Builder and Gate groups, and military ones not yet active, match no branch and stay
        // idle.
        if (isReadyMilitary(*group))
            group->setState(CpuStateID::Defend);
        else if (group->getKind() == GroupKind::Scout)
            group->setState(CpuStateID::Scout);
        else if (group->getKind() == GroupKind::Platform)
            group->setState(CpuStateID::OneShot);
    }
}

void CpuFleetCommand::sendAttackQuota() {
    const auto ready = std::ranges::count_if(m_groups, [](const auto& group) { return isReadyMilitary(*group); });
    const auto attacking = std::ranges::count_if(
        m_groups, [](const auto& group) { return isReadyMilitary(*group) && group->asAttacker(); });
    // The share outside attackPercent is held back. With 10 ready groups, 2 already attacking and
    // attackPercent at 60, 4 are held back and 10 - 2 - 4 = 4 more are wanted. The result can be
    // negative when more already attack than the quota asks, and then none is sent.
    auto wanted =
        ready - attacking - toInt((100.0f - m_common.tuning.attackPercent) * static_cast<float>(ready) / 100.0f);

    // Idle groups are used up first, and defenders are taken only for what is still wanted.
    for (const CpuStateID state : {CpuStateID::Idle, CpuStateID::Defend}) {
        for (const auto& group : m_groups) {
            if (wanted > 0 && isReadyMilitary(*group) && group->isAwake() && group->getStateId() == state) {
                group->setState(CpuStateID::Attack);
                // Cleared only when a group is really sent, so a request made while none can go
                // stays pending for later turns.
                m_attackNowFlag = false;
                --wanted;
            }
        }
    }
}

void CpuFleetCommand::splitOffStragglers(FleetGroup& group) {
    if (group.getSquadrons().size() < 2)
        return;
    // The stragglers are gathered before any is removed, since removing members changes the list
    // being walked and could shift the group's position between tests. Failing either test is
    // enough: a fast squadron 12000 away is split off, and so is a near one moving at 3.
    const SquadronList stragglers = filtered(group.getSquadrons(), [&](const Squadron& member) {
        return distance(member.getPosition(), group.getPosition()) > kStragglerDistance ||
               speedOf(&member) < kStragglerSpeed;
    });
    for (Squadron* straggler : stragglers) {
        // Leaves the old group before assign() makes the new one, so that it is never in both. It
        // takes over the old group's active flag and need not qualify again.
        group.removeSquadron(*straggler);
        assign(*straggler, group.isActive());
    }
}

void CpuFleetCommand::processPassiveAbilities() {
    // Squadrons are collected over all the groups first, so that at most one order of each sort
    // goes out per call.
    SquadronList fieldsOn, fieldsOff, cloaksOn;
    for (const auto& group : m_groups) {
        for (Squadron* squadron : group->getSquadrons()) {
            // The first ship stands for the whole squadron, both for what it can do and for what
            // it is doing now.
            const Ship* ship = squadron->getFirstShip();
            if (!ship)
                continue;
            // Acts only when the field's state differs from what is wanted: on while fighting, off
            // otherwise. A squadron already in the right state gets no repeated order.
            if (ship->canDoAbility(AB_DefenseField) && isFighting(*squadron) != ship->isDoingAbility(AB_DefenseField))
                (isFighting(*squadron) ? fieldsOn : fieldsOff).add(squadron);
            // Cloaks are only ever switched on here, when the group has enemies near. Nothing in
            // this method switches them off.
            if (ship->canDoAbility(AB_Cloak) && !ship->isDoingAbility(AB_Cloak) && group->hasEnemiesNear())
                cloaksOn.add(squadron);
        }
    }

    if (!fieldsOn.empty())
        sendDefenseFieldOrder(fieldsOn, true, m_common.playerIndex());
    if (!fieldsOff.empty())
        sendDefenseFieldOrder(fieldsOff, false, m_common.playerIndex());
    if (!cloaksOn.empty())
        sendCloakOrder(cloaksOn, true, m_common.playerIndex());
}

// Saving. A loaded group starts its state afresh.

void CpuFleetCommand::saveStateMachines(SaveGameData& data) const {
    // The order of the writes is the format. loadStateMachines() must read the same items in the
    // same order, or everything after the first difference is misread.
    data.write(m_targets.defend);
    data.write(m_targets.attack);
    for (const std::int32_t choice : {m_targets.chosen, m_targets.previous, m_targets.capture, m_targets.chosenEnemy})
        data.write(choice);

    std::vector<SavedGroup> records;
    for (const auto& group : m_groups) {
        records.push_back({group->getKind(), group->isActive(), {}, group->getStateId()});
        for (const Squadron* squadron : group->getSquadrons())
            records.back().squadronIds.push_back(squadron->getID());
    }
    data.write(records);
}

void CpuFleetCommand::loadStateMachines(SaveGameData& data) {
    data.read(m_targets.defend);
    data.read(m_targets.attack);
    // The pointers let each value be read straight into m_targets, in the order in which
    // saveStateMachines() wrote them.
    for (std::int32_t* choice : {&m_targets.chosen, &m_targets.previous, &m_targets.capture, &m_targets.chosenEnemy})
        data.read(*choice);

    m_groups.clear();
    for (const SavedGroup& record : data.read<std::vector<SavedGroup>>()) {
        FleetGroup& group = *m_groups.emplace_back(std::make_unique<FleetGroup>(m_common, record.kind, record.active));
        for (const std::int32_t id : record.squadronIds) {
            Squadron* squadron = Universe::instance().findSquadronByID(id);
            // A squadron that can't be found or has no ships is skipped. Its group is kept even if
            // it ends up empty, and is left for fastUpdate() to deal with.
            if (!squadron || !squadron->hasShips())
                continue;
            group.addSquadron(*squadron);
            if (!squadron->isInHyperspace())
                registerDefendTarget(*squadron);
        }
        // Set last, so that the state starts with the group's squadrons already in place.
        group.setState(record.state);
    }
}
