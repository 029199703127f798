#pragma once

#include "Math/Vector.h"
#include "Sim/Save/SaveObject.h"
#include "Sim/Selection.h"

#include <memory>
#include <string>
#include <vector>

class Sob;
class WaypointPath;

/// Where the mouse ray comes nearest a path.
struct PathSegmentHit {
    float distance = 1e8f;
    vector3 point;  // on the path
    vector3 start;
    vector3 end;
    int index = -1;  // of the segment: from waypoint index to index + 1
    float fraction = 0.0f;
};

/// The distance between a segment and a ray segment, with the closest point of the first and its fraction along it.
/// A segment parallel to the ray is measured at its point nearest the ray's start.
float segmentToRayDistance(const vector3& a, const vector3& b, const vector3& rayStart, const vector3& rayEnd,
                           vector3& closest, float& fraction);

/// Waypoints in the order that ships follow them. A full save keeps it, and its waypoints point back at it.
class WaypointPath final : public SaveObject {
public:
    WaypointPath() = default;
    explicit WaypointPath(std::string name) : m_name(std::move(name)) {}
    ~WaypointPath() override;

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }
    void postLoad() override;
    bool isDeterministic() const override { return false; }

    /// After the waypoint at the current index, or at the front from index 0, or at the end past the last.
    void insertWaypoint(Sob& waypoint);
    void appendWaypoint(Sob& waypoint);
    /// Forgets a waypoint without deleting it; true when it was on the path.
    bool removeWaypoint(const Sob& waypoint);
    void clear();
    PathSegmentHit closestSegmentToRay(const vector3& rayStart, const vector3& rayEnd) const;
    int nearestPointIndex(const vector3& point) const;
    const std::vector<vector3>& getPathPoints();
    int indexOf(const Sob& waypoint) const;
    const Selection& waypoints() const { return m_path; }
    void setCurrentIndex(int index) { m_currentIndex = index; }
    const std::string& getName() const { return m_name; }

private:
    int m_currentIndex = 0;
    Selection m_path{Selection::Ordered};
    std::vector<vector3> m_pathPoints;
    std::string m_name;
};

/// The waypoint paths that the local player has placed. The main interface edits and draws them; they are kept
/// here, with the universe's client data. They are the player's own business: nothing of them is stepped or checked
/// for sync.
class WaypointManager final : public Saveable {
public:
    /// Makes a waypoint at a place for a path and hands it to the universe. The interface provides it.
    using WaypointMaker = Sob* (*)(const vector3& position, WaypointPath& path);
    static void setWaypointMaker(WaypointMaker maker) { s_maker = maker; }

    // Tuning, bound as script globals by the interface.
    static inline float wayTwkSnapDistance = 600.0f;
    static inline float wayTwkHitTestDistance = 400000.0f;

    WaypointManager() = default;
    ~WaypointManager() override;

    /// A full save holds the paths, the one being edited and what the mouse last hit; a deterministic pass skips it.
    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }
    void postLoad() override;
    bool isDeterministic() const override { return false; }

    /// Starts a new path to edit.
    void newEditingPath();
    /// A waypoint at the place on the editing path; nothing without one. The selection holds just the new waypoint.
    const Selection& addWaypoint(const vector3& position);
    /// Makes the path of that waypoint the one edited, with its next waypoints after it.
    void selectWaypoint(Sob* waypoint);
    /// Ends the editing; a path without waypoints is dropped.
    void finishEditing();
    /// Removes the path being edited, with its waypoints.
    void dropEditingPath();
    bool hasEditingPath() const { return m_editingPath != nullptr; }
    WaypointPath* getEditingPath() const { return m_editingPath; }
    /// The points of the path being edited.
    std::vector<vector3> getPathPoints() const;
    /// Deletes the waypoints and every path that they leave empty.
    void deleteWaypoints(const Selection& waypoints);
    /// Every waypoint of every path.
    const Selection& collectAllWaypoints();
    /// Whether the ray passes near a path; the point where it does.
    bool hitTestPaths(const vector3& rayStart, const vector3& rayDirection, vector3& joinPosition);
    /// The points of the path last hit, where the ray met it, the first waypoint after that and the direction.
    bool getPathInfo(std::vector<vector3>& points, vector3& joinPosition, int& firstIndex, bool& forward);
    void getJoinPosition(vector3& position) const { position = m_joinPosition; }
    const std::vector<vector3>& getCurrentPath() const { return m_currentPath; }
    const vector3& getArrowDirection() const { return m_arrowDir; }
    /// Moves every object of the selection by the offset.
    static void offsetWaypoints(const Selection& waypoints, const vector3& offset);
    const std::vector<std::unique_ptr<WaypointPath>>& paths() const { return m_pathList; }

private:
    void deletePath(WaypointPath* path);

    static inline WaypointMaker s_maker = nullptr;

    Selection m_currentSelection;
    WaypointPath* m_editingPath = nullptr;
    std::vector<std::unique_ptr<WaypointPath>> m_pathList;
    WaypointPath* m_rememberPath = nullptr;
    vector3 m_rememberP0;
    float m_rememberT = 0.0f;
    float m_rememberSign = 1.0f;
    vector3 m_arrowDir{0, 0, 1};
    vector3 m_joinPosition;
    int m_firstIndex = 0;
    std::vector<vector3> m_currentPath;
};
