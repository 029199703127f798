/*
 * Gathers squadrons into a group, gives each a place in a tree of places, and keeps both up to
 * date step by step. formStrikeGroup() enlists the squadrons, addSquadron() seats them, and
 * update() tracks the fight and seats them afresh after a loss. Membership is held twice, in
 * m_allSquadrons and as squadron IDs inside m_formation, so code that changes one must consider
 * the other. A group may lack a formation; its members then have no leader and no places.
 */
#include "Squadron/StrikeGroup.h"

#include "Command/CommandSupport.h"
#include "Debug/Debug.h"
#include "Ship/Ship.h"
#include "Sim/Save/SaveTable.h"
#include "Sim/Tuning/ITweak.h"
#include "Sim/Universe.h"
#include "Squadron/Squadron.h"
#include "Squadron/StrikeGroupFormationManager.h"

#include <algorithm>

namespace {

/// After a loss, the places are assigned afresh within this many steps.
constexpr int kReassignPeriod = 32;

// Every ship in the selection must already belong to a squadron, or this ends in a fatal error;
// objects that are not ships pass the check.
SquadronList squadronsOf(const Selection& ships) {
    SquadronList squadrons;
    for (const Sob* sob : ships)
        if (const Ship* ship = sob->asShip(); ship && !ship->getSquadron())
            dbFatalf("all ships should be in a squadron");
    squadrons.addSquadronsOfShips(ships);
    return squadrons;
}

// Only the first ship is examined, and it stands for the whole squadron.
bool canKeepStation(const Squadron& squadron) {
    return squadron.canDoCommand(OrderType::Move) && squadron.getFirstShip()->getCommandStaticInfo(CommandType::Move) &&
           !movesOnlyOnce(*squadron.getFirstShip());
}

}  // namespace

const SaveTable StrikeGroup::s_fields{"StrikeGroup",
                                      {saveField<&StrikeGroup::m_allSquadrons>("m_allSquadrons", Deterministic),
                                       saveField<&StrikeGroup::m_formation>("m_formation", Deterministic),
                                       saveField<&StrikeGroup::m_squadronsRemoved>("m_squadronsRemoved", Deterministic),
                                       saveField<&StrikeGroup::m_groupInCombat>("m_groupInCombat", Deterministic),
                                       saveField<&StrikeGroup::m_destination>("m_destination", Deterministic),
                                       saveField<&StrikeGroup::m_strikeGroupName>("m_strikeGroupName", Deterministic),
                                       saveField<&StrikeGroup::m_id>("m_id", Deterministic)}};

// Forming and splitting

StrikeGroup* StrikeGroup::formStrikeGroup(const SquadronList& squadrons, std::string_view formationName) {
    return formStrikeGroup(std::span(squadrons.begin(), squadrons.end()), formationName);
}

StrikeGroup* StrikeGroup::formStrikeGroup(std::span<Squadron* const> squadrons, std::string_view formationName) {
    // The check for an empty list comes first because subspan(1) and the division by the size
    // below both need at least one squadron.
    const StrikeGroupFormation* formation =
        squadrons.empty() ? nullptr : StrikeGroupFormationManager::instance().getFormation(formationName);
    if (!formation)
        return nullptr;

    Selection shipsToRepair(Selection::Untracked);
    for (const Squadron* squadron : squadrons.subspan(1))
        shipsToRepair.addSelection(squadron->getShips());

    vector3 centre;
    for (const Squadron* squadron : squadrons)
        centre += squadron->getPosition();
    // The mean counts each squadron once, whatever its number of ships: positions 0, 0 and 9 on
    // one axis give a centre of 3.
    centre /= static_cast<float>(squadrons.size());
    std::vector<Squadron*> innermostFirst(squadrons.begin(), squadrons.end());
    // The first squadron to be seated takes the vacant root, so the one nearest the centre starts
    // as leader until a slower one displaces it. The stable sort keeps the given order among equal
    // distances.
    std::ranges::stable_sort(innermostFirst, {},
                             [&](const Squadron* s) { return distanceSq(s->getPosition(), centre); });

    // The group copies the places, so the shared template stays empty for the next group. A
    // template without a root gives a group without a formation.
    StrikeGroup& group =
        Universe::instance().addStrikeGroup(std::make_unique<StrikeGroup>(formation->root.get(), formationName));
    for (Squadron* squadron : innermostFirst)
        group.enlistSquadron(*squadron, shipsToRepair);
    return &group;
}

