/*
 * Builds the table of installed rule sets once at startup and answers lookups from it afterwards.
 * The campaign's script, loose scripts and scripts inside archives all pass through add(), which
 * runs each one in a Lua state of its own, takes its name and description, and files the entry
 * under the digest of its text. Nothing changes the table after loadAll(), so the pointers that
 * the lookups return hold until shutdown().
 */
#include "Rules/GameRulesLibrary.h"

#include "Localizer/Localizer.h"
#include "Platform/CmdLine.h"
#include "Rules/ProfileProgress.h"
#include "Scriptory/Scriptory.h"
#include "Sim/Setup/ArchiveLocale.h"
#include "Util/Text.h"
#include "Util/WideText.h"

#include <algorithm>
#include <memory>

namespace {

const std::string kRulesFolder = "data:LevelData\\Multiplayer\\";

std::unique_ptr<GameRulesLibrary> g_library;

GameRulesEntry entryForFile(const std::string& fileName) {
    return {FilePath::SplitPath(fileName).name, kRulesFolder + toUpper(fileName)};
}

// Lists from the archive's own tables instead of searching the mounted files, so that loose
// scripts in the same folder are not taken for the archive's.
std::vector<std::string> rulesFilesIn(const Archive& archive) {
    std::vector<std::string> files;
    for (const TOCProxy& table : archive.GetTOCs())
        if (strEqualNoCase(table.GetTOCAlias(), "data"))
            for (const std::string& name : table.list("leveldata/multiplayer"))
                if (endsWithNoCase(name, ".lua"))
                    files.push_back(name);
    return files;
}

template <class Predicate>
const MD5Digest* findId(const std::map<MD5Digest, GameRulesEntry>& rules, Predicate matches) {
    // The scan runs in digest order, so of two entries with the same name the one with the lower
    // digest is found.
    const auto found = std::ranges::find_if(rules, [&](const auto& item) { return matches(item.second); });
    return found == rules.end() ? nullptr : &found->first;
}

}  // namespace

bool GameRulesLibrary::startup() {
    auto library = std::make_unique<GameRulesLibrary>();
    library->loadAll();
    // Published only once loading is complete; during the first load instance() still returns
    // null.
    g_library = std::move(library);
    return true;
}

bool GameRulesLibrary::shutdown() {
    g_library.reset();
    return true;
}

GameRulesLibrary* GameRulesLibrary::instance() {
    return g_library.get();
}

void GameRulesLibrary::loadAll() {
    add({std::string(kCampaignRules), "data:LevelData\\Campaign\\SinglePlayerOptions.lua"});
    for (const std::string& file : FilePath::Find(kRulesFolder + "*.lua"))
        add(entryForFile(file));
    for (const char* pattern : {"gamerules:*.big", "gamerules:*.grm1"})
        for (const std::string& file : FilePath::Find(pattern))
            loadArchive("gamerules:" + file);
}

void GameRulesLibrary::loadArchive(const std::string& path) {
    ArchiveManager& archives = *ArchiveManager::Instance();
    const ArchiveID id = archives.LoadArchive(path);
    if (id == ArchiveManager::InvalidArchiveID) {
        dbWarningf("'%s' is not an archive of game rules.", path.c_str());
        return;
    }
    const bool hasTexts = mapArchiveWithLocale(id, kArchivePriority);
    for (const std::string& file : rulesFilesIn(*archives.GetArchive(id))) {
        GameRulesEntry entry = entryForFile(file);
        entry.archivePath = path;
        // The dictionary has to be in before add(), which turns the script's texts into localized
        // strings and stores the results; it can therefore go again straight afterwards.
        const bool textsLoaded = hasTexts && Localizer::TxtLoad(entry.getTextFile());
        add(entry);
        if (textsLoaded)
            Localizer::ResUnload(entry.getTextFile());
    }
    archives.UnLoadArchive(id);
}

void GameRulesLibrary::add(GameRulesEntry entry) {
    const auto text = FilePath::ReadTextFile(entry.path);
    if (!text)
        dbFatalf("Error parsing '%s'", entry.path.c_str());
    Scriptory lua{{}, Scriptory::kDataBudget};
    lua.RegisterDefaultLibs(Scriptory::AllLibs);
    lua.HoldErrorReports(true);  // told once, below
    if (!lua.RunBuffer(*text, entry.path))
        dbFatalf("Error parsing '%s': %s", entry.path.c_str(), lua.GetLastError().c_str());
    entry.displayName = Localizer::ConvertLocIDToLocalized(lua.GetOr("GameRulesName", entry.name));
    entry.description = Localizer::ConvertLocIDToLocalized(lua.GetOr("Description", ""));
    // Identical text gives the same digest, so a later copy replaces the earlier one: a script
    // found both loose and in an archive ends up with archivePath set.
    m_rules.insert_or_assign(MD5Digest::of(*text), std::move(entry));
}

const GameRulesEntry* GameRulesLibrary::findById(const MD5Digest& id) const {
    const auto found = m_rules.find(id);
    return found == m_rules.end() ? nullptr : &found->second;
}

const MD5Digest* GameRulesLibrary::findByName(std::string_view name) const {
    return findId(m_rules, [&](const GameRulesEntry& entry) { return strEqualNoCase(entry.name, name); });
}

const MD5Digest* GameRulesLibrary::findByDisplayName(std::u16string_view text) const {
    return findId(m_rules, [&](const GameRulesEntry& entry) { return wideEqualNoCase(entry.displayName, text); });
}

// A candidate counts only if it is installed. The last resort takes the first entry without a
// check, which relies on loadAll() having added the campaign's rules before all others.
MD5Digest GameRulesLibrary::chooseDefaultRules() const {
    if (std::string name; CmdLine::Get("GameRules", name) && findByName(name))
        return *findByName(name);
    if (const ProfileProgress* profile = ProfileProgress::current())
        if (const auto last = profile->getLastMPGameRules(); last && findById(*last))
            return *last;
    const MD5Digest* deathmatch = findByName("Deathmatch");
    return deathmatch ? *deathmatch : m_rules.begin()->first;
}

std::vector<MD5Digest> GameRulesLibrary::listRules() const {
    std::vector<MD5Digest> ids;
    for (const auto& [id, entry] : m_rules)
        if (entry.name != kCampaignRules)
            ids.push_back(id);
    // A swap, not a rotation: A, B, C with C preferred becomes C, B, A. When the default is the
    // campaign's script, it is not in the list and the order stays as it was.
    if (const auto preferred = std::ranges::find(ids, chooseDefaultRules()); preferred != ids.end())
        std::iter_swap(ids.begin(), preferred);
    return ids;
}
