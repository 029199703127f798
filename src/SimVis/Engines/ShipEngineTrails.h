#pragma once

/// The trails behind one object's engines.
class ShipEngineTrails {
public:
    // PENDING(SimVis/Engines): all but this entry point
    void update(float renderTime, float period) {}
};
