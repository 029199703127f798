#pragma once

/// The cinematics of the game: one plays at a time.
class NISManager {
public:
    // PENDING(NIS): the cinematics; while none exists, none plays
    static NISManager* instance() { return nullptr; }
    bool isPlaying() const { return false; }
    /// Asks the cinematic that plays to skip to its end; false when it cannot.
    bool skip() { return false; }
};
