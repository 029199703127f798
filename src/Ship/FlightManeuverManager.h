#pragma once

/// The flight manoeuvres that the data defines.
class FlightManeuverManager {
public:
    // PENDING(Ship): all but these entry points
    static bool startup() { return true; }
    static bool shutdown() { return true; }
};
