/*
 * Keeps the player's numbered object lists (selected, inspected, band box, mouse over and the
 * control groups) and mirrors membership as a local mark on the objects. For picking,
 * rebuildGroupTargets renews the merged group targets, collectMouseOverCandidates gathers what
 * lies under the pointer, pickMouseOver scores that, and selectMouseOver turns the result into the
 * selection; bandBoxSelect and selectBandBox do the same for a dragged box. Selected and Inspected
 * share one mark, so code that takes an object out of one list has to look at the other before
 * dropping it. Larger changes run under a ManyChanges hold, which puts the summary off until the
 * outermost hold ends. The SelectionTest functions at the end classify single objects relative to
 * the local player, and both picking and filtering rest on them.
 */
#include "MainUI/UISelection.h"

#include "Command/Hyperspace/FormHyperspaceGateCommand.h"
#include "MainUI/MainUI.h"
#include "MainUI/MainUIImpl.h"
#include "MainUI/PingManager.h"
#include "MainUI/PlayerSelection.h"
#include "MainUI/SelectionPriorities.h"
#include "MainUI/SensorsBlobs.h"
#include "Rules/Players/AllianceManager.h"
#include "Rules/Players/FamilyList.h"
#include "Rules/Players/Player.h"
#include "Rules/Subsystems/SubSystem.h"
#include "Ship/AbilityType.h"
#include "Ship/Ship.h"
#include "Ship/ShipStatic.h"
#include "Sim/CommandType.h"
#include "Sim/SobType.h"
#include "Sim/Universe.h"
#include "SimVis/Camera/Camera.h"
#include "SimVis/ResGroupMan.h"
#include "SimVis/View/DrawnPose.h"
#include "SimVis/View/SobViewState.h"
#include "SimVis/View/Viewer.h"
#include "Sob/Resource/Resource.h"
#include "Sob/Static/SobStatic.h"
#include "Squadron/Squadron.h"
#include "UI/UIScreenManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>

namespace {

// Without a screen manager the pointer counts as free, so picking goes on.
bool screensHaveMouse() {
    const UIScreenManager* screens = UIScreenManager::instance();
    return screens && screens->isPointerOverInterface();
}

// With no local player this is the neutral index, so the ownership tests below then compare
// against neutral.
int localIndex() {
    const Player* local = Universe::instance().getLocalPlayer();
    return local ? local->getIndex() : Player::kNeutralIndex;
}

// Null when there is no viewer, so callers have to test the result before reading it.
const SelTarg* targetOf(const Sob& sob) {
    const Viewer* viewer = Viewer::instance();
    return viewer ? viewer->getSelectionTarget(sob) : nullptr;
}

/// The factors of the priorities record that apply to the object.
float selectionPriority(const Sob* sob, const SelectionPriorities& priorities) {
    using namespace SelectionTest;
    // The result is a product that starts from the type factor. A type factor of 2.0, an enemy
    // factor of 1.5 and one active ability at 0.5 give 1.5.
    float f = priorities.byType(int(sob->getSobType()));
    const struct {
        int owner;
        bool (*holds)(const Sob*);
    } relations[] = {{SelectionPriorities::Friendly, isControllableByLocalPlayer},
                     {SelectionPriorities::Enemy, isEnemy},
                     {SelectionPriorities::Allied, isAllied},
                     {SelectionPriorities::Neutral, isNeutral}};
    // At most one relation counts: the loop stops at the first that has a factor other than 1.0
    // and holds. A factor of 1.0 would change nothing, so its test is skipped.
    for (const auto& [owner, holds] : relations) {
        if (priorities.byOwner(owner) != 1.0f && holds(sob)) {
            f *= priorities.byOwner(owner);
            break;
        }
    }
    // Abilities, unlike relations, stack: every active one with a factor of its own multiplies the
    // result.
    if (const Ship* ship = sob->asShip())
        for (int ability = 0; ability < SelectionPriorities::kAbilityCount; ++ability)
            if (priorities.byAbility(ability) != 1.0f && ship->isDoingAbility(AbilityType(ability)))
                f *= priorities.byAbility(ability);
    return f;
}

// Distances below 1 are raised to 1, which keeps the logarithm at zero or above. A distance of 100
// gives about 4.6.
float logDistance(const Sob* sob) {
    return std::log(std::max(viewOf(*sob).distanceToCamera, 1.0f));
}

/// Up to this many leaving members are taken out one by one; more leave in one pass over the selection.
constexpr std::size_t kFewLeaving = 8;

}  // namespace

// The front member is the primary one, because setSelection adds its primary before the others.
const Sob* getFirstSelectedSob() {
    const UISelection* selection = UISelection::instance();
    return selection && !selection->getSelected().empty() ? selection->getSelected().front() : nullptr;
}

// Null until the main UI exists, so callers outside it must check.
UISelection* UISelection::instance() {
    return MainUI::exists() ? &MainUI::instance()->selection() : nullptr;
}

UISelection::UISelection() {
    for (Selection& selection : m_selections)
        selection.setFlag(Selection::Ordered);
    clearAll();
}

// The links on the objects point at entries of m_groupTargets, so they go while those entries
// still exist.
UISelection::~UISelection() {
    clearGroupTargetLinks();
    m_groupTargets.clear();
}

// Control groups take consecutive bits from FirstHotkeyGroup upwards: group 1 shifts by 0, group 3
// by 2. The flag enumeration must keep that run of bits free for them.
std::uint32_t UISelection::markOf(int number) {
    switch (number) {
    case Selected:
    case Inspected: return std::uint32_t(SobLocalFlag::Selected);
    case BandBox: return std::uint32_t(SobLocalFlag::SelectionPreview);
    case MouseOver: return std::uint32_t(SobLocalFlag::SelectionHighlight);
    default: return std::uint32_t(SobLocalFlag::FirstHotkeyGroup) << (number - FirstControlGroup);
    }
}

