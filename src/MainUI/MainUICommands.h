// The interface commands' own procedures that the mouse handling also uses.
#pragma once

class MainUI;
class MainUIImpl;
class Selection;

/// Ends the placement of waypoints: the path is kept unless it has none, the disc goes, back to the normal state.
void endWaypointPlacement(MainUIImpl& ui);
/// Sends the selection along the temporary path, towards what lies under the mouse, and drops the path. With
/// `confirm`, back to the normal state and mode as well.
void finishTemporaryWaypoint(MainUIImpl& ui, bool confirm);
/// Runs the set-selection command with these objects, as the interface's own screens do; false when it is disabled.
bool selectThroughCommand(MainUI& ui, const Selection& sobs);
