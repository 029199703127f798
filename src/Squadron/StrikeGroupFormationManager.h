#pragma once

/// The strike-group formations that the data defines.
class StrikeGroupFormationManager {
public:
    // PENDING(Squadron): all but these entry points
    static bool startup() { return true; }
    static bool shutdown() { return true; }
};