// Holds nest through a counter, so a method that opens one can call another that does the same.
UISelection::ManyChanges::ManyChanges(UISelection& selection) : m_selection(selection) {
    ++m_selection.m_manyChanges;
}

// Only the end of the outermost hold runs the summary, and only if one was asked for meanwhile.
// The due flag is lowered before the call, so a request raised while the summary runs is not wiped
// out.
UISelection::ManyChanges::~ManyChanges() {
    if (--m_selection.m_manyChanges > 0 || !m_selection.m_summaryDue)
        return;
    m_selection.m_summaryDue = false;
    if (m_selection.m_summary)
        m_selection.m_summary->summarise();
}

// True means that a hold is open and the summary has been noted for its end; false means that
// nothing is holding it back.
bool UISelection::postponeSummary() {
    if (m_manyChanges == 0)
        return false;
    m_summaryDue = true;
    return true;
}

// Takes out the members for which the predicate holds and returns them in list order. The marks on
// the objects are left alone, so the caller has to drop them where no other list needs them.
template <class Leaves>
std::vector<Sob*> UISelection::removeWhere(int number, Leaves leaves) {
    const ManyChanges hold(*this);
    Selection& selection = m_selections[number];
    const auto first = std::find_if(selection.begin(), selection.end(), leaves);
    if (first == selection.end())
        return {};
    // Everything before the first match is already known to stay, so the predicate is not run on
    // it again. Both parts are copied out before the list changes.
    std::vector<Sob*> kept(selection.begin(), first);
    std::vector<Sob*> left{*first};
    for (auto member = first + 1; member != selection.end(); ++member)
        (leaves(*member) ? left : kept).push_back(*member);
    // Eight leaving members are removed singly; with nine the list is rebuilt from the kept ones.
    if (left.size() <= kFewLeaving) {
        for (Sob* sob : left)
            selection.remove(sob);
        return left;
    }
    // Each removal from the middle would shift the rest: the selection is emptied and the others come back in order.
    selection.clear();
    for (Sob* sob : kept)
        selection.append(sob);
    return left;
}

// Refuses null and duplicates. True means newly added, which is the callers' cue to set the mark;
// this method does not set it.
bool UISelection::addTo(int number, Sob* sob) {
    if (!sob || m_selections[number].contains(sob))
        return false;
    m_selections[number].append(sob);
    return true;
}

// Leaves the mark on the object, since only the caller knows whether another list still needs it.
bool UISelection::removeFrom(int number, Sob* sob) {
    return m_selections[number].remove(sob);
}

// The marks go first, because the list is the record of who carries them. A mark shared with
// another list is dropped too, and the caller has to restore it.
void UISelection::clearSlot(int number, std::uint32_t mark) {
    for (Sob* sob : m_selections[number])
        sob->setLocalFlags(SobLocalFlag(mark), false);
    m_selections[number].clear();
    m_squadronCounts[number] = 0;
}

// Group 0 stands for the inspected objects, and group 1 is the slot at FirstControlGroup. A number
// out of range gives a shared empty list, so the returned reference is valid for any input.
const Selection& UISelection::getControlGroup(int group) const {
    static const Selection none;
    if (group == 0)
        return m_selections[Inspected];
    return isGroup(group) ? m_selections[FirstControlGroup - 1 + group] : none;
}

// Null or an object already selected changes nothing, as addTo refuses both.
void UISelection::select(Sob* sob) {
    if (addTo(Selected, sob))
        sob->setSelected(true);
}

void UISelection::selectList(const Selection& sobs) {
    const ManyChanges hold(*this);
    // The loop runs over a copy, so it is not disturbed if the argument is a list that select
    // changes.
    for (Sob* sob : sobs.snapshot())
        select(sob);
}

void UISelection::addInspected(Sob* sob) {
    if (addTo(Inspected, sob))
        sob->setSelected(true);
}

void UISelection::addInspected(const Selection& sobs) {
    for (Sob* sob : sobs.snapshot())
        addInspected(sob);
}

// One ship of a squadron brings in the whole squadron. The object must not be null, as it is read
// before addTo could refuse it.
void UISelection::addBandBox(Sob* sob) {
    const Ship* ship = sob->asShip();
    const Squadron* squadron = ship ? ship->getSquadron() : nullptr;
    const auto add = [&](Sob* member) {
        if (addTo(BandBox, member))
            member->setLocalFlags(SobLocalFlag::SelectionPreview, true);
    };
    if (!squadron) {
        add(sob);
        return;
    }
    for (Sob* member : squadron->getShips())
        add(member);
}

// Only ships and subsystems have to pass isSelectable. That test refuses other types except
// waypoints, so applying it to everything would keep resources from being highlighted.
void UISelection::addMouseOver(Sob* sob) {
    const bool needsSelectable = sob->asShip() || sob->asSubSystem();
    if (needsSelectable && !SelectionTest::isSelectable(sob))
        return;
    if (addTo(MouseOver, sob))
        sob->setLocalFlags(SobLocalFlag::SelectionHighlight, true);
}

void UISelection::clearSelected() {
    const ManyChanges hold(*this);
    clearSlot(Selected, markOf(Selected));
    // An inspected object keeps the mark that it shares with the selection.
    for (Sob* sob : m_selections[Inspected])
        sob->setSelected(true);
}

