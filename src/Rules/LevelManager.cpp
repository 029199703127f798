/*
 * Turns level files into descriptions that can be listed and looked up, and runs a level's script
 * when asked. Both jobs start from a fresh script state set up by prepareState(). A description is
 * built by loadDescriptionExact(), gets its id in store() and stays in the one list that the find
 * methods search. create() fills that list with the skirmish and profile levels; campaign levels
 * join it when they are scanned or asked for by name. A level sent by a peer is first written to a
 * folder named after its digest, and is described once findLevelByDigest() asks for it.
 */
#include "Rules/LevelManager.h"

#include "Localizer/Localizer.h"
#include "Orvask/FilePath.h"
#include "Rules/Campaign.h"
#include "Rules/Players/Race.h"
#include "Scriptory/LuaStack.h"
#include "Scriptory/Scriptory.h"
#include "Sim/Save/SaveGameIO.h"
#include "Util/Text.h"
#include "Util/WideText.h"

#include <algorithm>
#include <memory>

namespace {

constexpr std::size_t kMaxNameLength = 63;

// Replacing or resetting this frees the descriptions too, so pointers handed out by the find
// methods end with it.
std::unique_ptr<LevelManager> g_levels;

/// The state of the level file that runs now, if one does.
const Scriptory* g_runningLevel = nullptr;

/// Names the state as the running level's for as long as it lives.
struct RunningLevel {
    // There is one slot and no stack: the destructor clears it instead of restoring an earlier
    // state, so two of these must not be nested.
    explicit RunningLevel(const Scriptory& lua) { g_runningLevel = &lua; }
    RunningLevel(const RunningLevel&) = delete;
    ~RunningLevel() { g_runningLevel = nullptr; }
};

// Shared by the writing and the finding of received levels, so that both agree on the place. The
// closing backslash lets callers append a file name directly.
std::string receivedFolder(const MD5Digest& digest) {
    return "profiles:levels\\" + digest.toText() + '\\';
}

// Skirmish and Profile levels answer for each other, while Campaign levels answer only for
// Campaign. A stored Profile level is thus found when Skirmish is asked for, and asking for None
// finds nothing.
bool answers(LevelKind stored, LevelKind asked) {
    return asked != LevelKind::None && (stored == LevelKind::Campaign) == (asked == LevelKind::Campaign);
}

// Describing and running a level share this, since a file's top-level code runs in both cases and
// may use the race constants.
void prepareState(Scriptory& lua) {
    lua.RegisterDefaultLibs(Scriptory::AllLibs);
    setRaceConstants(lua);
}

// Returns nullopt so that a caller can report and leave in one statement, whatever optional it
// returns.
std::nullopt_t refuse(LevelKind kind, const std::string& message) {
    if (kind != LevelKind::Profile)
        dbFatalf("%s", message.c_str());
    dbWarningf("%s", message.c_str());
    return std::nullopt;
}

/// What an entry of "player" may hold; anything else is most often a misspelt name, which would leave its default.
constexpr std::string_view kPlayerFields[] = {"id", "raceID", "startPos", "name", "resources"};

// Fills the records in the order in which the tables are visited, not by their keys or ids. Tables
// beyond the sixth are still checked for unknown fields, but their values are dropped.
void readPlayers(Scriptory& lua, LevelDescription& level) {
    const auto players = lua.Enter("player");
    std::size_t count = 0;
    lua.ForEachTable([&](const std::string& key) {
        for (const Scriptory::Entry& entry : lua.Entries())
            if (std::ranges::find(kPlayerFields, entry.key) == std::end(kPlayerFields))
                dbTracef("%s: '%s' of player %s is no field of a level's player, and is ignored", level.path.c_str(),
                         entry.key.c_str(), key.c_str());
        if (count < level.players.size())
            level.players[count++] = {Localizer::ConvertLocIDToLocalized(lua.GetOr("name", "")), lua.GetOr("raceID", 0),
                                      lua.GetOr("id", 0), lua.GetOr("resources", 0.0f)};
    });
}

// Takes the folder apart from the kind, because a received level is of the kind Profile but lies
// in its digest's own folder. The result has no id until store() gives it one.
std::optional<LevelDescription> loadDescriptionExact(LevelKind kind, const std::string& folder,
                                                     const std::string& fileName) {
    const std::size_t dot = fileName.find('.');
    if (dot == std::string::npos)
        return refuse(kind, "LoadDescriptionExact: badly named level file with no dot (" + fileName + ")");
    // Cuts at the first dot, not the last: "Big.Map.level" gives the base name "Big" and the name
    // "big".
    const std::string baseName = fileName.substr(0, dot);
    LevelDescription level{.kind = kind, .name = toLower(baseName), .path = folder + fileName};
    // The path is tested first, so a file outside the permitted places is not even opened.
    const auto text = isConfinedPath(level.path) ? FilePath::ReadTextFile(level.path) : std::nullopt;
    // These cases return without a message for every kind, unlike those that go through refuse().
    // A base name of 63 characters passes, one of 64 does not.
    if (!text || baseName.size() > kMaxNameLength)
        return std::nullopt;
    // Taken from the whole text as read, which is also what findLevelByDigest() and
    // writeReceivedLevel() compare.
    level.digest = MD5Digest::of(*text);

    Scriptory lua{{}, Scriptory::kDataBudget};
    prepareState(lua);
    lua.HoldErrorReports(true);  // the refusal tells it
    if (!lua.RunBuffer(*text, level.path))
        return refuse(kind, "LoadDescriptionExact: Could not load level description (" + level.path +
                                "), Check the syntax of the LUA file. " + lua.GetLastError());
    if (!lua.Get("maxPlayers", level.maxPlayers))
        return refuse(kind, "Error: Could not find maxPlayer value in level (" + level.path + ")");
    if (level.maxPlayers < 1)  // a game would start with nobody in it, lost before its first step
        return refuse(kind, "Error: maxPlayers of level (" + level.path + ") is " + std::to_string(level.maxPlayers) +
                                ": a level needs at least one player");
    // The upper bound is what matters here, as values below 1 have been refused: a file that asks
    // for 8 players gets 6, the number of records there is room for.
    level.maxPlayers = std::clamp(level.maxPlayers, 0, static_cast<int>(level.players.size()));

    const std::string description = lua.GetOr("levelDesc", "");
    // The fallback keeps the file name's own case, whereas level.name is in lower case for
    // sorting.
    level.displayName = description.empty() ? toWide(baseName) : Localizer::ConvertLocIDToLocalized(description);
    readPlayers(lua, level);
    return level;
}

/// A level need not have both chunks.
bool runChunk(Scriptory& lua, const char* name) {
    // A missing chunk counts as success; one that exists must also run without error.
    return !lua.DoesExist(name) || lua.CallGlobal(name);
}

}  // namespace

