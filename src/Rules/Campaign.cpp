/*
 * Takes a campaign from its Lua file through its missions. beginCampaign, openFromSettings or a
 * saved game gives the name and opens the file; setUpGame turns the current mission into game
 * settings, and missionComplete moves the number on and records it in the profile.
 * m_currentMission is where the campaign stands and m_dataMission the mission whose data is held,
 * and after a win they differ until the next data is read. The open campaign's state folder is
 * mounted under one fixed alias and label, so one campaign must be unmounted before another is
 * mounted.
 */
#include "Rules/Campaign.h"

#include "Debug/Debug.h"
#include "Localizer/Localizer.h"
#include "Orvask/FilePath.h"
#include "Rules/GameRulesLibrary.h"
#include "Rules/LevelManager.h"
#include "Rules/Players/Player.h"
#include "Rules/ProfileProgress.h"
#include "Rules/ReactiveFleet.h"
#include "Rules/TeamColour.h"
#include "Rules/TeamColourRegistry.h"
#include "Scriptory/LuaLibrary.h"
#include "Scriptory/Scriptory.h"
#include "Sim/GameHost.h"
#include "Sim/PersistantData.h"
#include "Sim/Save/SaveGameIO.h"
#include "Sim/Save/SaveTable.h"
#include "Sim/Setup/GameSettings.h"
#include "Sim/Universe.h"
#include "Util/Text.h"
#include "Util/WideText.h"

namespace {

constexpr const char* kCampaignsFolder = "Data:\\LevelData\\Campaign\\";
constexpr const char* kAlias = "campaign";
constexpr const char* kAliasLabel = "campaignstate";
constexpr int kAliasPriority = 100;
constexpr std::size_t kMaxDisplayName = 128;
constexpr std::size_t kMaxMissionText = 1024;

/// Numbered from 0, for the campaign file's own use.
constexpr const char* kTransitions[] = {"Nothing", "NISDirect", "HyperspaceIn", "HyperspaceOut",
                                        "FadeIn",  "FadeOut",   "ZoomIn",       "ZoomOut"};

std::unique_ptr<Campaign> g_campaign;
std::unique_ptr<Campaign> g_replaced;  // by a load that may still be refused
Campaign::Cinematics g_cinematics;

// A missing profile is fatal here, so callers use the reference without a test.
ProfileProgress& profile() {
    ProfileProgress* current = ProfileProgress::current();
    if (!current)
        dbFatalf("Campaign: A campaign cannot be played without a player profile.");
    return *current;
}

/// A value of the profile's record of a campaign.
template <class T>
T readProgress(const std::string& campaign, const char* key, T fallback) {
    Scriptory& data = profile().getScriptory();
    // Keeps the campaign's table entered until the return, so that the key is looked up in there.
    const auto progress = data.Enter(campaign);
    return data.GetOr(key, fallback);
}

// start calls this when there are no settings yet and uses them right after, so selectRules has to
// come before the first use of GameSettings::i().
void selectCampaignRules() {
    const MD5Digest* rules = GameRulesLibrary::instance()->findByName(GameRulesLibrary::kCampaignRules);
    if (!rules)
        dbFatalf("Campaign: The rules of campaign games are not installed.");
    GameSettings::selectRules(*rules);
    GameSettings::i()->setGameRubric(GameRubric::Campaign);
}

// Slot 0 is the human player, and the rest are computers, each on a team of its own: with three
// players, slots 1 and 2 become CPU1 and CPU2 on teams 1 and 2. The level's player list is indexed
// by slot, so it must be at least as long as the settings' player count.
void seatPlayers(GameSettings& settings, const LevelDescription& level) {
    settings.setSlot(0, 0, PlayerType::Human, u"NoName");
    for (int slot = 1; slot < settings.getPlayerCount(); ++slot) {
        settings.setSlot(slot, 0, PlayerType::Computer, toWide(strFormat("CPU%d", slot)));
        GamePlayerInfo& info = *settings.getPlayerInfo(slot);
        info.team = slot;
        // A fresh profile's level, whatever the last game's computer players had; the mission's AI may change it.
        info.cpuLevel = 0;
        // A race of 0 in the level leaves the one that the slot already has.
        if (const int race = level.players[static_cast<std::size_t>(slot)].race; race != 0)
            info.race = race;
    }
}

// The file gives three numbers, and the alpha is always 1. An entry that is missing or is no such
// colour gives the fallback unchanged.
vector4 readColour(const Scriptory& lua, int index, const vector4& fallback) {
    vector3 colour{};
    return lua.Get(index, colour) ? vector4{colour.x, colour.y, colour.z, 1.0f} : fallback;
}

// What a campaign file can call

void postLevelComplete() {
    if (GameHost* host = GameHost::i())
        host->requestEnd();  // which also stops drawing the main screen
}

// Also false when no load function has been set, so scripts can run without cinematics.
bool loadNIS(const std::string& name) {
    if (g_cinematics.load && g_cinematics.load(name))
        return true;
    dbTracef("Campaing::loadNIS: Error loading NIS '%s'\n", name.c_str());
    return false;
}

bool playNIS(const std::string& name) {
    return loadNIS(name) && g_cinematics.play && g_cinematics.play(name);
}

// openFromSettings takes the number of pieces in the campaigns folder as the index of the
// campaign's name. That folder ends in a separator, so the split must give no empty pieces.
std::vector<std::string> piecesOf(std::string_view path) {
    return splitText(path, ":/\\");
}

// Case and the kind of separator do not matter: "Data:a\b" and "data/A/B" are the same path.
bool samePath(std::string_view a, std::string_view b) {
    return std::ranges::equal(piecesOf(a), piecesOf(b), strEqualNoCase);
}

// The static is made on the first call, so a player can be set whatever the order in which the
// program's statics are made.
Campaign::MoviePlayer& moviePlayer() {
    static Campaign::MoviePlayer s_player;
    return s_player;
}

// Without a movie player the end function runs at once, so a mission that waits for its movie
// still ends.
void playMovie(const std::string& name, std::function<void()> atEnd) {
    if (moviePlayer())
        moviePlayer()(name, std::move(atEnd));
    else if (atEnd)
        atEnd();
}

void playAnimatic(const std::string& name, bool setCallback, bool flag) {
    // The unlock does not depend on the movie being shown.
    profile().unlockAnimatic(name);
    playMovie(name, setCallback ? std::function<void()>(postLevelComplete) : std::function<void()>());
}

/// The cinematic follows the movie.
void playAnimaticNis(const std::string& name, const std::string& nisName) {
    profile().unlockAnimatic(name);
    // The name is captured by value, because the movie may end after this function has returned.
    playMovie(name, [nisName] { loadNIS(nisName); });
}

}  // namespace