// Clearing strips the shared mark from objects that are also selected, so it is set again on the
// whole selection.
void UISelection::clearInspected() {
    clearSlot(Inspected, markOf(Inspected));
    for (Sob* sob : m_selections[Selected])
        sob->setSelected(true);
}

void UISelection::clearBandBox() {
    clearSlot(BandBox, markOf(BandBox));
}

void UISelection::clearMouseOver() {
    clearSlot(MouseOver, markOf(MouseOver));
}

// Control groups are kept. clearSelected marks the inspected objects again, but clearInspected
// follows and finds the selection empty, so no selected mark remains.
void UISelection::clearAll() {
    const ManyChanges hold(*this);
    clearSelected();
    clearInspected();
    clearBandBox();
    clearMouseOver();
}

// The mark stays while the object is still inspected.
void UISelection::deselectShip(Sob* sob) {
    if (removeFrom(Selected, sob) && !m_selections[Inspected].contains(sob))
        sob->setSelected(false);
}

void UISelection::deselectShips(const Selection& sobs) {
    const ManyChanges hold(*this);
    // The size of the request decides here, not the number of members that really leave.
    if (sobs.size() <= kFewLeaving) {
        for (Sob* sob : sobs.snapshot())
            deselectShip(sob);
        return;
    }
    // The set is built before anything is removed, so the argument may be the selection itself. It
    // also spares a search through the argument for each selected member.
    const std::unordered_set<const Sob*> leaving(sobs.begin(), sobs.end());
    for (Sob* sob : removeWhere(Selected, [&](const Sob* member) { return leaving.contains(member); }))
        if (!m_selections[Inspected].contains(sob))
            sob->setSelected(false);
}

// The primary goes in first and so becomes the front member; when it turns up again among the
// others, addTo skips it. Members A, B, C with primary B give B, A, C.
void UISelection::setSelection(const Selection& sobs, Sob* primary) {
    const std::vector<Sob*> members = sobs.snapshot();  // `sobs` may be one of ours
    const ManyChanges hold(*this);
    clearSelected();
    clearInspected();
    if (primary)
        select(primary);
    for (Sob* sob : members)
        select(sob);
}

// Null leaves nothing selected or inspected.
void UISelection::selectOnly(Sob* sob) {
    const ManyChanges hold(*this);
    clearSelected();
    clearInspected();
    select(sob);
}

// The copy is taken before the clearing, which would otherwise empty the argument if it is the
// selected or inspected list. The plain selection ends up empty.
void UISelection::setInspected(const Selection& sobs) {
    const std::vector<Sob*> members = sobs.snapshot();
    const ManyChanges hold(*this);
    clearSelected();
    clearInspected();
    for (Sob* sob : members)
        addInspected(sob);
}

// Replaces the selection but leaves inspected objects as they are. If nothing was under the
// pointer, the selection ends up empty.
void UISelection::selectMouseOver() {
    const std::vector<Sob*> members = m_selections[MouseOver].snapshot();
    const ManyChanges hold(*this);
    clearSelected();
    clearMouseOver();
    for (Sob* sob : members)
        select(sob);
}

// The copy has to come before clearBandBox, which empties the list it is taken from.
void UISelection::selectBandBox() {
    const std::vector<Sob*> members = m_selections[BandBox].snapshot();
    const ManyChanges hold(*this);
    clearSelected();
    clearBandBox();
    for (Sob* sob : members)
        select(sob);
}

// The old highlight goes before the interface test, so it also vanishes when the pointer moves
// onto a screen. Unlike addMouseOver, this does not test whether the objects are selectable.
void UISelection::setMouseOver(const Selection& sobs, Sob* primary) {
    const std::vector<Sob*> members = sobs.snapshot();
    clearMouseOver();
    if (screensHaveMouse())
        return;
    const auto add = [&](Sob* sob) {
        if (addTo(MouseOver, sob))
            sob->setLocalFlags(SobLocalFlag::SelectionHighlight, true);
    };
    if (primary)
        add(primary);
    for (Sob* sob : members)
        add(sob);
    // Clearing set the count to zero and adding does not update it, so it is worked out once the
    // list is complete.
    countSquadrons(MouseOver);
}

void UISelection::pruneInvisible(int number) {
    const int player = localIndex();
    // What is the player's own or an ally's is never out of sight, even before the first sensor pass.
    const auto unseen = [player](const Sob* sob) {
        return sob->getSobType() != SobType::Waypoint && !SelectionTest::isControllableByLocalPlayer(sob) &&
               !SelectionTest::isAllied(sob) && sob->getVisibility().getState(player) == VisibilityState::Unknown;
    };
    // The shared mark is dropped only if the other of the two lists does not hold the object.
    for (Sob* sob : removeWhere(number, unseen))
        if ((number == Selected || number == Inspected) &&
            !m_selections[number == Selected ? Inspected : Selected].contains(sob))
            sob->setSelected(false);
}

// Picking

