/*
 * Keeps the current set-up of a game: its rules, level, script, player slots and one chosen index
 * per option. Selecting rules drops the old settings, selects the matching GameOptions and then
 * fills new settings from the defaults that those offer. A loaded object is swapped in by
 * restore(), and reinstate() can put the former one back. The slot setters go through
 * getPlayerInfo(), which yields null beyond the current player count. Two installed callbacks
 * supply the local machine and the player watched in a playback.
 */
#include "Sim/Setup/GameSettings.h"

#include "Debug/Debug.h"
#include "Platform/CmdLine.h"
#include "Rules/GameRulesLibrary.h"
#include "Rules/LevelManager.h"
#include "Sim/GameRandomStreams.h"
#include "Sim/Save/SaveGameIO.h"
#include "Sim/Setup/GameOptions.h"
#include "Sim/SyncChecker.h"

#include <algorithm>

namespace {

constexpr std::int32_t kFirstPlayableRace = 1;

std::unique_ptr<GameSettings> g_settings;
GameSettings::PlaybackViewer g_playbackViewer = nullptr;
GameSettings::LocalMachineSource g_localMachineSource = nullptr;

// Empty until rules have been selected, so callers can walk it without a test of their own.
std::span<const GameSetupOption> offeredOptions() {
    return GameOptions::i() ? GameOptions::i()->getOptions() : std::span<const GameSetupOption>();
}

template <class Predicate>
int findSlot(std::span<const GamePlayerInfo> slots, Predicate matches) {
    const auto found = std::ranges::find_if(slots, matches);
    return found == slots.end() ? GameSettings::kNoPlayer : static_cast<int>(found - slots.begin());
}

}  // namespace

GameSettings* GameSettings::i() {
    return g_settings.get();
}

bool GameSettings::shutdown() {
    g_settings.reset();
    return true;
}

std::unique_ptr<GameSettings> GameSettings::restore(std::unique_ptr<GameSettings> settings) {
    // The swap comes before postLoad(), so i() already returns the new settings while their rules
    // are being selected. `settings` must not be null here, whereas reinstate() accepts null.
    std::unique_ptr<GameSettings> replaced = std::exchange(g_settings, std::move(settings));
    g_settings->postLoad();
    return replaced;
}

void GameSettings::reinstate(std::unique_ptr<GameSettings> settings) {
    g_settings = std::move(settings);
    // Does not call postLoad(), so settings that were in a multiplayer game keep that rubric.
    if (g_settings && g_settings->m_gameRules.isValid())
        GameOptions::selectRules(g_settings->m_gameRules);
}

void GameSettings::setPlaybackViewer(PlaybackViewer viewer) {
    g_playbackViewer = viewer;
}

void GameSettings::setLocalMachineSource(LocalMachineSource source) {
    g_localMachineSource = source;
}

void GameSettings::selectRules(const MD5Digest& rules) {
    // Selecting the current rules again is no reset: the level, slots and choices made so far
    // stay.
    if (!rules.isValid() || (g_settings && g_settings->m_gameRules == rules))
        return;
    const MD5Digest selected = rules;  // the argument may not outlive what is replaced here
    g_settings.reset();
    // Must precede reset(), which takes its defaults from the options offered now.
    GameOptions::selectRules(selected);
    g_settings = std::make_unique<GameSettings>();
    g_settings->m_gameRules = selected;
    g_settings->reset();
}

void GameSettings::reset() {
    // Everything but the rules, the level and the fleet suffix falls back to its initial value.
    GameSettings defaults;
    defaults.m_gameRules = m_gameRules;
    defaults.m_level = m_level;
    defaults.m_startFleetSuffix = m_startFleetSuffix;
    *this = defaults;

    drawRandomSeed();
    // Raising the count to the maximum makes every slot reachable, and dropping it to 0 then
    // resets them all. The game is left with no slots in use.
    setPlayerCount(kMaxPlayers);
    setPlayerCount(0);
    // Choice i belongs to option i of GameOptions; the two lists are matched by position alone.
    std::ranges::transform(offeredOptions(), m_optionList.begin(), &GameSetupOption::defaultChoice);
    // Comes last so that the command line overrides the defaults just written.
    applyCommandLine();
}

