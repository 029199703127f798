#pragma once

/// The parade formations that the data defines.
class ParadeManager {
public:
    // PENDING(Squadron): all but these entry points
    static bool startup() { return true; }
    static bool shutdown() { return true; }
};