const Selection& UISelection::collectMouseOverCandidates(const Selection& sobs, float px, float py) {
    const MainUI* ui = MainUI::instance();
    const bool waypointsPickable = ui && ui->impl().waypointMode;
    // The candidates are filled in two runs, first the objects hit on their own and then the
    // members of one group target. pickMouseOver relies on that order.
    m_candidates.clear();
    for (Sob* sob : sobs) {
        const SelTarg* target = targetOf(*sob);
        if (!target || sob->isRetired() || sob->isCulled())
            continue;
        switch (sob->getSobType()) {
        case SobType::WeaponFire:
        case SobType::Volume:
        case SobType::Nebula:
        case SobType::DefenseField: continue;
        case SobType::Waypoint:
            // Waypoints can be picked only while the UI is in waypoint mode.
            if (!waypointsPickable)
                continue;
            break;
        default: break;
        }
        const SobStatic& type = sob->getSobStatic();
        if (target->depth > type.selectionLimit)
            continue;
        // The type's size limits are compared with the squared diameter: a radius of 0.05 gives
        // 0.01. A maximum of zero or less means no upper limit.
        const float diameterSq = square(2.0f * target->radius);
        if (diameterSq < type.selectionSizeMin || (type.selectionSizeMax > 0.0f && diameterSq > type.selectionSizeMax))
            continue;
        // A member whose group target ranks at least as high is left to that group, and can come
        // in with it further down.
        if (const MetaSelTarg* group = getGroupTarget(*sob); group && group->priority >= type.selectionPriority)
            continue;
        if (target->hitTest(px, py))
            m_candidates.append(sob);
    }
    // pickMouseOver measures its distances from this stored position.
    m_mouseX = px;
    m_mouseY = py;
    // Marks the border between the two runs: with 3 individual hits, index 3 and above came in
    // through the group.
    m_individualCandidates = unsigned(m_candidates.size());

    // A later group replaces the current choice only if it is strictly nearer and not lower in
    // priority. At equal distance the earlier one stays.
    const MetaSelTarg* nearest = nullptr;
    float nearestDistanceSq = std::numeric_limits<float>::max();
    for (const auto& group : m_groupTargets) {
        if (!group->hitTest(px, py))
            continue;
        const float distanceSq = square(group->x - px) + square(group->y - py);
        if (distanceSq < nearestDistanceSq && (!nearest || group->priority >= nearest->priority)) {
            nearest = group.get();
            nearestDistanceSq = distanceSq;
        }
    }
    m_candidateGroup = nearest;
    // A member that was also hit on its own is not repeated and keeps its place in the individual
    // run.
    if (nearest)
        for (Sob* member : nearest->members)
            if (!m_candidates.contains(member))
                m_candidates.append(member);
    return m_candidates;
}

// Works on what the last collectMouseOverCandidates stored, so that call has to come first, with
// no rebuildGroupTargets in between, which would forget the candidate group.
void UISelection::pickMouseOver(const SelectionPriorities& priorities, const SelectionMix& mix) {
    clearMouseOver();
    if (m_candidates.empty() || screensHaveMouse())
        return;
    Sob* winner = nullptr;
    std::size_t winnerIndex = 0;
    float best = 0.0f;
    for (std::size_t i = 0; i < m_candidates.size(); ++i) {
        Sob* sob = m_candidates[i];
        const float p = selectionPriority(sob, priorities) * sob->getSobStatic().selectionPriority;
        const SelTarg* target = targetOf(*sob);
        // An object without a target is treated as endlessly far from the pointer, which ruins its
        // score when the distance modifier is positive.
        const float e = target ? std::sqrt(square(target->x - m_mouseX) + square(target->y - m_mouseY))
                               : std::numeric_limits<float>::max();
        const float L = logDistance(sob);
        // A priority factor of zero therefore rules an object out, however near the pointer it is.
        if (L > mix.depthLogMax || p <= 0.0f)
            continue;
        // Nearness to the pointer, priority and nearness to the camera add up. With e 0.1,
        // dist2DModifier 2, p 3, depthLogMax 10, L 4 and depthModifier 0.5 the score is 1.8 + 3 +
        // 3 = 7.8.
        const float score = (1.0f - e) * mix.dist2DModifier + p + (mix.depthLogMax - L) * mix.depthModifier;
        // On a tie the earlier candidate stays, so an individual hit beats a group member with the
        // same score.
        if (score > 0.0f && (!winner || score > best)) {
            winner = sob;
            winnerIndex = i;
            best = score;
        }
    }
    if (!winner)
        return;
    // A member's link may name another group than the one under the pointer that brought it in.
    const MetaSelTarg* group = winnerIndex >= m_individualCandidates ? m_candidateGroup : nullptr;
    const auto add = [&](Sob* sob) {
        if (addTo(MouseOver, sob))
            sob->setLocalFlags(SobLocalFlag::SelectionHighlight, true);
    };
    // If a member that came in through the group wins, the whole group is highlighted, not just
    // that member.
    if (group)
        for (Sob* member : group->members)
            add(member);
    else
        add(winner);
    countSquadrons(MouseOver);
}

// The filter bits are alternatives: one that accepts the object is enough. A ship or subsystem
// that cannot be selected at present is refused whatever the bits say.
bool UISelection::passesFilter(const Sob& object, std::uint32_t filter) const {
    using namespace SelectionTest;
    using namespace BandBoxFilter;
    const Sob* sob = &object;
    if (sob->getSobType() == SobType::Waypoint && (filter & Waypoints))
        return true;
    if ((filter & Harvestable) && isHarvestable(sob))
        return true;
    if ((sob->asShip() || sob->asSubSystem()) && !isSelectable(sob))
        return false;
    if (((filter & Controllable) && isControllableByLocalPlayer(sob)) ||
        ((filter & AttackableEnemy) && isAttackableEnemy(sob)) || ((filter & Attackable) && isAttackable(sob)) ||
        ((filter & SpecialAttackable) && isAttackableEnemy(sob)) ||
        ((filter & GuardTarget) && isGuardOrMoveTarget(sob)) || ((filter & Repairable) && isRepairable(sob)))
        return true;
    // With m_militarySelection set, this bit accepts whatever the player controls; otherwise it
    // accepts only own military ships.
    if (filter & Military)
        return m_militarySelection ? isControllableByLocalPlayer(sob) : isOwnMilitaryShip(sob);
    return false;
}