void Campaign::setCinematics(const Cinematics& cinematics) {
    g_cinematics = cinematics;
}

void Campaign::setMoviePlayer(MoviePlayer player) {
    moviePlayer() = std::move(player);
}

LuaLibrary Campaign::makeScriptFunctions() {
    LuaLibrary functions("campaign");
    // A name's place in the table is its value: Nothing is 0 and ZoomOut is 7. A name put in the
    // middle would shift the values after it, which campaign files use.
    for (int value = 0; const char* name : kTransitions)
        functions.constant(name, value++);
    functions.bind("playAnimatic", &playAnimatic, "playAnimatic(movie, endsMission, flag)")
        .does("Plays the movie and unlocks it in the profile; with endsMission, the mission ends when it does.");
    functions.bind("playAnimaticNis", &playAnimaticNis, "playAnimaticNis(movie, nis)")
        .does("Plays the movie, unlocks it, and loads the cinematic after it.");
    functions.bind("playNIS", &playNIS, "playNIS(nis)").does("Loads the cinematic and plays it.");
    functions
        .bind(
            "loadNIS", [](const std::string& name) { loadNIS(name); }, "loadNIS(nis)")
        .does("Loads the cinematic without playing it.");
    functions.bind("postLevelComplete", &postLevelComplete)
        .does("Ends the mission that has been decided, from its postlevel function.");
    return functions;
}

// Only the mission number and the name are saved. postLoad gets the script, the mission count and
// the mission's data back from them.
const SaveTable Campaign::s_fields{"Campaign",
                                   {saveField<&Campaign::m_currentMission>("m_currentMission", Deterministic),
                                    saveField<&Campaign::m_campaignName>("m_campaignName", Deterministic)}};

bool Campaign::create() {
    g_campaign = std::make_unique<Campaign>();
    return true;
}

bool Campaign::destroy() {
    // The destructor does not unmount the state folder, so endCampaign must run before the object
    // goes. The folder of g_replaced was already unmounted by loadModule.
    if (g_campaign)
        g_campaign->endCampaign();
    g_campaign.reset();
    g_replaced.reset();
    return true;
}