// With members A, B and C and an order to B, A and C form a new group under the same formation
// name. An order to all three leaves nobody staying, so the group is left as it is, and so is one
// that is fighting in formation.
void StrikeGroup::splitForOrder(const SquadronList& squadrons) {
    for (StrikeGroup* group : collectStrikeGroups(squadrons)) {
        // The members are copied out first, so that no loop runs over m_allSquadrons while
        // squadrons leave.
        std::vector<Squadron*> leaving;
        std::vector<Squadron*> staying;
        for (Squadron* member : group->m_allSquadrons)
            (squadrons.contains(member) ? leaving : staying).push_back(member);
        if (!group->keepsFormation() || staying.empty())
            continue;
        for (Squadron* member : leaving)
            member->leaveStrikeGroup();
        formStrikeGroup(staying, group->m_strikeGroupName);
    }
}

std::vector<StrikeGroup*> StrikeGroup::collectStrikeGroups(const SquadronList& squadrons) {
    std::vector<StrikeGroup*> groups;
    for (const Squadron* squadron : squadrons)
        if (StrikeGroup* group = squadron->getStrikeGroup(); group && std::ranges::find(groups, group) == groups.end())
            groups.push_back(group);
    return groups;
}

std::vector<StrikeGroup*> StrikeGroup::collectStrikeGroups(const Selection& ships) {
    return collectStrikeGroups(squadronsOf(ships));
}

// Squadrons without a group do not matter, and a selection that touches no group yields true.
bool StrikeGroup::areStrikeGroupsWhole(const Selection& ships) {
    const SquadronList squadrons = squadronsOf(ships);
    return std::ranges::all_of(collectStrikeGroups(squadrons), [&](const StrikeGroup* group) {
        return std::ranges::all_of(group->m_allSquadrons,
                                   [&](const Squadron* member) { return squadrons.contains(member); });
    });
}

// Members

StrikeGroup::StrikeGroup() {
    // Registers for squadronRemoved(); the other constructor delegates here and so registers as
    // well.
    m_allSquadrons.addObserver(this);
}

StrikeGroup::StrikeGroup(const StrikeGroupFormationNode* formation, std::string_view name) : StrikeGroup() {
    m_strikeGroupName = name;
    if (formation)
        m_formation = std::make_unique<StrikeGroupFormationNode>(*formation, nullptr);
}

StrikeGroup::~StrikeGroup() {
    // Left to the member destructors, this list would go last, after m_formation. Emptying it here
    // means that any notice to the observer reaches an object that is still complete.
    m_allSquadrons.clear();
}

void StrikeGroup::postLoad() {
    // A group without a formation is valid, but a formation must start at a root, since offsets
    // and leader are found by climbing to it.
    saveCheck(!m_formation || m_formation->isRoot(), "the places of a strike group");
    for (const Squadron* member : m_allSquadrons)
        saveCheck(member->getStrikeGroup() == this, "the members of a strike group");
}

// Null also when the root place is vacant or its squadron has no ships left.
Squadron* StrikeGroup::getLeadSquadron() const {
    return m_formation ? m_formation->getSquadron() : nullptr;
}

// Repair is tested first, so a squadron that could do both never takes a place. One that can do
// neither is left out without notice.
void StrikeGroup::enlistSquadron(Squadron& squadron, const Selection& shipsToRepair) {
    if (squadron.canDoCommand(OrderType::Repair)) {
        squadron.repair(shipsToRepair, CommandOrigin::Game);
    } else if (canKeepStation(squadron)) {
        if (squadron.isDoing(CommandType::Parade))
            squadron.idle(CommandOrigin::Game);
        addSquadron(squadron);
        squadron.resetActiveCommand();
    }
}

