#pragma once

#include "Sim/Selection.h"
#include "SimVis/Camera/OrbitCamera.h"

#include <list>
#include <optional>

/// Keeps only the main body of a group: the members within `radius` of their mean position, or, where nobody is, of
/// the member with the most neighbours.
void selectionCluster(Selection& selection, float radius);

/// What the camera looks at, a point or a group of objects that it follows, and where it should stand to do so.
struct CameraFocus {
    explicit CameraFocus(const Selection& sobs) : isSelection(true), selection(sobs) {}
    explicit CameraFocus(const vector3& place) : previousTarget(place), point(place) {}

    /// Moves the state's target to the focus. For a group, returns the distance that shows all of it.
    std::optional<float> updateTarget();
    /// From now on, when some members leave play, those that move are let go.
    void holdCurrentTarget();
    void followAlone(Sob& sob);

    bool isSelection = false;
    bool holdMoving = false;
    vector3 previousTarget;
    Selection selection;
    vector3 point;
    CameraState state;

private:
    void releaseMovers();
};

/// The latest things that the camera looked at, to step back and forward through. It is never empty.
class CameraFocusHistory {
public:
    static constexpr std::size_t kCapacity = 20;

    CameraFocusHistory();
    CameraFocusHistory(const CameraFocusHistory&) = delete;
    CameraFocusHistory& operator=(const CameraFocusHistory&) = delete;

    CameraFocus& current() const { return *m_current; }
    std::size_t size() const { return m_foci.size(); }
    bool contains(const Sob* sob) const;

    // A push drops the entries after the current one. The same selection twice in a row makes one entry.
    CameraFocus& push(const Selection& selection);
    CameraFocus& push(const vector3& point);
    /// The same, keeping the present angles, and the distance unless the new focus needs more.
    CameraFocus& pushFromCurrent(const auto& focus) {
        const CameraState old = current().state;
        return carryOver(push(focus), old);
    }

    // These keep the present angles. Points, and groups that have died out, are dropped on the way.
    void back();
    void forward();
    void keepNewestOnly();

private:
    using Position = std::list<CameraFocus>::iterator;

    static CameraFocus& carryOver(CameraFocus& focus, const CameraState& old);
    CameraFocus& goToNewest(std::size_t entriesToKeep);
    void goTo(Position position);

    std::list<CameraFocus> m_foci;
    Position m_current;
};

bool isSobMoving(const Sob* sob);