void GameSettings::drawRandomSeed() {
    m_randomSeed = gameRandom().getClockSeed();
}

void GameSettings::resetSyncCheckingLevel() {
    m_syncCheckingLevel = 1;
    // A missing or invalid level leaves the 1 set above.
    if (int level = 0; CmdLine::Get("syncCheckingLevel", level) && SyncChecker::isValidLevel(level))
        m_syncCheckingLevel = level;
}

void GameSettings::applyCommandLine() {
    if (std::string script; CmdLine::Get("scriptFile", script))
        setScriptFile(script);
    resetSyncCheckingLevel();
    if (std::string caps; CmdLine::Get("unitCapsMode", caps))
        setOption("unitcaps", caps);
}

void GameSettings::postLoad() {
    if (m_gameRules.isValid())
        GameOptions::selectRules(m_gameRules);
    if (m_gameRubric == GameRubric::Multiplayer)
        m_gameRubric = GameRubric::Skirmish;  // a restored game runs on this machine alone
}

// Slots

std::span<const GamePlayerInfo> GameSettings::usedSlots() const {
    return std::span(m_gamePlayerInfoVec).first(static_cast<std::size_t>(m_gamePlayerSize));
}

void GameSettings::setPlayerCount(int count) {
    count = std::clamp(count, 0, kMaxPlayers);
    const int kept = std::min(count, m_gamePlayerSize);
    // resetSlot() ignores slots beyond the count, so the count stays at the larger value until the
    // loop is done. Going from 4 to 2, it stays 4 while slots 2 and 3 are reset; going from 2 to
    // 4, it rises first and the same two are reset.
    m_gamePlayerSize = std::max(count, m_gamePlayerSize);
    for (int slot = kept; slot < m_gamePlayerSize; ++slot)
        resetSlot(slot);
    m_gamePlayerSize = count;
}

GamePlayerInfo* GameSettings::getPlayerInfo(int slot) {
    return slot >= 0 && slot < m_gamePlayerSize ? &m_gamePlayerInfoVec[static_cast<std::size_t>(slot)] : nullptr;
}

const GamePlayerInfo* GameSettings::getPlayerInfo(int slot) const {
    // The other overload only looks the slot up, so casting const away modifies nothing.
    return const_cast<GameSettings*>(this)->getPlayerInfo(slot);
}

PlayerType GameSettings::getPlayerType(int slot) const {
    const GamePlayerInfo* info = getPlayerInfo(slot);
    return info ? info->type : PlayerType::Missing;
}

int GameSettings::getLocalMachineId() const {
    // Without a source the answer is 0, the machine id that slots have by default.
    return g_localMachineSource ? g_localMachineSource() : 0;
}

int GameSettings::getLocalPlayerIndex() const {
    // A watched player takes precedence and is returned as given, without a look at the slots.
    if (const std::optional<int> watched = g_playbackViewer ? g_playbackViewer() : std::nullopt)
        return *watched;
    return findSlot(usedSlots(), [machine = getLocalMachineId()](const GamePlayerInfo& info) {
        // The type is tested too because computer slots also carry a machine id.
        return info.type == PlayerType::Human && info.machineId == machine;
    });
}

int GameSettings::findSlotOfMachine(int machineId) const {
    // Any type of slot matches, so this may return a computer's slot where getLocalPlayerIndex()
    // would pass over it.
    return findSlot(usedSlots(), [&](const GamePlayerInfo& info) { return info.machineId == machineId; });
}

int GameSettings::countHumanSlots() const {
    return static_cast<int>(std::ranges::count(usedSlots(), PlayerType::Human, &GamePlayerInfo::type));
}

int GameSettings::firstFreeTeam() const {
    // With teams 0, 1 and 3 in use the result is 2. Slots without a team hold -1 and never count.
    int team = 0;
    while (std::ranges::count(usedSlots(), team, &GamePlayerInfo::team) > 0)
        ++team;
    return team;
}