void setRaceConstants(Scriptory& lua) {
    lua.SetNumber("Race_Korvessan", Race::kKorvessan);
    lua.SetNumber("Race_Drakth", Race::kDrakth);
}

// The folders must be set before the scans, which read them through getFolder(). Skirmish levels
// are scanned first and so get the lower ids. Campaign levels are left out, since their folder
// comes from the Campaign instance.
void LevelManager::create(std::string levelsFolder, std::string profileLevelsFolder) {
    g_levels = std::make_unique<LevelManager>();
    g_levels->m_levelsFolder = std::move(levelsFolder);
    g_levels->m_profileLevelsFolder = std::move(profileLevelsFolder);
    g_levels->scan(LevelKind::Skirmish);
    g_levels->scan(LevelKind::Profile);
}

LevelManager* LevelManager::instance() {
    return g_levels.get();
}

bool LevelManager::shutdown() {
    g_levels.reset();
    return true;
}

// For Campaign a Campaign instance must exist. The separator is added for that kind alone, so the
// two folders given to create() must already end in one: file names and patterns are appended as
// they are.
std::string LevelManager::getFolder(LevelKind kind) const {
    if (kind == LevelKind::Campaign)
        return Campaign::instance()->getLevelFolder() + '\\';
    return kind == LevelKind::Skirmish ? m_levelsFolder : m_profileLevelsFolder;
}

void LevelManager::scan(LevelKind kind) {
    // A file that yields no description is passed over by store(), and the scan goes on with the
    // next.
    for (const std::string& file : FilePath::Find(getFolder(kind) + "*.level"))
        store(loadDescription(kind, file));
}

