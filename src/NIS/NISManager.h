#pragma once

class NIS;

/// Loads in-engine cinematics by name and plays one at a time, taking the game's presentation over while it plays.
/// One exists while a game runs.
class NISManager {
public:
    /// Null outside a game.
    static NISManager* instance();

    /// Plays a loaded cinematic at the world origin; with keepScreens the interface screens stay up. False, with a
    /// trace, while another plays.
    bool play(NIS* nis, bool keepScreens);
    /// True when that cinematic is the one playing.
    bool isPlaying(const NIS* nis) const;

    // PENDING(NIS): whether any cinematic plays, and skipping it
    bool isPlaying() const { return false; }
    /// Asks the cinematic that plays to skip to its end; false when it cannot.
    bool skip() { return false; }
};
