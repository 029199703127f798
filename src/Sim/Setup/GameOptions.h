#pragma once

#include "Orvask/ArchiveManager.h"
#include "Orvask/MD5Digest.h"

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class Scriptory;
struct GameRulesEntry;

struct GameSetupChoice {
    std::string name;  ///< The value that scripts read.
    std::u16string displayName;
};

/// One question of the set-up screen.
struct GameSetupOption {
    std::string name;
    std::u16string displayName;
    std::u16string tooltip;
    int defaultChoice = 0;
    bool visible = true;
    std::vector<GameSetupChoice> choices;

    /// Both are empty for an index that is out of range.
    std::string getChoiceName(int index) const;
    std::u16string getChoiceDisplayName(int index) const;
};

/// The options that the selected game rules offer, and the folders that they use. Rules that came in an archive have
/// it mounted for as long as they are selected.
class GameOptions {
public:
    /// Null until rules have been selected.
    static GameOptions* i();
    /// Also has the levels of the rules' folders found.
    static void selectRules(const MD5Digest& rules);
    static bool shutdown();

    explicit GameOptions(const MD5Digest& rules);
    GameOptions(const GameOptions&) = delete;
    GameOptions& operator=(const GameOptions&) = delete;
    ~GameOptions();

    /// In the order in which the game settings keep their choices.
    std::span<const GameSetupOption> getOptions() const { return m_options; }
    /// Ignores case.
    const GameSetupOption* findOption(std::string_view name) const;
    /// "Levels", "ProfileLevels", "AI" or one that the rules add; empty for any other name.
    std::string getDirectory(std::string_view name) const;

private:
    void mountArchive(const GameRulesEntry& rules);
    void readOptionsFile(const std::string& path);
    void readDirectories(Scriptory& lua);

    std::vector<GameSetupOption> m_options;
    std::map<std::string, std::string, std::less<>> m_directories;
    ArchiveID m_archive = ArchiveManager::InvalidArchiveID;
};