void GameSettings::setHumanSlot(int slot, int race, int team, std::u16string_view name, int machineId) {
    if (GamePlayerInfo* info = getPlayerInfo(slot)) {
        setSlot(slot, machineId, PlayerType::Human, name);
        // Has to follow setSlot(), which puts the slot on the first free team.
        info->race = race;
        info->team = team;
    }
}

void GameSettings::setComputerSlot(int slot, int race, int team, std::u16string_view name, int machineId,
                                   int cpuLevel) {
    if (GamePlayerInfo* info = getPlayerInfo(slot)) {
        setHumanSlot(slot, race, team, name, machineId);
        // Overwrites the Human type that setHumanSlot() has just stored, so the order matters.
        info->type = PlayerType::Computer;
        info->cpuLevel = cpuLevel;
    }
}

void GameSettings::setSlot(int slot, int machineId, PlayerType type, std::u16string_view name) {
    if (GamePlayerInfo* info = getPlayerInfo(slot)) {
        info->machineId = machineId;
        info->type = type;
        info->team = firstFreeTeam();
        info->name = name.substr(0, GamePlayerInfo::kMaxNameLength);
    }
}

void GameSettings::resetSlot(int slot) {
    // The CPU level and both colours survive. The rest starts afresh: type Missing, no team, no
    // name and the stock badge.
    if (GamePlayerInfo* info = getPlayerInfo(slot)) {
        *info = {.race = kFirstPlayableRace,
                 .cpuLevel = info->cpuLevel,
                 .baseColour = info->baseColour,
                 .stripeColour = info->stripeColour};
    }
}

// Rules, level and script

void GameSettings::setLevel(const MD5Digest& level, int playerCount) {
    m_level = level;
    // Slots below the new count keep their players when the level changes.
    setPlayerCount(playerCount);
}

const LevelDescription* GameSettings::getLevelData() const {
    LevelManager* levels = LevelManager::instance();
    return levels && m_level.isValid() ? levels->findLevelByDigest(m_level) : nullptr;
}

std::string GameSettings::getScriptFile() const {
    // An empty script file stands for the one that comes with the rules.
    if (!m_scriptFile.empty())
        return m_scriptFile;
    const GameRulesEntry* rules = GameRulesLibrary::instance()->findById(m_gameRules);
    return rules ? rules->path : "";
}

bool GameSettings::setScriptFile(std::string_view path) {
    // An empty path is accepted and brings back the rules' own script. A refused path leaves the
    // previous setting untouched.
    if (path.size() > kMaxScriptFileLength || (!path.empty() && !isConfinedPath(path))) {
        dbWarningf("'%s' cannot be a game's script.", std::string(path).c_str());
        return false;
    }
    m_scriptFile = path;
    return true;
}

// Options

std::string GameSettings::getOptionChoice(std::string_view option, std::string_view fallback) const {
    const auto options = offeredOptions();
    // The name must match exactly, unlike in GameOptions::findOption(). The fallback is for
    // options that the rules do not offer; an offered one whose stored index is out of range gives
    // an empty string.
    for (std::size_t index = 0; index < options.size(); ++index)
        if (options[index].name == option)
            return options[index].getChoiceName(m_optionList[index]);
    return std::string(fallback);
}

void GameSettings::setOption(std::string_view option, std::string_view choice) {
    const auto options = offeredOptions();
    const auto named = std::ranges::find(options, option, &GameSetupOption::name);
    if (named == options.end())
        dbFatalf("Unknown choice '%s'", std::string(option).c_str());
    const auto chosen = std::ranges::find(named->choices, choice, &GameSetupChoice::name);
    if (chosen == named->choices.end())
        dbFatalf("Unknown option '%s' for choice '%s'", std::string(choice).c_str(), named->name.c_str());
    // Both positions are distances from the start of their lists, the form in which choices are
    // stored.
    setOptionIndex(static_cast<int>(named - options.begin()), static_cast<int>(chosen - named->choices.begin()));
}

void GameSettings::setOptionIndex(int option, int choice) {
    // Only the option is checked. A choice that is out of range is stored and later reads as an
    // empty name.
    if (option >= 0 && option < kMaxOptions)
        m_optionList[static_cast<std::size_t>(option)] = choice;
}