Campaign* Campaign::instance() {
    return g_campaign.get();
}

// The script is made empty rather than left null, so that it can be asked for values before a
// campaign is opened.
Campaign::Campaign()
    : m_functions(makeScriptFunctions()),
      m_lua(std::make_unique<Scriptory>(std::string_view{}, Scriptory::kDataBudget)) {}

Campaign::~Campaign() = default;

// Opening and closing

void Campaign::beginCampaign(std::string_view name) {
    // Comes first because unmounting depends on the former campaign's name.
    endCampaign();
    if (!FilePath::IsPlainFileName(name))
        dbFatalf("Error: could not load campaign file (%s)", std::string(name).c_str());
    // The name is the key of the profile's record, so lower case makes "Mine" and "mine" share one
    // record.
    m_campaignName = toLower(name);
    loadCampaignFile();
    mountStateFolder();
    // No mission above 0 has been recorded, so the campaign starts afresh and fleets kept from an
    // earlier run must not carry over.
    if (readProgress(m_campaignName, "maxmission", 0) == 0)
        PersistantData::deleteFiles();
}

// The folder is unmounted while the name is still set, as unmountStateFolder does nothing without
// one. The new script drops all that the old campaign file had defined.
void Campaign::endCampaign() {
    unmountStateFolder();
    m_lua = std::make_unique<Scriptory>(std::string_view{}, Scriptory::kDataBudget);
    m_currentMission = m_missionCount = m_dataMission = 0;
    m_missionData = {};
    m_campaignName.clear();
}

// For the campaign "mine" this mounts "player:Campaign\mine" under the alias. The folder is made
// first so that there is something to open; if it cannot be opened, no alias is added.
void Campaign::mountStateFolder() const {
    if (m_campaignName.empty())
        return;
    const std::string folder = "player:Campaign\\" + m_campaignName;
    FilePath::MakeFolder(folder);
    if (auto source = FilePathHD::Create(folder, StreamMode::ReadWrite))
        FilePath::AddAlias(kAlias, kAliasLabel, kAliasPriority, std::move(source));
}

// The label is the same for each campaign, so this must run before the next one is mounted, or it
// would take the new alias away as well.
void Campaign::unmountStateFolder() const {
    if (!m_campaignName.empty())
        FilePath::RemoveAlias(kAlias, kAliasLabel);
}

// The libraries and the campaign functions are registered before the file is loaded, because its
// top-level code runs during the load and may use them.
void Campaign::loadCampaignFile() {
    const std::string path = kCampaignsFolder + m_campaignName + ".campaign";
    m_lua = std::make_unique<Scriptory>("Campaign", Scriptory::kDataBudget);
    m_lua->RegisterDefaultLibs(Scriptory::AllLibs);
    m_functions.Register(*m_lua);
    if (!m_lua->LoadFile(path))
        dbFatalf("Error: could not load campaign file (%s)", path.c_str());
    // While this is in scope the Mission table is the one entered, so the count is that of its
    // entries.
    const auto missions = m_lua->Enter("Mission");
    m_missionCount = m_lua->CountEntry();
}

// The campaign file

std::u16string Campaign::getDisplayName() const {
    return Localizer::ConvertLocIDToLocalized(m_lua->GetOr("displayName", "")).substr(0, kMaxDisplayName);
}

MissionData Campaign::loadMissionData(int number) const {
    if (number > m_missionCount)
        dbFatalf("Error: LoadLevelData: Trying load mission %d. There is only %d missions", number, m_missionCount);
    // Both scopes last until the return, so the lookups below read from the table of this one
    // mission.
    const auto missions = m_lua->Enter("Mission");
    const auto mission = m_lua->Enter(number);
    // A text that is present is an ID to be localized and cut to length; a missing one gives the
    // fallback as it stands. A mission without a name or a description thus shows its directory,
    // and one without loading screen texts shows none.
    const auto text = [&](const char* key, std::string_view fallback = {}) {
        std::string id;
        return m_lua->Get(key, id) ? Localizer::ConvertLocIDToLocalized(id).substr(0, kMaxMissionText)
                                   : toWide(fallback);
    };
    const std::string directory = m_lua->GetOr("directory", "");
    return {.directory = directory,
            .level = m_lua->GetOr("level", ""),
            .displayName = text("displayName", directory),
            .description = text("description", directory),
            .loadingScreenTitle = text("loadingScreenTitle"),
            .loadingScreenDesc = text("loadingScreenDesc")};
}