void UISelection::bandBoxSelect(const Selection& sobs, const ScreenRect& box, std::uint32_t filter,
                                const SelectionPriorities& priorities, const SelectionMix& mix) {
    clearBandBox();
    // The covered share has to exceed this value; reaching it exactly is not enough.
    const float needed = mainUITweaks().selectionAreaNeeded;
    struct Result {
        Sob* sob;
        float score;
    };
    std::vector<Result> results;
    // Starts at the lowest float, so the first score replaces it even when negative.
    float best = std::numeric_limits<float>::lowest();
    // Scores like pickMouseOver but without the pointer distance, which means nothing for a box.
    // Objects beyond the depth limit are dropped here.
    const auto consider = [&](Sob* sob) {
        const float L = logDistance(sob);
        if (L > mix.depthLogMax)
            return;
        const float score = selectionPriority(sob, priorities) * sob->getSobStatic().selectionPriority +
                            (mix.depthLogMax - L) * mix.depthModifier;
        results.push_back({sob, score});
        best = std::max(best, score);
    };

    // One covered group target offers its members together, without testing their own coverage.
    // The filter still applies to each member.
    for (const auto& group : m_groupTargets) {
        if (group->depth <= 0.0f || group->members.empty() || !(group->flags & MetaSelTarg::Clickable) ||
            group->coverage(box) <= needed)
            continue;
        for (Sob* member : group->members)
            if (passesFilter(*member, filter))
                consider(member);
    }
    for (Sob* sob : sobs) {
        const SobType type = sob->getSobType();
        const SelTarg* target = targetOf(*sob);
        if (type == SobType::Pebble || type == SobType::Cloud || !target || target->depth < 0.0f ||
            target->depth > sob->getSobStatic().selectionLimit || sob->isRetired())
            continue;
        // Members of a group that ranks at least as high are decided by the group loop above.
        // Members of a lower group may be listed twice, and addTo drops the repeat.
        if (const MetaSelTarg* group = getGroupTarget(*sob);
            group && group->priority >= sob->getSobStatic().selectionPriority)
            continue;
        if (!passesFilter(*sob, filter) || target->coverage(box) <= needed)
            continue;
        consider(sob);
    }

    // Military ships push out the rest only when the box holds both kinds. One military ship among
    // three results leaves that one; none among three leaves the three as they are.
    if (m_militarySelection && (filter & BandBoxFilter::Controllable) && !results.empty()) {
        const auto military = [](const Result& r) { return SelectionTest::isOwnMilitaryShip(r.sob); };
        if (std::ranges::any_of(results, military) && !std::ranges::all_of(results, military))
            std::erase_if(results, [&](const Result& r) { return !military(r); });
    }
    // Checked after the military narrowing, so it describes the results that are really left.
    const bool someShip = std::ranges::any_of(results, [](const Result& r) { return r.sob->asShip() != nullptr; });
    for (const Result& result : results) {
        // Keeps only scores close enough to the best: with priorityMin 0.5 and a best score of 8,
        // anything below 4 is dropped.
        if (result.score < mix.priorityMin * best)
            continue;
        const SobType type = result.sob->getSobType();
        // Subsystems and waypoints are taken only when the box caught no ship.
        if (someShip && (type == SobType::SubSystem || type == SobType::Waypoint))
            continue;
        // Brings in the rest of the squadron too, even members outside the box.
        addBandBox(result.sob);
    }
}

// The type comes from the first object under the pointer, which must be the player's own ship in a
// squadron. Matches are added to the current selection, not put in its place.
void UISelection::selectSameTypeOnScreen(const Selection& sobs) {
    const Selection& over = getMouseOver();
    if (over.empty() || !SelectionTest::isOwnShip(over.front()))
        return;
    // isOwnShip has already established that this is a ship, so the pointer is not null here.
    const Squadron* squadron = over.front()->asShip()->getSquadron();
    if (!squadron)
        return;
    const float needed = mainUITweaks().selectionAreaNeeded;
    const ManyChanges hold(*this);
    for (Sob* sob : sobs) {
        const Ship* ship = sob->asShip();
        const SelTarg* target = targetOf(*sob);
        if (!ship || !target || !SelectionTest::isSelectable(sob) || !SelectionTest::isOwnShip(sob) ||
            !ship->getSquadron() || ship->getSquadron()->getTypeKey() != squadron->getTypeKey())
            continue;
        // The rectangle spans the whole screen in coordinates from 0 to 1.
        if (target->coverage({0.0f, 0.0f, 1.0f, 1.0f}) > needed)
            select(sob);
    }
}

void UISelection::rebuildGroupTargets(const Camera& camera, const Selection*, SensorsBlobList* blobs,
                                      bool inSensorsView) {
    // The links go first: a member that died since the last frame has left the targets, but not the links.
    clearGroupTargetLinks();
    // This points into m_groupTargets and would dangle once the list is emptied.
    m_candidateGroup = nullptr;
    m_groupTargets.clear();
    if (blobs)
        blobs->registerTargets(camera, *this);
    if (const PingManager* pings = PingManager::instance())
        pings->addPickTargets(camera, inSensorsView, *this);
    addGroupTargetsOfSquadrons(camera);
    // Linking waits until the blobs, pings and squadrons have added their targets. A member of
    // several groups is linked to the one with the highest priority, and on a tie to the one added
    // first.
    for (const auto& group : m_groupTargets)
        for (Sob* member : group->members)
            if (const MetaSelTarg* linked = getGroupTarget(*member); !linked || linked->priority < group->priority)
                setGroupTarget(*member, group.get());
}