void StrikeGroup::addSquadron(Squadron& squadron) {
    // A second entry would give the same squadron two places in the tree.
    if (!squadron.hasShips() || m_allSquadrons.contains(&squadron))
        return;
    squadron.setStrikeGroup(this);
    m_allSquadrons.pushBack(&squadron);
    if (m_formation)
        m_formation->assignSquadron(squadron);
    // Puts the goal just ahead of whoever leads after the seating, so that the next
    // setDestination() compares the new course with the leader's heading.
    if (const Squadron* leader = getLeadSquadron())
        m_destination = leader->getPosition() + leader->getOrientation().forward();
}

void StrikeGroup::removeSquadron(Squadron& squadron) {
    m_allSquadrons.remove(&squadron);
    if (m_formation)
        m_formation->removeSquadron(squadron);
}

// Only notes the loss; the remaining members are moved up later by update().
void StrikeGroup::squadronRemoved(Squadron* squadron) {
    m_squadronsRemoved = true;
    squadron->forgetStrikeGroup(*this);
}

// The step

bool StrikeGroup::update() {
    updateCombatState();
    if (m_allSquadrons.empty())
        return false;
    // The flag stays set until the scan falls due, so several losses in between cost one
    // reassignment. The index needs the check for an empty list above.
    if (const Ship* ship = m_allSquadrons[0]->getLeadShip();
        m_squadronsRemoved && ship && isScanDue(*ship, kReassignPeriod))
        reassignPlaces();
    return true;
}

// The leader starts a fight, and the last to stop ends it.
void StrikeGroup::updateCombatState() {
    // If the leader stops firing while a follower goes on, the group stays in combat; a follower
    // that fires alone does not start a fight.
    m_groupInCombat = m_formation && (m_groupInCombat ? m_formation->isAnyInCombat() : m_formation->isInCombat());
}

void StrikeGroup::reassignPlaces() {
    m_squadronsRemoved = false;
    if (!m_formation)
        return;
    // All places are vacated before the first is filled; otherwise a member could be seated anew
    // while its old place still held its ID. Places that were added to the tree remain.
    m_formation->clearSquadrons();
    for (Squadron* member : m_allSquadrons) {
        m_formation->assignSquadron(*member);
        member->resetActiveCommand();
    }
}

// Flying together

// While the leader's place is vacant there is nobody to keep station on.
std::optional<StrikeGroupPlace> StrikeGroup::getSquadronFormationOffset(const Squadron& squadron) const {
    // A lead squadron exists only with a formation, so m_formation needs no check of its own here.
    const StrikeGroupFormationNode* node =
        !m_groupInCombat && getLeadSquadron() ? m_formation->findNodeOfSquadron(squadron) : nullptr;
    return node ? std::optional(node->getOffset()) : std::nullopt;
}

float StrikeGroup::getFormationRadius() const {
    float radius = 0.0f;
    for (const Squadron* member : m_allSquadrons)
        if (const auto place = getSquadronFormationOffset(*member))
            radius = std::max(radius, place->offset.length());
    return radius;
}

// Unlike the offset, this is also answered during a fight.
float StrikeGroup::getSquadronSpeed(const Squadron& squadron) const {
    const StrikeGroupFormationNode* node = m_formation ? m_formation->findNodeOfSquadron(squadron) : nullptr;
    return node ? node->getSpeedFraction() : 0.0f;
}

void StrikeGroup::setDestination(const vector3& point) {
    if (const Squadron* leader = getLeadSquadron()) {
        const vector3 oldCourse = (m_destination - leader->getPosition()).normalized();
        const vector3 newCourse = (point - leader->getPosition()).normalized();
        // The threshold is negated, so only a sharp turn back counts: with a cosMirrorAngle of
        // 0.5, the courses must differ by more than 120 degrees.
        if (dot(oldCourse, newCourse) < -ITweak::i()->strikeGroupInfo.cosMirrorAngle)
            m_formation->mirror();
    }
    // Stored last, because the old course above is worked out from the previous destination.
    m_destination = point;
}