// Calls a function from the current mission's table, or does nothing if the mission has none by
// that name. The tables are left before the call, so the function can enter others from the top.
// The mission is m_currentMission, so callers must call before they move that number on.
template <class... Args>
void Campaign::callMissionFunction(const char* name, const Args&... arguments) {
    int function = Scriptory::kNoRef;
    {
        const auto missions = m_lua->Enter("Mission");
        const auto mission = m_lua->Enter(m_currentMission);
        if (m_lua->GetType(name) != LuaType::Function)
            return;
        // The reference keeps the function within reach once its table has been left, and must be
        // removed after the call.
        function = m_lua->CreateRef(name);
    }
    m_lua->CallRef(function, arguments...);
    m_lua->RemoveRef(function);
}

// The campaign "mine" with the directory "m01" gives "Data:\LevelData\Campaign\mine\m01". The
// directory comes from the mission data now held, not from m_currentMission.
std::string Campaign::getLevelFolder() const {
    return m_campaignName.empty() ? "" : kCampaignsFolder + m_campaignName + '\\' + m_missionData.directory;
}

std::string Campaign::getRuleFile() const {
    const LevelDescription* level = GameSettings::i()->getLevelData();
    if (!level || level->name.empty())
        dbFatalf("Campaign: GetRuleFile: Could not find name for level");
    return getLevelFolder() + '\\' + level->name + ".lua";
}

// Progress

void Campaign::setMission(int number) {
    m_currentMission = std::max(number, 0);
    saveProgress();
}

// Writes the fleet and the progress as missionComplete does, but leaves the number alone, so that
// a win is not counted twice.
void Campaign::resumeAfterWin() {
    PersistantData::writeFleet(m_currentMission);
    saveProgress();
}

// The level "m01" matches a mission whose level is "M01.level". The first match is taken and
// saved; without a match neither the mission nor the profile changes.
void Campaign::setMissionByLevel(std::string_view levelName) {
    const std::string file = std::string(levelName) + ".level";
    for (int number = 0; number <= m_missionCount; ++number)
        if (strEqualNoCase(loadMissionData(number).level, file))
            return setMission(number);
    dbWarningf("The campaign '%s' has no mission with the level '%s'.", m_campaignName.c_str(), file.c_str());
}

void Campaign::saveProgress() const {
    Scriptory& data = profile().getScriptory();
    data.SetString("lastcampaign", m_campaignName);
    {
        const auto progress = data.EnterOrCreate(m_campaignName);
        // After the last mission is won the number is one past the end. With 15 missions, 16 is
        // recorded as 15, so that start has a mission to go back to.
        const int reached = std::min(m_currentMission, m_missionCount);
        data.SetNumber("scenario", reached);
        // Progress is now newer than the last save, so start must go by "scenario" and not load
        // that save.
        data.SetString("mostrecentsave", "");
        // The highest mission only grows: playing mission 3 again after reaching 8 leaves it at 8.
        if (data.GetOr("maxmission", 0) < m_currentMission)
            data.SetNumber("maxmission", reached);
    }
    profile().save();
}

// The most recent save comes first. If there is none, or the application refuses to load it, the
// game starts at the recorded mission instead, or at the first one when none is recorded.
void Campaign::start(CampaignStarter& application) {
    const std::string save = readProgress(m_campaignName, "mostrecentsave", std::string());
    if (!save.empty() && application.requestLoad(save))
        return;
    m_currentMission = readProgress(m_campaignName, "scenario", kFirstMission);
    profile().setCampaignStarted(m_campaignName, true);
    if (!GameSettings::exists())
        selectCampaignRules();
    // Set again here because settings that already existed did not go through selectCampaignRules.
    GameSettings::i()->setGameRubric(GameRubric::Campaign);
    application.requestStartGame();
}

// A mission, from its start to its end

