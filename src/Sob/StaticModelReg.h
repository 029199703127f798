#pragma once

/// The models that sob types share.
class StaticModelReg {
public:
    // PENDING(Sob): all but these entry points
    static bool startup() { return true; }
    static bool shutdown() { return true; }
};