void UISelection::addGroupTargetsOfSquadrons(const Camera& camera) {
    const auto offer = [&](const Selection& members) {
        // A merged target needs at least two members, of which at least one is in the render list.
        if (members.size() < 2 || members.none([](const Sob* sob) { return isInRenderList(*sob); }))
            return;
        vector3 low, high, centre;
        if (getRenderBounds(members, &low, &high, &centre) <= 0.0f)
            return;
        // The full diagonal of the bounds serves as the radius: a box of 3 by 4 by 0 gives 5.
        const float worldRadius = (high - low).length();
        SelTarg projected;
        projected.project(centre, worldRadius, matrix3(), 0.0f, camera);
        const Sob* first = members.front();
        const SelTarg* own = targetOf(*first);
        // Members are merged only while the group looks small on screen, below the limit set by
        // the first member's type. The target sits at the group's centre but takes the first
        // member's own radius.
        if (projected.radius > 0.0f && projected.radius < first->getSobStatic().TOGroupMergeSize && own)
            addGroupTarget(members, projected.x, projected.y, own->radius, projected.depth, MetaSelTarg::GroupFlags,
                           std::uint32_t(MetaSelTarg::kGroupPriority));
    };
    for (const auto& [id, squadron] : Universe::instance().getSquadrons())
        offer(squadron->getShips());
    // nextGroup takes no position, so the manager itself tracks the walk; starting another one
    // inside the loop would disturb it.
    ResGroupMan& groups = ResGroupMan::instance();
    for (Selection* group = groups.firstGroup(); group; group = groups.nextGroup())
        offer(*group);
}

void UISelection::addGroupTarget(const Selection& members, float screenX, float screenY, float screenRadius,
                                 float depth, std::uint32_t flags, std::uint32_t priority) {
    // Each target is allocated separately, so pointers to it stay valid while the vector grows.
    m_groupTargets.push_back(
        std::make_unique<MetaSelTarg>(members, screenX, screenY, screenRadius, depth, flags, float(priority)));
}

// Control groups

void UISelection::addToControlGroup(int group, Sob* sob) {
    if (!isGroup(group) || !sob)
        return;
    // An object can belong to several groups, and the ship shows the number it was given last.
    if (Ship* ship = const_cast<Ship*>(sob->asShip()))
        ship->setDisplayedHotkeyGroup(group);
    sob->setLocalFlags(SobLocalFlag(markOf(FirstControlGroup - 1 + group)), true);
    addTo(FirstControlGroup - 1 + group, sob);
    // Groups count from 1 and this array from 0. The flag is raised even if the object was already
    // a member.
    m_groupChanged[group - 1] = true;
}

// Adds to the group and does not empty it first.
void UISelection::assignControlGroup(int group, const Selection& sobs) {
    for (Sob* sob : sobs.snapshot())
        addToControlGroup(group, sob);
}

void UISelection::removeFromControlGroup(int group, Sob* sob) {
    if (!isGroup(group) || !removeFrom(FirstControlGroup - 1 + group, sob))
        return;
    m_groupChanged[group - 1] = true;
    sob->setLocalFlags(SobLocalFlag(markOf(FirstControlGroup - 1 + group)), false);
    if (Ship* ship = const_cast<Ship*>(sob->asShip())) {
        // The ship falls back to the lowest group that still holds it, or to 0 if none does. A
        // ship in groups 2, 5 and 7 that leaves 2 shows 5.
        int shown = 0;
        for (int other = 1; other <= kControlGroupCount && !shown; ++other)
            if (m_selections[FirstControlGroup - 1 + other].contains(sob))
                shown = other;
        ship->setDisplayedHotkeyGroup(shown);
    }
}

void UISelection::removeFromAllControlGroups(const Selection& sobs) {
    for (Sob* sob : sobs.snapshot()) {
        if (Ship* ship = const_cast<Ship*>(sob->asShip()))
            ship->setDisplayedHotkeyGroup(0);
        // The marks are dropped for every group whether or not the object is in it, but only
        // groups that really lose a member count as changed.
        for (int group = 1; group <= kControlGroupCount; ++group) {
            sob->setLocalFlags(SobLocalFlag(markOf(FirstControlGroup - 1 + group)), false);
            if (removeFrom(FirstControlGroup - 1 + group, sob))
                m_groupChanged[group - 1] = true;
        }
    }
}

void UISelection::clearControlGroup(int group) {
    if (!isGroup(group))
        return;
    // Removing members singly lets each ship work out which number it shows next. The loop needs a
    // copy because the list shrinks under it.
    for (Sob* sob : m_selections[FirstControlGroup - 1 + group].snapshot())
        removeFromControlGroup(group, sob);
    // The list is already empty here; this call resets the slot's squadron count.
    clearSlot(FirstControlGroup - 1 + group, markOf(FirstControlGroup - 1 + group));
    m_groupChanged[group - 1] = true;
}

void UISelection::selectControlGroup(int group) {
    if (!isGroup(group))
        return;
    const ManyChanges hold(*this);
    // Adds to the current selection without clearing it. A ship that is in several groups now
    // shows this one's number.
    for (Sob* sob : m_selections[FirstControlGroup - 1 + group].snapshot()) {
        select(sob);
        if (Ship* ship = const_cast<Ship*>(sob->asShip()))
            ship->setDisplayedHotkeyGroup(group);
    }
}

// Stays true until clearControlGroupChanged is called. An invalid group number gives false.
bool UISelection::isControlGroupChanged(int group) const {
    return isGroup(group) && m_groupChanged[group - 1];
}