/// A recording holds the settings of its game, not the campaign that made them; the script file, which lies in the
/// mission's folder and is named after its level, tells both. The profile's progress is left as it is.
void Campaign::openFromSettings() {
    const std::string script = GameSettings::i()->getScriptFile();
    const std::vector<std::string> folder = piecesOf(kCampaignsFolder);
    const std::vector<std::string> pieces = piecesOf(script);
    // The folder has three pieces, so in "Data:\LevelData\Campaign\mine\m01\m01.lua" the name is
    // the piece at index 3, "mine". The size is tested first, which also keeps the comparison
    // within the script's pieces.
    const std::size_t nameAt = folder.size();
    if (pieces.size() <= nameAt || !std::equal(folder.begin(), folder.end(), pieces.begin(), strEqualNoCase) ||
        !FilePath::IsPlainFileName(pieces[nameAt]))
        dbFatalf("Campaign: The game names no campaign's mission (%s).", script.c_str());
    // The name is set directly and not through beginCampaign, which could delete the persistent
    // files.
    m_campaignName = toLower(pieces[nameAt]);
    loadCampaignFile();
    mountStateFolder();
    for (int number = kFirstMission; number <= m_missionCount; ++number)
        if (isScriptOfMission(script, number)) {
            m_currentMission = number;
            return;
        }
    dbFatalf("Campaign: The campaign '%s' has no mission with the script '%s'.", m_campaignName.c_str(),
             script.c_str());
}

bool Campaign::isScriptOfMission(std::string_view script, int number) const {
    // A number out of range is answered here, because loadMissionData treats one past the end as
    // fatal, and postLoad asks about such numbers.
    if (number < kFirstMission || number > m_missionCount)
        return false;
    const MissionData mission = loadMissionData(number);
    // The level "m01.level" is cut at its first dot to "m01", and the script looked for is
    // "m01.lua" in the mission's directory.
    const std::string level = mission.level.substr(0, mission.level.find('.'));
    return !level.empty() &&
           samePath(kCampaignsFolder + m_campaignName + '\\' + mission.directory + '\\' + level + ".lua", script);
}

bool Campaign::setUpGame() {
    if (m_campaignName.empty())
        openFromSettings();
    m_currentMission = std::max(m_currentMission, 0);
    // Missions without a level are not played: each has its preload called and is then passed
    // over. If mission 2 has no level and mission 3 has one, this loop runs the preload of 2, and
    // the call below runs that of 3.
    for (reloadMissionData(); m_missionData.level.empty(); reloadMissionData()) {
        callMissionFunction("preload");
        ++m_currentMission;
    }
    selectCampaignRules();
    callMissionFunction("preload");

    const LevelDescription* level = LevelManager::instance()->findLevelByName(LevelKind::Campaign, m_missionData.level);
    if (!level)
        dbFatalf("Campaign: Could not find the level (%s\\%s)", getLevelFolder().c_str(), m_missionData.level.c_str());
    GameSettings& settings = *GameSettings::i();
    // The level must be in the settings before getRuleFile, which builds the script's path from
    // the level's name there.
    settings.setLevel(level->digest, level->maxPlayers);
    seatPlayers(settings, *level);
    settings.setScriptFile(getRuleFile());
    settings.setOption("resstart", "0");  // as the level says
    return true;
}

void Campaign::applyPersistentFleet() {
    PersistantData::preloadStatics(m_currentMission);
}

// Does nothing without an open campaign or in a game of another kind.
void Campaign::loadPersistentFleet(std::uint32_t carrierTypeId) {
    if (m_campaignName.empty() || GameSettings::i()->getGameRubric() != GameRubric::Campaign)
        return;
    PersistantData::loadFleet(m_currentMission, carrierTypeId);
    ReactiveFleet::instance().run();
}

void Campaign::postLoadMission() {
    if (m_missionData.level.empty())
        return;
    // The mission's own function runs before the colours, so those given in teamcolour.lua replace
    // any it has set for the same players.
    callMissionFunction("postload");
    applyTeamColours();
}

void Campaign::applyTeamColours() const {
    Scriptory lua{{}, Scriptory::kDataBudget};
    // The file is optional, and without it the teams keep their colours. It is read into a script
    // of its own, so it cannot change what the campaign file has defined.
    if (!lua.LoadFile(getLevelFolder() + "\\teamcolour.lua"))
        return;
    const auto teams = lua.Enter("teamcolours");
    lua.ForEachTable([&](const std::string& key) {
        // The number that the key starts with is the player's index. A file may name more teams
        // than the game has players, and those left over are skipped.
        const int index = parseLeadingInt(key);
        if (index < 0 || index >= Universe::instance().getPlayerCount())
            return;
        const std::int32_t handle = Universe::instance().getPlayer(index)->getTeamColourHandle();
        // A copy is changed and then stored under the same handle, so the registry gets all the
        // changes at once.
        TeamColour colour = TeamColourRegistry::instance()->getTeamColour(handle);
        // Entry 1 is the base colour, 2 the stripe, 3 the badge and 4 the trail. A missing base or
        // stripe keeps the present colour, but a missing trail takes the new base colour.
        const vector4 base = readColour(lua, 1, colour.getBaseColour());
        colour.setColours(base, readColour(lua, 2, colour.getStripeColour()));
        colour.setTrailColour(readColour(lua, 4, base));
        if (const std::string badge = lua.GetOr(3, ""); !badge.empty())
            colour.setBadgeTexture(badge);
        TeamColourRegistry::instance()->setTeamColour(handle, colour);
    });
}

