#pragma once

struct vector3;

/// Moves particles under gravity, drag and wind.
class FXDynamicsNewton {
public:
    // PENDING(FX): all but this entry point
    static void setWind(const vector3& wind) {}
};
