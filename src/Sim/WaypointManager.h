#pragma once

#include "Math/Vector.h"
#include "Sim/Save/SaveTable.h"

#include <vector>

class Selection;
class Sob;

/// The waypoints that the local player has placed. The main interface edits and draws them; they are kept here, with
/// the universe's client data, so that a saved game brings them back.
class WaypointManager final : public Saveable {
public:
    // PENDING(Sim): all but its place in a save. PENDING(MainUI): drawing the paths and the join arrow
    static inline const SaveTable s_fields{"WaypointManager", {}};
    const SaveTable& saveTable() const override { return s_fields; }
    bool isDeterministic() const override { return false; }

    // PENDING(Sim): the paths that the interface's waypoint tools edit
    /// Starts a new path to edit.
    void newEditingPath() {}
    /// Makes the path of that waypoint the one edited.
    void selectWaypoint(Sob* waypoint) {}
    /// Ends the editing; a path without waypoints is dropped.
    void finishEditing() {}
    /// Removes the path being edited.
    void dropEditingPath() {}
    bool hasEditingPath() const { return false; }
    /// The points of the path being edited.
    std::vector<vector3> getPathPoints() const { return {}; }
    /// Deletes the waypoints and every path that they leave empty.
    void deleteWaypoints(const Selection& waypoints) {}
};
