#pragma once

/// The formation patterns that the data defines.
class FormationPatternManager {
public:
    // PENDING(Squadron): all but these entry points
    static bool startup() { return true; }
    static bool shutdown() { return true; }
};
