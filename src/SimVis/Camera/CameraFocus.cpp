/*
 * Works out where a camera focus lies and keeps the list of past foci to step through. A
 * CameraFocus holds a point or a selection; updateTarget() turns it into a target in its state
 * and, for a group, a distance to show it from. CameraFocusHistory owns the foci in a list and
 * marks the current one with an iterator, so code that erases entries must leave that iterator on
 * a living one. goTo() hands the viewing angles from entry to entry, while each entry keeps its
 * own target and distance.
 */
#include "SimVis/Camera/CameraFocus.h"

#include "Platform/CmdLine.h"
#include "SimVis/Camera/CameraSettings.h"
#include "SimVis/View/DrawnPose.h"
#include "Sob/Sob.h"

#include <algorithm>

namespace {

bool isOutOfPlay(const Sob* sob) {
    return sob->isDead() || sob->isSleeping() || sob->isInHyperspace();
}

auto within(float radius, const vector3& centre) {
    return [=](const Sob* sob) { return distanceSq(sob->getPosition(), centre) <= square(radius); };
}

}  // namespace

bool isSobMoving(const Sob* sob) {
    return sob->getVelocity().lengthSq() > 1.0f;
}

void selectionCluster(Selection& selection, float radius) {
    vector3 centre = selection.getAveragePosition();
    if (selection.none(within(radius, centre))) {
        int most = 0;
        for (const Sob* member : selection) {
            // The count includes the member itself. On a tie the earlier member stays.
            if (const int neighbours = selection.countIf(within(radius, member->getPosition())); neighbours > most) {
                most = neighbours;
                centre = member->getPosition();
            }
        }
    }
    selection.keepIf(within(radius, centre));
}

// Gives no distance for a point or for a group with nobody left; in the second case the target
// stays where it was.
std::optional<float> CameraFocus::updateTarget() {
    if (holdMoving)
        releaseMovers();
    if (!isSelection) {
        state.autoMove = false;
        state.target = point;
        return std::nullopt;
    }

    previousTarget = state.target;
    selection.removeIf([](const Sob* sob) { return sob->isInHyperspace(); });
    if (selection.empty())
        return std::nullopt;

    // Where the members are drawn, or the picture would jump at every step.
    AABB box = AABB::empty();
    for (const Sob* sob : selection)
        box.include(getInterpolatedPosition(*sob));
    state.target = box.centre();
    state.autoMove = false;

    // The widest reach from the target, each member's own size included. Two members of radius 10,
    // drawn at 0 and 100 on one axis, have their target at 50 and give 60.
    float radius = 0.0f;
    for (const Sob* sob : selection)
        radius = std::max(radius, sob->getBoundingRadius() + distance(getInterpolatedPosition(*sob), state.target));
    return CmdLine::Exist("superZoom") ? kSuperZoomDistance : CameraSettings::instance()->fittingDistance(radius);
}

void CameraFocus::releaseMovers() {
    // With everyone out of play the selection is left alone and the hold ends. Otherwise the hold
    // lasts, and the test runs again at each update.
    if (selection.all(isOutOfPlay))
        holdMoving = false;
    else if (selection.any(isOutOfPlay))
        selection.removeIf(isSobMoving);
}

void CameraFocus::holdCurrentTarget() {
    if (!isSelection)
        return;
    point = state.target;
    holdMoving = true;
}

// Also turns a point focus into a group of one.
void CameraFocus::followAlone(Sob& sob) {
    selection.clear();
    selection.add(&sob);
    isSelection = true;
}

CameraFocusHistory::CameraFocusHistory() {
    m_foci.emplace_back(vector3());
    m_current = m_foci.begin();
}

bool CameraFocusHistory::contains(const Sob* sob) const {
    return std::ranges::any_of(m_foci, [&](const CameraFocus& focus) { return focus.selection.contains(sob); });
}

CameraFocus& CameraFocusHistory::push(const Selection& selection) {
    // Leaves the current entry as the last one, so the new entry directly follows it.
    m_foci.erase(std::next(m_current), m_foci.end());
    if (!m_current->selection.equals(selection))
        m_foci.emplace_back(selection);
    return goToNewest(kCapacity);
}

CameraFocus& CameraFocusHistory::push(const vector3& point) {
    m_foci.erase(std::next(m_current), m_foci.end());
    m_foci.emplace_back(point);
    return goToNewest(kCapacity);
}

// If the new group needs 500 and the old distance was 800, 800 stays; from 300 the camera goes out
// to 500. A point asks for no distance, so the old one stands.
CameraFocus& CameraFocusHistory::carryOver(CameraFocus& focus, const CameraState& old) {
    focus.state.rotation = old.rotation;
    focus.state.declination = old.declination;
    focus.state.setDistance(std::max(focus.updateTarget().value_or(0.0f), old.distance));
    return focus;
}

// A point has an empty selection, which is why this test drops points too. If nothing is left
// before the current entry, that entry stays current.
void CameraFocusHistory::back() {
    while (m_current != m_foci.begin() && std::prev(m_current)->selection.empty())
        m_foci.erase(std::prev(m_current));
    if (m_current != m_foci.begin())
        goTo(std::prev(m_current));
}

void CameraFocusHistory::forward() {
    Position next = std::next(m_current);
    while (next != m_foci.end() && next->selection.empty())
        next = m_foci.erase(next);
    if (next != m_foci.end())
        goTo(next);
}

void CameraFocusHistory::keepNewestOnly() {
    goToNewest(1);
}

// Needs entriesToKeep to be at least 1, since the last entry becomes the current one. m_current is
// set after the trimming, which may have erased the entry it stood on.
CameraFocus& CameraFocusHistory::goToNewest(std::size_t entriesToKeep) {
    while (m_foci.size() > entriesToKeep)
        m_foci.pop_front();
    m_current = std::prev(m_foci.end());
    return *m_current;
}

void CameraFocusHistory::goTo(Position position) {
    position->state.rotation = m_current->state.rotation;
    position->state.declination = m_current->state.declination;
    m_current = position;
}
