#pragma once

#include "Orvask/MD5Digest.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

/// One set of game rules: a script that runs the game and offers its set-up options.
struct GameRulesEntry {
    std::string name;
    std::string path;
    std::u16string displayName;
    std::u16string description;
    std::string archivePath;  ///< Empty unless the rules come in an archive of their own.

    /// The dictionary that such an archive may bring.
    std::string getTextFile() const { return "locale:" + name + ".dat"; }
};

/// Every set of game rules that is installed. Rules are known by the digest of their file, so that peers can tell
/// whether they have the same.
class GameRulesLibrary {
public:
    static constexpr std::string_view kCampaignRules = "SinglePlayer";
    /// At which an archive of rules is mounted.
    static constexpr int kArchivePriority = 550;

    /// A rules file that does not load is fatal.
    static bool startup();
    static bool shutdown();
    /// Null while the application is not running.
    static GameRulesLibrary* instance();

    // Null when there is none. Names ignore case.
    const GameRulesEntry* findById(const MD5Digest& id) const;
    const MD5Digest* findByName(std::string_view name) const;
    const MD5Digest* findByDisplayName(std::u16string_view text) const;

    /// Those of the option "GameRules", else the profile's last, else "Deathmatch", else any.
    MD5Digest chooseDefaultRules() const;
    /// All but the campaign's, the default first.
    std::vector<MD5Digest> listRules() const;

private:
    void loadAll();
    void loadArchive(const std::string& path);
    void add(GameRulesEntry entry);

    std::map<MD5Digest, GameRulesEntry> m_rules;
};