// Passes null through, so that callers can hand it a failed load directly.
const LevelDescription* LevelManager::store(std::optional<LevelDescription> level) {
    if (!level)
        return nullptr;
    // The id is the position plus one: the first level gets 1 and lies at index 0. findLevel()
    // relies on this, so levels must not be removed or reordered.
    level->id = static_cast<int>(m_levels.size()) + 1;
    // Appending to a deque leaves references to its elements valid, which keeps the pointers
    // returned earlier usable.
    return &m_levels.emplace_back(std::move(*level));
}

// Only describes the file: the result is not added to the list, and its id stays 0.
std::optional<LevelDescription> LevelManager::loadDescription(LevelKind kind, std::string_view fileName) const {
    return loadDescriptionExact(kind, getFolder(kind), std::string(fileName));
}

const LevelDescription* LevelManager::findLevel(int id) const {
    return id >= 1 && id <= std::ssize(m_levels) ? &m_levels[static_cast<std::size_t>(id - 1)] : nullptr;
}

const LevelDescription* LevelManager::findLevelByDigest(const MD5Digest& digest) {
    if (const auto known = std::ranges::find(m_levels, digest, &LevelDescription::digest); known != m_levels.end())
        return &*known;

    const std::string folder = receivedFolder(digest);
    const std::vector<std::string> files = FilePath::Find(folder + "*.level");
    // Exactly one level file must lie in the folder; with none or several there is no telling
    // which is meant, and the answer is null.
    const auto text = files.size() == 1 ? FilePath::ReadTextFile(folder + files.front()) : std::nullopt;
    // The contents are hashed again, so a file changed since it was written is not taken for the
    // level asked for.
    if (!text || MD5Digest::of(*text) != digest)
        return nullptr;
    // Once stored, the level is found by the search at the top and the disk is not read for it
    // again.
    return store(loadDescriptionExact(LevelKind::Profile, folder, files.front()));
}

const LevelDescription* LevelManager::findLevelByName(LevelKind kind, std::string_view fileName) {
    for (const LevelDescription& level : m_levels)
        if (answers(level.kind, kind) && strEqualNoCase(level.name, fileName))
            return &level;
    // Asking first keeps an unknown name a plain null.
    if (!FilePath::FileExists(getFolder(kind).append(fileName)))
        return nullptr;
    return store(loadDescription(kind, fileName));
}

std::vector<const LevelDescription*> LevelManager::getSortedLevels() const {
    std::vector<const LevelDescription*> sorted;
    for (const LevelDescription& level : m_levels)
        sorted.push_back(&level);
    // The pointers are gathered in id order and the sort is stable, so levels of equal name stay
    // ordered by id.
    std::ranges::stable_sort(sorted, {}, &LevelDescription::name);
    return sorted;
}

// addLibraries is called without a test and must not be null. It comes before the file is loaded,
// so that top-level code can already call those libraries.
bool LevelManager::runLevelFile(const std::string& path, bool runDeterministic, LibraryRegistrar addLibraries) {
    Scriptory lua{{}, Scriptory::kDataBudget};
    prepareState(lua);
    addLibraries(lua);
    // Declared after the state and so destroyed before it: runningLevelCalls() cannot meet a
    // pointer to a closed state.
    const RunningLevel running(lua);
    // The first failure stops the rest, so DetermChunk does not run after a failed NonDetermChunk.
    if (lua.LoadFile(path) && runChunk(lua, "NonDetermChunk") && (!runDeterministic || runChunk(lua, "DetermChunk")))
        return true;
    dbTracef("Error: Cannot load level file (%s)", path.c_str());
    return false;
}

std::string LevelManager::runningLevelCalls() {
    return g_runningLevel ? luaTraceback(g_runningLevel->GetState()) : std::string();
}

LevelManager::Received LevelManager::writeReceivedLevel(const MD5Digest& digest, std::string_view name,
                                                        std::string_view contents) {
    // Must come before any path is built, as the name becomes part of one.
    if (!FilePath::IsPlainFileName(name))
        return Received::NotAPlainName;
    // Contents with another digest would lie in a folder where findLevelByDigest() refuses them.
    if (MD5Digest::of(contents) != digest)
        return Received::OtherContents;
    return FilePath::WriteFile(receivedLevelPath(digest, name), contents) ? Received::Kept : Received::NotWritten;
}

std::string LevelManager::receivedLevelPath(const MD5Digest& digest, std::string_view name) {
    return receivedFolder(digest).append(name) + ".level";
}