void UISelection::clearControlGroupChanged(int group) {
    if (isGroup(group))
        m_groupChanged[group - 1] = false;
}

// Counts

bool UISelection::hasOnlyCategory(int number, SelectionCategory category) const {
    return hasOnlyCategories(number, category, category);
}

int UISelection::count(int number, SelectionCategory category) const {
    return m_selections[number].countIf([&](const Sob* sob) { return SelectionTest::categoryOf(sob) == category; });
}

// One of the two categories is enough, but an empty list gives false. Two own ships pass for own
// ships and waypoints; one enemy among them makes it fail.
bool UISelection::hasOnlyCategories(int number, SelectionCategory a, SelectionCategory b) const {
    std::array<int, kSelectionCategoryCount> counts{};
    for (const Sob* sob : m_selections[number])
        ++counts[int(SelectionTest::categoryOf(sob))];
    if (counts[int(a)] + (a == b ? 0 : counts[int(b)]) == 0)
        return false;
    for (int category = 0; category < kSelectionCategoryCount; ++category)
        if (category != int(a) && category != int(b) && counts[category] != 0)
            return false;
    return true;
}

// Counts runs of neighbouring ships with the same squadron, so the members of a squadron have to
// stand together. A, A, B gives 2, but A, B, A gives 3.
void UISelection::countSquadrons(int number) {
    int count = 0;
    const Squadron* previous = nullptr;
    bool first = true;
    for (const Sob* sob : m_selections[number]) {
        const Ship* ship = sob->asShip();
        if (!ship)
            continue;
        // The first ship needs its own test: without a squadron it would equal the initial null
        // and go uncounted. Neighbouring ships without a squadron count as one.
        if (first || ship->getSquadron() != previous)
            ++count;
        first = false;
        previous = ship->getSquadron();
    }
    m_squadronCounts[number] = count;
}

// Tests of single objects

