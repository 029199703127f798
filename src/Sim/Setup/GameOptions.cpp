/*
 * Reads the options and folders of the selected game rules from their script and keeps them in one
 * global object. selectRules() replaces that object whole: the constructor finds the rules in the
 * library, mounts their archive if they have one, loads its texts and then runs the options file.
 * LevelManager is created last, from the folders just read. Pointers and spans taken from the old
 * object end with it.
 */
#include "Sim/Setup/GameOptions.h"

#include "Localizer/Localizer.h"
#include "Rules/GameRulesLibrary.h"
#include "Rules/LevelManager.h"
#include "Scriptory/Scriptory.h"
#include "Sim/Setup/ArchiveLocale.h"
#include "Sim/Setup/GameSettings.h"
#include "Sim/Setup/LocalizerData.h"
#include "Util/Text.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace {

std::unique_ptr<GameOptions> g_options;
// Whether the rules selected last brought texts. It outlives the GameOptions object, so that the
// next selection knows of them.
bool g_rulesTextsLoaded = false;

std::u16string readDisplayText(const Scriptory& lua, const LuaKey& key) {
    return Localizer::ConvertLocIDToLocalized(lua.GetOr(key, ""));
}

template <class T>
void readOrKeepDefault(const Scriptory& lua, const char* key, T& value) {
    if (!lua.Get(key, value))
        dbTracef("%s field '%s' is missing, setting to default", "Choice", key);
}

/// The table is flat: a display name, its value, the next display name and so on.
std::vector<GameSetupChoice> readChoices(Scriptory& lua) {
    const auto table = lua.Enter("choices");
    const std::vector<Scriptory::Entry> entries = lua.Entries();
    std::vector<GameSetupChoice> choices;
    // The display name comes first in the table and the value second, the reverse of
    // GameSetupChoice. Five entries give two choices; the fifth has no partner and is dropped.
    for (std::size_t first = 0; first + 1 < entries.size(); first += 2)
        choices.push_back({lua.GetOr(entries[first + 1].key, ""), readDisplayText(lua, entries[first].key)});
    return choices;
}

GameSetupOption readOption(Scriptory& lua, const std::string& key) {
    // An option without a "name" field goes by the key of its table.
    GameSetupOption option{lua.GetOr("name", key), readDisplayText(lua, "locName"), readDisplayText(lua, "tooltip")};
    readOrKeepDefault(lua, "default", option.defaultChoice);
    readOrKeepDefault(lua, "visible", option.visible);
    option.choices = readChoices(lua);
    return option;
}

// Serves both getters. The sign is tested before the cast, which would turn -1 into a huge index.
GameSetupChoice choiceAt(const GameSetupOption& option, int index) {
    return index >= 0 && index < std::ssize(option.choices) ? option.choices[static_cast<std::size_t>(index)]
                                                            : GameSetupChoice();
}

}  // namespace

std::string GameSetupOption::getChoiceName(int index) const {
    return choiceAt(*this, index).name;
}

std::u16string GameSetupOption::getChoiceDisplayName(int index) const {
    return choiceAt(*this, index).displayName;
}

GameOptions* GameOptions::i() {
    return g_options.get();
}

void GameOptions::selectRules(const MD5Digest& rules) {
    // The old object must go before the new one is built, so that its archive is unloaded before
    // the next is loaded.
    g_options.reset();
    g_options = std::make_unique<GameOptions>(rules);
    LevelManager::create(g_options->getDirectory("Levels"), g_options->getDirectory("ProfileLevels"));
}

bool GameOptions::shutdown() {
    g_options.reset();
    g_rulesTextsLoaded = false;
    return true;
}

GameOptions::GameOptions(const MD5Digest& rules) {
    // A file may name rules that are not installed; its game is refused as it starts.
    const GameRulesLibrary* library = GameRulesLibrary::instance();
    // Without a library or a matching entry the object stays empty: no options, and getDirectory()
    // returns an empty string for every name, which selectRules() then hands to LevelManager.
    if (const GameRulesEntry* entry = library ? library->findById(rules) : nullptr) {
        // The texts have to be loaded before the options file is read, because readDisplayText()
        // localizes each name and tooltip on the spot.
        mountArchive(*entry);
        readOptionsFile(entry->path);
    }
}

GameOptions::~GameOptions() {
    if (m_archive != ArchiveManager::InvalidArchiveID)
        ArchiveManager::Instance()->UnLoadArchive(m_archive);
}

void GameOptions::mountArchive(const GameRulesEntry& rules) {
    bool hasTexts = false;
    if (!rules.archivePath.empty()) {
        m_archive = ArchiveManager::Instance()->LoadArchive(rules.archivePath);
        hasTexts = mapArchiveWithLocale(m_archive, GameRulesLibrary::ArchivePriority);
    }
    // The exchange stands on the left so that the flag is updated in every case. Startup runs if
    // the former rules or these have texts: going from rules with texts to rules without runs it
    // once more, and a further change to rules without texts does not.
    if (std::exchange(g_rulesTextsLoaded, hasTexts) || hasTexts)
        LocalizerData::startup();
    if (hasTexts)
        LocalizerData::instance()->loadTextFile(rules.getTextFile());
}

void GameOptions::readOptionsFile(const std::string& path) {
    Scriptory lua{{}, Scriptory::DataBudget};
    lua.RegisterDefaultLibs(Scriptory::AllLibs);
    if (!lua.LoadFile(path))
        dbFatalf("Warning: error loading options file (%s)", path.c_str());

    if (const auto options = lua.Enter("GameSetupOptions"))
        lua.ForEachTable([&](const std::string& key) { m_options.push_back(readOption(lua, key)); });
    else
        dbFatalf("Cannot find 'GameSetupOptions' in '%s' - incorrect format.", path.c_str());
    // GameSettings::reset() stores one default for each option, and setOptionIndex() takes only
    // indices below this limit.
    if (m_options.size() > GameSettings::kMaxOptions)
        dbFatalf("'%s' has more than %d GameSetupOptions.", path.c_str(), GameSettings::kMaxOptions);
    readDirectories(lua);
}

void GameOptions::readDirectories(Scriptory& lua) {
    // The defaults go in first, so a script that names only "AI" replaces that folder and keeps
    // the other two. Names not listed here are added.
    m_directories = {{"Levels", "data:LevelData\\Multiplayer\\Deathmatch\\"},
                     {"ProfileLevels", "profiles:Levels\\Deathmatch\\"},
                     {"AI", "data:AI\\"}};
    const auto table = lua.Enter("Directories");
    for (const Scriptory::Entry& entry : lua.Entries())
        if (std::string folder; lua.Get(entry.key, folder))
            m_directories[entry.key] = folder;
}

const GameSetupOption* GameOptions::findOption(std::string_view name) const {
    const auto found = std::ranges::find_if(
        m_options, [&](const GameSetupOption& option) { return strEqualNoCase(option.name, name); });
    // Points into m_options, so it is good only until other rules are selected.
    return found == m_options.end() ? nullptr : &*found;
}

std::string GameOptions::getDirectory(std::string_view name) const {
    const auto found = m_directories.find(name);
    return found == m_directories.end() ? "" : found->second;
}
