#pragma once

#include "Math/Vector.h"
#include "Sim/SobFactory.h"
#include "Sob/SobUnmoveable.h"

#include <memory>

class Camera;
class WaypointManager;
class WaypointPath;

/// A point of a path that the local player has placed. It takes part in selection and picking; the interface draws
/// it as a ring.
class Waypoint final : public SobUnmoveable {
public:
    /// Registered, so that a full save keeps it; the sync check never sees it.
    explicit Waypoint(const vector3& position) : SobUnmoveable(SobType::Waypoint, "Waypoint", true) {
        setPosition(position);
    }
    /// For a load.
    Waypoint() : SobUnmoveable(SobType::Waypoint, true) {}

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }
    bool isDeterministic() const override { return false; }

    WaypointPath* pPath = nullptr;  // the path that holds it
};

/// A new waypoint, awake and owned by the universe.
inline Waypoint* createWaypoint(const vector3& position) {
    return SobFactory::add(std::make_unique<Waypoint>(position));
}

/// How the player's paths look.
namespace WaypointDrawing {

struct Tweaks {
    float arrowLength = 600.0f;
    float arrowRadius = 200.0f;
    std::uint32_t arrowSides = 5;
    float arrowNlips = 0.0f;
    float directionChangeEpsilon = 0.01f;  // registered only: the direction test uses its own fixed value
    vector4 pathArrowColour{0, 1, 0, 1};
    vector4 waypointNodeColour{1, 1, 0, 1};
    vector4 waypointPathColour{1, 0, 0, 1};
};
Tweaks& tweaks();
/// Binds the tweaks as script globals, and lets the waypoint manager make waypoints.
void bindTweaks();
/// Lets the waypoint manager make waypoints for its paths.
void install();

/// The editing path, and every path while the tactical overlay shows selection icons; each waypoint's ring.
void render(WaypointManager& manager, float time);
/// The cone at the join position, along the direction the cursor slides.
void drawArrow(const WaypointManager& manager, const Camera& camera);
/// The ring of one waypoint; a selected one pulses.
void drawRing(const vector3& position, bool selected, float time);

}  // namespace WaypointDrawing

class MainUIImpl;

/// The waypoint tools of the main interface.
namespace WaypointTools {

/// A waypoint at the disc's destination on the path being edited; it becomes the disc's ships.
void placeWaypoint(MainUIImpl& ui, bool focusCamera);
/// A click that acknowledges in the placement states: in temporary placement, a click on an object ends the path
/// there.
void acknowledge(MainUIImpl& ui);
/// A click that cancels in the placement states.
void cancel(MainUIImpl& ui);

}  // namespace WaypointTools