namespace SelectionTest {

namespace {

bool unselectable(const Sob* sob) {
    return sob->testLocalFlags(SobLocalFlag::NotSelectable);
}

bool isShipOrSubSystem(const Sob* sob) {
    return sob->asShip() || sob->asSubSystem();
}

// A subsystem belongs to whoever owns its parent ship; its own index counts only when it has no
// parent.
int ownerOf(const Sob* sob) {
    if (const SubSystem* subSystem = sob->asSubSystem())
        if (const Ship* parent = subSystem->getParentShip())
            return parent->getOwnerIndex();
    return sob->getOwnerIndex();
}

bool can(const Sob* sob, AbilityType ability) {
    const Ship* ship = sob->asShip();
    return ship && ship->canDoAbility(ability);
}

}  // namespace

// Waypoints count as controllable with no look at their owner.
bool isControllableByLocalPlayer(const Sob* sob) {
    if (unselectable(sob))
        return false;
    return sob->getSobType() == SobType::Waypoint || (isShipOrSubSystem(sob) && ownerOf(sob) == localIndex());
}

bool isOwnShip(const Sob* sob) {
    return !unselectable(sob) && sob->asShip() && sob->getOwnerIndex() == localIndex();
}

bool isOwnSubSystem(const Sob* sob) {
    return !unselectable(sob) && sob->asSubSystem() && ownerOf(sob) == localIndex();
}

// Only ships and subsystems can be neutral here; an asteroid is not, whatever its owner index.
bool isNeutral(const Sob* sob) {
    return isShipOrSubSystem(sob) && ownerOf(sob) == Player::kNeutralIndex;
}

// Neutral objects are ruled out first, since the owner comparison below would otherwise take them
// for enemies.
bool isEnemy(const Sob* sob) {
    if (!isShipOrSubSystem(sob) || isNeutral(sob))
        return false;
    const int owner = ownerOf(sob);
    return owner != localIndex() && !AllianceManager::areAllied(owner, localIndex());
}

// The player's own objects are not allied, so friendly and allied factors stay apart.
bool isAllied(const Sob* sob) {
    if (!isShipOrSubSystem(sob) || isNeutral(sob))
        return false;
    const int owner = ownerOf(sob);
    return owner != localIndex() && AllianceManager::areAllied(owner, localIndex());
}

bool isOwnMilitaryShip(const Sob* sob) {
    const Ship* ship = sob->asShip();
    return ship && ship->getOwnerIndex() == localIndex() && ship->getShipStatic().militaryUnit;
}

// A subsystem is as selectable as its parent ship, and not at all without one. Of the remaining
// types only waypoints qualify.
bool isSelectable(const Sob* sob) {
    if (unselectable(sob))
        return false;
    if (const Ship* ship = sob->asShip())
        return !ship->isInHyperspace() && !ship->isRetired() && !ship->isDead();
    if (const SubSystem* subSystem = sob->asSubSystem())
        return subSystem->getParentShip() && isSelectable(subSystem->getParentShip());
    return sob->getSobType() == SobType::Waypoint;
}

bool isResource(const Sob* sob) {
    return sob->getSobType() == SobType::Asteroid || sob->getSobType() == SobType::Salvage;
}

// A resource that has been used up no longer counts.
bool isHarvestable(const Sob* sob) {
    const Resource* resource = isResource(sob) ? Resource::from(sob) : nullptr;
    return resource && resource->getResourceValue() > 0;
}

bool isAttackable(const Sob* sob) {
    // A type whose attack family is marked as no target (its number 0) is never offered as one.
    const auto targetable = [](const Sob* each) {
        // A type without an attack family is a target. That is tested first, so the family entry
        // is read only where there is one.
        const SobStatic& type = each->getSobStatic();
        return type.AttackFamily == kNoFamily || type.getAttackFamilyEntry().numParam != 0;
    };
    switch (sob->getSobType()) {
    case SobType::Ship:
    case SobType::Missile: return !sob->isDead() && targetable(sob);
    case SobType::DustCloud: return !sob->isDead();
    case SobType::SubSystem: return !sob->isDead() && sob->asSubSystem()->getParentShip() && targetable(sob);
    default: return false;
    }
}

// Neutral objects are included. Dust clouds pass isAttackable but are left out here.
bool isAttackableEnemy(const Sob* sob) {
    if (sob->getSobType() == SobType::DustCloud || !isAttackable(sob))
        return false;
    // isEnemy covers only ships and subsystems, so a missile's owner is compared here directly.
    if (sob->getSobType() == SobType::Missile) {
        const int owner = sob->getOwnerIndex();
        return owner != localIndex() && !AllianceManager::areAllied(owner, localIndex());
    }
    return isEnemy(sob) || isNeutral(sob);
}

// Missiles are accepted even when they carry the NotSelectable flag.
bool isGuardOrMoveTarget(const Sob* sob) {
    switch (sob->getSobType()) {
    case SobType::Missile: return true;
    case SobType::WeaponFire:
    case SobType::Volume:
    case SobType::Nebula:
    case SobType::DefenseField: return false;
    default: return !unselectable(sob);
    }
}

// Own and allied ships with a repair manager qualify. Damage is not looked at; isDamaged tests
// that.
bool isRepairable(const Sob* sob) {
    const Ship* ship = sob->asShip();
    return ship && ship->getRepairManager() && !isEnemy(sob) && !isNeutral(sob);
}

bool canCloak(const Sob* sob) {
    const Ship* ship = sob->asShip();
    return ship && ship->getCloakManager() && ship->canDoAbility(AB_Cloak);
}

bool canRaiseDefenseField(const Sob* sob) {
    const Ship* ship = sob->asShip();
    return ship && ship->getDefenseFieldManager() && ship->canDoAbility(AB_DefenseField);
}

// A ship must be awake, alive and outside hyperspace; anything else is judged as a subsystem.
bool canScuttle(const Sob* sob) {
    if (const Ship* ship = sob->asShip())
        return ship->canDoAbility(AB_Scuttle) && !ship->isDead() && !ship->isInHyperspace() && !ship->isSleeping();
    return isRetirableSubSystem(sob);
}

// The ability is asked of the parent ship, not of the subsystem.
bool isRetirableSubSystem(const Sob* sob) {
    const SubSystem* subSystem = sob->asSubSystem();
    return subSystem && isOwnSubSystem(sob) && subSystem->getParentShip() &&
           subSystem->getParentShip()->canDoAbility(AB_Retire);
}

bool canDock(const Sob* sob) {
    return can(sob, AB_Dock);
}

namespace {

// Null if the ship has no active command or is busy with one of another kind.
const FormHyperspaceGateCommand* gateCommandOf(const Sob* sob) {
    const Ship* ship = sob->asShip();
    return ship ? dynamic_cast<const FormHyperspaceGateCommand*>(ship->getActiveCommand()) : nullptr;
}

}  // namespace

bool isGateFormer(const Sob* sob) {
    const FormHyperspaceGateCommand* gate = gateCommandOf(sob);
    return gate && gate->isOpen() && !isEnemy(sob);
}

// A ship already carrying out a gate command is refused, whether or not its gate is open yet.
bool canFormGate(const Sob* sob) {
    const Ship* ship = sob->asShip();
    return ship && !isEnemy(sob) && ship->getCommandStaticInfo(CommandType::FormHyperspaceGate) && !gateCommandOf(sob);
}

// The cost depends on the ship's squadron, and having exactly that amount is enough.
bool canPayGateCost(const Sob* sob) {
    const Player* local = Universe::instance().getLocalPlayer();
    const Ship* ship = sob->asShip();
    return local && ship &&
           local->getResourceUnitsRaw() >= FormHyperspaceGateCommand::getSetUpCost(ship->getSquadron());
}

bool isSalvageable(const Sob* sob) {
    return sob->asShip() && isEnemy(sob) && !sob->isDead();
}

bool isUsableGate(const Sob* sob) {
    return isGateFormer(sob);
}

bool isDamaged(const Sob* sob) {
    return sob->getHealth() < sob->getMaxHealth();
}

// A subsystem stands for its parent ship, whose capture manager and owner decide.
bool isCapturable(const Sob* sob) {
    if (unselectable(sob))
        return false;
    const Ship* ship = sob->asShip();
    if (!ship)
        if (const SubSystem* subSystem = sob->asSubSystem())
            ship = subSystem->getParentShip();
    return ship && ship->getCaptureManager() && (isEnemy(ship) || isNeutral(ship));
}

bool isFocusable(const Sob* sob) {
    return !sob->isDead() && sob->getSobType() != SobType::WeaponFire;
}

// The first match wins, so the order matters. An own ship flagged NotSelectable fails the own test
// and, not being an enemy, ends up as Other, together with allied and neutral ships and resources.
SelectionCategory categoryOf(const Sob* sob) {
    if (isOwnShip(sob))
        return SelectionCategory::OwnShip;
    if (isOwnSubSystem(sob))
        return SelectionCategory::OwnSubSystem;
    if (sob->getSobType() == SobType::Waypoint)
        return SelectionCategory::Waypoint;
    if (isEnemy(sob))
        return SelectionCategory::Enemy;
    return SelectionCategory::Other;
}

}  // namespace SelectionTest
