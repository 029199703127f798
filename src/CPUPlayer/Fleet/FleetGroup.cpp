/*
 * Holds squadrons that act together and steps whichever of five state objects is current; these
 * are built once with the group and live as long as it does. When the current state's step returns
 * false, control falls back to the idle state. Queries about members read the squadrons live,
 * while the values and the centre are as old as the last updateValues(). The group's position is
 * its first squadron's, so it may be asked for only while the group has one.
 */
#include "CPUPlayer/Fleet/FleetGroup.h"

#include "CPUPlayer/AllianceAnalysis.h"
#include "CPUPlayer/CpuCommon.h"
#include "CPUPlayer/Fleet/AttackState.h"
#include "CPUPlayer/Fleet/GroupOrders.h"
#include "Command/Command.h"
#include "Sob/Sob.h"
#include "Squadron/Squadron.h"

#include <algorithm>

namespace {

bool isHeadedFor(const Squadron& squadron, CommandType type, const vector3& point, float radius) {
    const Command* command = squadron.getCommandOfType(type);
    return command && distance(command->getDestination(), point) <= radius;
}

/// Neither near the point nor on its way there; one that is fighting on its way has stopped.
bool isAway(const Squadron& member, const vector3& point, float radius, bool attacking) {
    // With a radius of 1000, a member 3000 away whose move order ends 500 from the point does not
    // count as away. An attack-move there counts likewise, unless the caller says the member is
    // attacking.
    return distance(member.getPosition(), point) > radius && !isHeadedFor(member, CommandType::Move, point, radius) &&
           (attacking || !isHeadedFor(member, CommandType::AttackMove, point, radius));
}

}  // namespace

// The states must stand in the order of the CpuStateID values, because setState() and update()
// index the array by id. The group begins in the idle state without a call to enter().
FleetGroup::FleetGroup(CpuCommon& common, GroupKind kind, bool active)
    : m_common(common), m_kind(kind), m_active(active), m_states{std::make_unique<IdleState>(common, *this),
                                                                 std::make_unique<AttackState>(common, *this),
                                                                 std::make_unique<DefendState>(common, *this),
                                                                 std::make_unique<ScoutState>(common, *this),
                                                                 std::make_unique<OneShotState>(common, *this)},
      m_state(m_states[0].get()) {}

FleetGroup::~FleetGroup() = default;

// An id that names no state, as from a damaged file, changes nothing.
void FleetGroup::setState(CpuStateID id) {
    // A negative id turns into a huge unsigned index, so this one comparison rejects both ends of
    // the range.
    const auto index = static_cast<std::size_t>(id);
    if (index >= m_states.size())
        return;
    m_state = m_states[index].get();
    m_state->enter();
}

const AttackState* FleetGroup::asAttacker() const {
    return dynamic_cast<const AttackState*>(m_state);
}

void FleetGroup::update() {
    // The fallback skips enter(), so the idle state resumes the phase it was left in; setState()
    // would reset that phase.
    if (!m_state->update())
        m_state = m_states[static_cast<std::size_t>(CpuStateID::Idle)].get();
}

void FleetGroup::addSquadron(Squadron& squadron) {
    m_squadrons.add(&squadron);
    m_state->onSquadronJoined(squadron);
}

const vector3& FleetGroup::getPosition() const {
    return getLeader().getPosition();
}

void FleetGroup::notePlace() {
    if (!m_squadrons.empty())
        m_notedPlace = getPosition();
}

void FleetGroup::updateValues() {
    m_values = MilitaryValues::of(m_squadrons);
    m_centre = m_squadrons.getAveragePosition();
}

bool FleetGroup::any(const std::function<bool(const Squadron&)>& test) const {
    return std::ranges::any_of(m_squadrons, [&](const Squadron* member) { return test(*member); });
}

bool FleetGroup::isAwake() const {
    return !m_squadrons.empty() && !any(&Squadron::isSleeping);
}

bool FleetGroup::hasLivingShip() const {
    return any(
        [](const Squadron& member) { return !member.getShips().all([](const Sob* ship) { return ship->isDead(); }); });
}

bool FleetGroup::hasCommandOfType(CommandType type) const {
    return any([&](const Squadron& member) { return member.getCommandOfType(type) != nullptr; });
}

bool FleetGroup::hasEnemiesNear() const {
    return any([&](const Squadron& member) {
        const AnalysisArea* area = m_common.allianceAnalysis->areaOf(member);
        return area && !area->enemies.empty();
    });
}

float FleetGroup::spreadAround(const vector3& point) const {
    float farthest = 0.0f;
    // Sleeping members are passed over, so an empty or wholly sleeping group has a spread of 0.
    for (const Squadron* member : m_squadrons) {
        if (!member->isSleeping())
            farthest = std::max(farthest, distance(member->getPosition(), point));
    }
    return farthest;
}

SquadronList FleetGroup::toGather(const vector3& point, float radius) const {
    return filtered(m_squadrons, [&](const Squadron& member) {
        return isAway(member, point, radius, member.getCommandOfType(CommandType::Attack) != nullptr);
    });
}

SquadronList FleetGroup::toRegroup(const vector3& point, float radius) const {
    return filtered(m_squadrons, [&](const Squadron& member) {
        // An attack order alone selects the member here, wherever it is, so isAway() need only
        // judge those without one.
        return member.getCommandOfType(CommandType::Attack) || isAway(member, point, radius, false);
    });
}