bool Campaign::missionComplete(bool success) {
    if (m_missionData.level.empty())
        return true;
    // Must run before the number moves on, or the next mission's function would be called.
    callMissionFunction("postlevel", success);
    if (success) {
        profile().setMissionComplete(m_campaignName, m_currentMission, true);
        // The fleet is written under the number of the mission that comes next, which is the
        // number that loadPersistentFleet will ask for.
        PersistantData::writeFleet(++m_currentMission);
    }
    saveProgress();
    // True when no mission is left: winning mission 15 of 15 moves the number to 16, while a loss
    // there leaves it at 15 and gives false.
    return m_missionCount < m_currentMission;
}

bool Campaign::hasMovedPastLevelPlayed() const {
    // True from a win until the next mission's data is read, as missionComplete moves only the
    // first of the two.
    return m_currentMission > m_dataMission;
}

// Saving

bool Campaign::SaveGame(std::string_view fileName) {
    if (g_cinematics.isActive && g_cinematics.isActive()) {
        dbTracef("Campaign::SaveGame: NIS is playing cannot save");
        return false;
    }
    // The profile is written only after the game has been saved, so a failed save leaves its file
    // alone.
    if (!SaveGameIO::instance()->saveGame("Campaign:" + std::string(fileName)))
        return false;
    profile().save();
    return true;
}

// Needs an existing campaign, which create or loadModule provides.
bool Campaign::saveModule(SaveGameData& data, SaveMode mode) {
    return g_campaign->save(data, mode);
}

bool Campaign::loadModule(SaveGameData& data) {
    auto loaded = std::make_unique<Campaign>();  // a file refused here leaves the open campaign as it is
    if (!loaded->load(data))
        return false;
    // The checks in here come before the exchange, so the open campaign stays in place until the
    // new one has passed them.
    loaded->postLoad();
    // The former campaign is kept until endLoad settles whether the whole load succeeded.
    g_replaced = std::exchange(g_campaign, std::move(loaded));
    if (g_replaced)
        g_replaced->unmountStateFolder();
    g_campaign->mountStateFolder();
    return true;
}

void Campaign::endLoad(bool loaded) {
    if (!g_replaced)
        return;
    if (!loaded) {
        g_campaign->unmountStateFolder();
        // After the swap g_replaced holds the refused campaign, so the reset below destroys that
        // one. After a good load it destroys the former campaign instead.
        std::swap(g_campaign, g_replaced);
        g_campaign->mountStateFolder();
    }
    g_replaced.reset();
}

void Campaign::postLoad() {
    // The name comes from the save and goes into paths in the next call, so it is checked first.
    saveCheck(FilePath::IsPlainFileName(m_campaignName), "campaign name");
    loadCampaignFile();
    // A game saved once its mission was won, and before the next one began, is still that mission's game, whose
    // folder holds its level and scripts; the campaign has moved on to the next mission, or past the last.
    const std::string script = GameSettings::i()->getScriptFile();
    // With 15 missions, a game saved after the last win has the number 16 and the script of
    // mission 15, so this is true and 16 is accepted. A game saved during mission 7 has that
    // mission's own script, so this is false.
    const bool movedOn =
        !isScriptOfMission(script, m_currentMission) && isScriptOfMission(script, m_currentMission - 1);
    saveCheck(m_currentMission >= 0 && (m_currentMission <= m_missionCount || movedOn), "mission number");
    // The data is that of the mission the saved game was played in, so getLevelFolder leads to its
    // scripts while m_currentMission already stands at the next.
    m_dataMission = movedOn ? m_currentMission - 1 : m_currentMission;
    m_missionData = loadMissionData(m_dataMission);
}
