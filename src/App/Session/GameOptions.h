#pragma once

/// The options that the chosen game rules offer.
class GameOptions {
public:
    // PENDING(App/Session): all but these entry points
    static bool shutdown() { return true; }
};
