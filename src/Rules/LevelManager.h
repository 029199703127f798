#pragma once

#include "Orvask/MD5Digest.h"

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Scriptory;

enum class LevelKind {
    None = 0,
    Campaign = 1,
    Skirmish = 2,  ///< In the folder of the game rules.
    Profile = 3,   ///< The player's own, or received from a peer.
};

/// What the menus need to know of a level without loading it.
struct LevelDescription {
    struct PlayerRecord {
        std::u16string name;
        int race = 0;  ///< 0 leaves the choice to the slot.
        int id = 0;
        float resources = 0.0f;
    };

    LevelKind kind = LevelKind::None;
    int id = 0;        ///< Given by the manager, from 1.
    std::string name;  ///< Of the file up to its first dot, in lower case.
    std::string path;
    MD5Digest digest;
    int maxPlayers = 0;
    std::u16string displayName;
    std::array<PlayerRecord, 6> players;
};

/// Finds the level files, describes them and runs them. A description stays where it is for as long as the manager
/// lives, which is until other rules are selected.
///
/// A faulty level of the game's or a mod's own is fatal. One of the kind Profile is refused with a warning.
class LevelManager {
public:
    static void create(std::string levelsFolder, std::string profileLevelsFolder);
    /// Null until rules have been selected.
    static LevelManager* instance();
    static bool shutdown();

    void scanCampaignLevels() { scan(LevelKind::Campaign); }

    // Null when there is none.
    const LevelDescription* findLevel(int id) const;
    /// Also looks among the levels received from peers.
    const LevelDescription* findLevelByDigest(const MD5Digest& digest);
    /// A known level's name, or the name of a file (with its extension) in the folder of that kind.
    const LevelDescription* findLevelByName(LevelKind kind, std::string_view fileName);
    /// By name, then by id.
    std::vector<const LevelDescription*> getSortedLevels() const;
    std::optional<LevelDescription> loadDescription(LevelKind kind, std::string_view fileName) const;

    /// Gives a level file's state the script libraries that level files may call.
    using LibraryRegistrar = void (*)(Scriptory& lua);
    /// Calls the file's NonDetermChunk() and then, for a new game, its DetermChunk(). False when any of it fails.
    static bool runLevelFile(const std::string& path, bool runDeterministic, LibraryRegistrar addLibraries);
    /// While a level file runs, the lines of its functions that are running, innermost first, one line each, so that
    /// a report of what a level asked for can name the line that asked; empty otherwise.
    static std::string runningLevelCalls();
    /// What became of a level that a peer sent.
    enum class Received : std::uint8_t {
        Kept,
        NotAPlainName,  ///< Refused: the name could reach out of its folder.
        OtherContents,  ///< Refused: the contents do not have the digest, so they are not the game's level.
        NotWritten,     ///< The disk would not take it; no part of it is left.
    };
    /// Keeps the contents in a folder of the digest's own, where findLevelByDigest() looks.
    static Received writeReceivedLevel(const MD5Digest& digest, std::string_view name, std::string_view contents);
    /// Where writeReceivedLevel() keeps a level of that name.
    static std::string receivedLevelPath(const MD5Digest& digest, std::string_view name);

private:
    std::string getFolder(LevelKind kind) const;
    void scan(LevelKind kind);
    const LevelDescription* store(std::optional<LevelDescription> level);

    std::deque<LevelDescription> m_levels;  // by id
    std::string m_levelsFolder;
    std::string m_profileLevelsFolder;
};

/// Defines Race_Korvessan and Race_Drakth, with which level files and set-up scripts name the two races.
void setRaceConstants(Scriptory& lua);
