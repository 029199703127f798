#pragma once

#include <cstdint>
#include <deque>
#include <memory>

class SaveGameData;

/// Proves that the peers of a game are still playing the same one: once a frame it reduces the deterministic state to
/// a number, which the network compares. When the numbers differ, it writes the states out to be compared by hand.
class SyncChecker {
public:
    /// Values of different levels cannot be compared; the game settings give all peers the same.
    enum Level {
        NoChecking = 0,
        Minimal = 1,        ///< A quick hash of the ships and of which objects exist.
        ExtremeText = 2,    ///< A whole deterministic save, as text that can be read in a dump.
        ExtremeFast = 3,    ///< The same as a running checksum; only the host keeps the bytes.
        ExtremeBinary = 4,  ///< The same in binary, kept.
    };

    /// Null outside a game.
    static SyncChecker* instance();
    static bool isValidLevel(int level) { return level >= NoChecking && level <= ExtremeBinary; }

    // The hooks of the first game module, and of the one that runs once the settings are final.
    static bool create();
    static bool destroy();
    static bool startup();
    static bool shutdown();

    SyncChecker();
    ~SyncChecker();

    /// False, with no change, for an unknown level.
    bool setLevel(int level);
    Level getLevel() const { return m_level; }
    /// A machine counts as the host until its network says otherwise.
    void setHost(bool isHost) { m_isHost = isHost; }
    /// For testing: this machine goes its own way at that frame.
    void setOutOfSyncFrame(int frame) { m_outOfSyncFrame = frame; }

    /// Once a frame, after its orders have run: passFrame(), then currentValue().
    std::uint32_t computeSyncValue();
    /// Once a frame, whether its value is wanted or not: the frame chosen for testing goes its own way here.
    void passFrame();
    /// The value of the state as it stands.
    std::uint32_t currentValue();
    /// Writes a deterministic save and the kept snapshots of the last three frames under "sync:". A snapshot's file is
    /// named ".txt" at every level but is packed with gzip as a save is: unpacked, it is text at ExtremeText and binary
    /// at the other levels.
    void dumpSyncFiles() const;
    void reset();

    /// The value of the level Minimal.
    static std::uint32_t stateHash();

private:
    struct SyncSnapshot {
        std::unique_ptr<SaveGameData> data;
        int frame;
    };

    std::uint32_t snapshotChecksum();
    std::unique_ptr<SaveGameData> makePass() const;

    Level m_level = Minimal;
    bool m_isHost = true;
    bool m_keepHistory = false;
    std::deque<SyncSnapshot> m_history;  // oldest first
    int m_outOfSyncFrame = -1;           // for testing: where this machine goes its own way
};
