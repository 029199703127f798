/*
 * Keeps a player's data in one script state, m_data, which load() fills from the default file and
 * then from the player's own. Accessors reach a value by entering nested tables; the handles they
 * hold step back out at the end of their scope, so a key is looked up relative to the tables
 * entered at that moment. The options and the two name lists live in members of their own and
 * return to the files only through save(). The setters change memory alone, while restoring the
 * options or the player setup also saves.
 */
#include "App/Profile/PlayerProfile.h"

#include "App/SteamServices.h"
#include "Util/Text.h"
#include "Util/WideText.h"

#include <algorithm>

namespace {

constexpr const char* kDefaultFile = "data:DefProfile/playercfg.lua";
// The player alias is pointed at a profile's folder by PlayerProfileManager before load() runs.
// These paths therefore lead to whichever profile is current.
constexpr const char* kOwnFile = "player:playercfg.lua";
constexpr const char* kPlayerListFile = "player:playerlist.lua";

constexpr const char* PlayerSetup = "PlayerSetup";
constexpr const char* kSwatches = "colorswatches";
constexpr const char* CPUSettings = "CPUSettings";

constexpr std::size_t kMaxChatNameLength = 128;
constexpr std::size_t kMaxListedNameLength = 260;
constexpr int kTutorialMissionCount = 3;

// Tells a missing value apart from one that happens to equal a default, which GetOr() cannot do.
template <class T>
std::optional<T> find(const Scriptory& lua, const LuaKey& key) {
    T value{};
    return lua.Get(key, value) ? std::optional(value) : std::nullopt;
}

/// In the file a colour is {red, green, blue}, each from 0 to 255.
std::optional<std::uint32_t> findColour(const Scriptory& lua, const LuaKey& key) {
    // A missing key, or one that holds something else than a table, gives no colour instead of
    // black.
    if (lua.GetType(key) != LuaType::Table)
        return std::nullopt;
    constexpr std::uint32_t Opaque = 0xFF000000;
    std::array<std::uint8_t, 3> rgb{};
    lua.GetByteArray(key, rgb);
    // Red goes into the lowest byte and alpha is always full: {255, 128, 0} becomes 0xFF0080FF.
    return Opaque | rgb[2] << 16 | rgb[1] << 8 | rgb[0];
}

void setColour(Scriptory& lua, const LuaKey& key, std::uint32_t colour) {
    // The casts keep the lowest byte of each shift, so 0xFF0080FF is written as {255, 128, 0}.
    // Alpha is dropped, and any colour comes back opaque when it is read.
    const std::uint8_t rgb[] = {std::uint8_t(colour), std::uint8_t(colour >> 8), std::uint8_t(colour >> 16)};
    lua.SetByteArray(key, rgb);
}

// Reads from the table that is entered at the time, which lets the player and the computer players
// share it. One colour without the other counts as none.
std::optional<FleetColours> findFleetColours(const Scriptory& lua) {
    const auto team = findColour(lua, "teamcolour");
    const auto stripe = findColour(lua, "stripecolour");
    return team && stripe ? std::optional(FleetColours{*team, *stripe}) : std::nullopt;
}

void setFleetColours(Scriptory& lua, const FleetColours& colours) {
    setColour(lua, "teamcolour", colours.team);
    setColour(lua, "stripecolour", colours.stripe);
}

// For callers that cannot go on without the defaults; load() and readDefaultOptions() continue
// when the file fails to load.
void loadDefaultsOrDie(Scriptory& lua) {
    if (!lua.LoadFile(kDefaultFile))
        dbFatalf("GAME -- Error loading %s", kDefaultFile);
}

std::optional<std::string> findEmblem(const Scriptory& lua) {
    return find<std::string>(lua, "emblem");
}

/// What `read` finds in a computer player's table.
auto readCPU(Scriptory& lua, int index, auto read) {
    // Both handles need names: as temporaries they would step out again before `read` runs.
    const auto all = lua.Enter(CPUSettings);
    const auto player = lua.Enter(index);
    return read(lua);
}

// Loads the default file afresh, because in m_data the player's own values may already lie over
// the defaults.
auto readDefaultCPU(int index, auto read) {
    Scriptory defaults{{}, Scriptory::kDataBudget};
    loadDefaultsOrDie(defaults);
    return readCPU(defaults, index, read);
}

std::string missionKey(int mission) {
    return strFormat("M%d", mission);
}

void readNames(Scriptory& lua, const char* list, std::vector<std::u16string>& names) {
    const auto table = lua.Enter(list);
    // An entry that cannot be read as text is skipped, so the names close up and may change their
    // positions. They are appended, which is why loadPlayerLists() clears its lists first.
    for (const Scriptory::Entry& entry : lua.Entries())
        if (std::u16string name; lua.GetWString(entry.key, name, kMaxListedNameLength))
            names.push_back(name);
}

void writeNames(Scriptory& lua, const char* list, const std::vector<std::u16string>& names) {
    const auto table = lua.EnterOrCreate(list);
    // Table keys count from 1, so names[0] is stored under 1. An empty list still leaves an empty
    // table behind.
    for (std::size_t i = 0; i < names.size(); ++i)
        lua.SetWString(i + 1, names[i]);
}

bool saveAll(Scriptory& lua, const char* path) {
    if (!lua.StartSave(path))
        return false;
    const bool written = lua.SaveAll();
    // EndSave() stands first so that it runs even when writing failed; the other way round, &&
    // would skip it and leave the save open.
    return lua.EndSave() && written;
}

}  // namespace

void PlayerProfile::load() {
    if (!m_data.LoadFile(kDefaultFile))
        dbTracef("GAME -- Failed to load default player profile");
    // Runs while only the defaults are loaded. If they carry no chat name the profile's name goes
    // in, and the player's file can still replace it in the next call.
    loadChatName();
    overlayOwnFile();
    loadPlayerLists();  // before the options, whose repair saves the profile
    loadOptions();
}

void PlayerProfile::overlayOwnFile() {
    // The file is first read into a state of its own, so that its version can be judged before
    // anything in m_data changes.
    Scriptory own{{}, Scriptory::kDataBudget};
    if (!own.LoadFile(kOwnFile))
        return;
    // At this point getVersion() gives the version of the defaults. A file without a version
    // yields nullopt, which does not even equal the -1 of defaults that lack one. On a mismatch
    // m_data keeps the defaults, and the next save() writes them over the file.
    if (find<int>(own, "version") == getVersion())
        m_data.LoadFile(kOwnFile);
    else
        dbWarningf("Profile version does not match.  Overwriting profile with default profile.");
}

void PlayerProfile::loadOptions() {
    // The handle declared here lives through the else branch, so read() works inside the Options
    // table. It is gone before restoreDefaultOptions() below, whose save() has to start from the
    // top level. A missing section only warns and leaves the options as they are.
    if (const auto options = m_data.Enter("Options"); !options)
        return dbWarningf("Could not load options for player profile");
    else if (m_options.read(m_data))
        return;
    restoreDefaultOptions();
    dbTracef("Error loading options from player profile, restoring defaults");
}

void PlayerProfile::loadPlayerLists() {
    // Cleared before the file is tried, so a missing file leaves both lists empty and not those of
    // an earlier load.
    m_ignoreList.clear();
    m_whisperList.clear();
    Scriptory lua{{}, Scriptory::kDataBudget};
    if (!lua.LoadFile(kPlayerListFile))
        return;
    readNames(lua, "IgnoreList", m_ignoreList);
    readNames(lua, "WhisperList", m_whisperList);
}

// No table of m_data may be entered when this is called, because the sections are looked up from
// the current position.
void PlayerProfile::save() {
    // Called for its side effect: a missing chat name is filled in before the data is written.
    loadChatName();
    // The options are kept outside m_data and have to be copied into it before saveAll().
    if (const auto options = m_data.EnterOrCreate("Options"))
        m_options.write(m_data);
    // The lists have their own file, which is written only once the profile itself has been saved.
    if (saveAll(m_data, kOwnFile))
        savePlayerLists();
    else
        dbTracef("GAME -- Failed to save player profile %s", wideToMultibyte(m_name).c_str());
}

void PlayerProfile::savePlayerLists() const {
    // Starting from an empty state drops the names that were removed since. Writing two names over
    // a stored list of three would leave the third in place.
    Scriptory lua{{}, Scriptory::kDataBudget};
    writeNames(lua, "IgnoreList", m_ignoreList);
    writeNames(lua, "WhisperList", m_whisperList);
    saveAll(lua, kPlayerListFile);
}

ProfileOptions PlayerProfile::readDefaultOptions() {
    Scriptory defaults{{}, Scriptory::kDataBudget};
    defaults.LoadFile(kDefaultFile);
    const auto section = defaults.Enter("Options");
    ProfileOptions options;
    options.read(defaults);
    return options;
}

void PlayerProfile::restoreDefaultOptions() {
    m_options = readDefaultOptions();
    save();
}

void PlayerProfile::resetPlayerSetup() {
    Scriptory defaults{{}, Scriptory::kDataBudget};
    loadDefaultsOrDie(defaults);
    // The defaults are a separate state, so this table can stay entered while the setters below
    // enter tables of m_data.
    const auto setup = defaults.Enter(PlayerSetup);
    // An emblem or a pair of colours that the defaults lack leaves the player's own as it was,
    // whereas a missing record flag turns recording off.
    if (const auto emblem = findEmblem(defaults))
        setEmblem(*emblem);
    if (const auto colours = findFleetColours(defaults))
        setPlayerColours(*colours);
    setRecord(defaults.GetOr("record", false));

    const auto swatches = defaults.Enter(kSwatches);
    // Stops at the first missing key: with keys 1, 2 and 4 present, swatches 0 and 1 are copied.
    // An entry that is no colour is passed over, and swatches beyond the copied ones keep their
    // values.
    for (int index = 0; defaults.DoesExist(index + 1); ++index)
        if (const auto colour = findColour(defaults, index + 1))
            setColourSwatch(index, *colour);
    save();
}

int PlayerProfile::getVersion() const {
    return m_data.GetOr("version", -1);
}

std::optional<std::u16string> PlayerProfile::loadChatName() {
    const auto setup = m_data.Enter(PlayerSetup);
    if (!setup)
        return std::nullopt;
    // Starts as the profile's own name, which is stored and returned when no chat name is found.
    // Only a missing setup table gives nullopt.
    std::u16string name = m_name;
    if (!m_data.GetWString("chatname", name, kMaxChatNameLength))
        m_data.SetWString("chatname", name);
    return name;
}

void PlayerProfile::setChatName(std::u16string_view name) {
    const auto setup = m_data.EnterOrCreate(PlayerSetup);
    m_data.SetWString("chatname", name);
}

std::optional<std::string> PlayerProfile::getEmblem() {
    // The getters here use Enter(), so that reading does not add an empty table to the profile.
    const auto setup = m_data.Enter(PlayerSetup);
    return findEmblem(m_data);
}

void PlayerProfile::setEmblem(std::string_view path) {
    const auto setup = m_data.EnterOrCreate(PlayerSetup);
    m_data.SetString("emblem", path);
}

std::optional<FleetColours> PlayerProfile::getPlayerColours() {
    const auto setup = m_data.Enter(PlayerSetup);
    return findFleetColours(m_data);
}

void PlayerProfile::setPlayerColours(const FleetColours& colours) {
    const auto setup = m_data.EnterOrCreate(PlayerSetup);
    setFleetColours(m_data, colours);
}

std::optional<std::uint32_t> PlayerProfile::getColourSwatch(int index) {
    const auto setup = m_data.Enter(PlayerSetup);
    const auto swatches = m_data.Enter(kSwatches);
    // Swatch 0 is stored under key 1.
    return findColour(m_data, index + 1);
}

void PlayerProfile::setColourSwatch(int index, std::uint32_t colour) {
    const auto setup = m_data.EnterOrCreate(PlayerSetup);
    const auto swatches = m_data.EnterOrCreate(kSwatches);
    setColour(m_data, index + 1, colour);
}

int PlayerProfile::getTaskbar() {
    const auto setup = m_data.Enter(PlayerSetup);
    return m_data.GetOr("taskbar", 0);
}

void PlayerProfile::setTaskbar(int taskbar) {
    const auto setup = m_data.EnterOrCreate(PlayerSetup);
    m_data.SetNumber("taskbar", taskbar);
}

bool PlayerProfile::getRecord() {
    const auto setup = m_data.Enter(PlayerSetup);
    return m_data.GetOr("record", false);
}

void PlayerProfile::setRecord(bool record) {
    const auto setup = m_data.EnterOrCreate(PlayerSetup);
    // A bool is stored as the number 1 or 0, as are the other flags of the profile.
    m_data.SetNumber("record", record);
}

std::optional<std::string> PlayerProfile::getGameSetting(std::string_view section, std::string_view key) {
    // The lookup creates the tables as well, so the section exists afterwards even when the key is
    // not found.
    const auto all = m_data.EnterOrCreate("GameSettings");
    const auto settings = m_data.EnterOrCreate(section);
    return find<std::string>(m_data, key);
}

void PlayerProfile::setGameSetting(std::string_view section, std::string_view key, std::string_view value) {
    const auto all = m_data.EnterOrCreate("GameSettings");
    const auto settings = m_data.EnterOrCreate(section);
    m_data.SetString(key, value);
}

bool PlayerProfile::getPlayerSlot(int index, ProfilePlayerSlot& slot) {
    const auto all = m_data.Enter("PlayerSlots");
    const auto table = m_data.Enter(index);
    // Filling an array makes all five calls run. A chain of && would stop at the first missing
    // value: if only the team is absent, the other four are still filled in and the result is
    // false.
    const bool found[] = {m_data.Get("open", slot.open), m_data.Get("difficulty", slot.difficulty),
                          m_data.Get("race", slot.race), m_data.Get("team", slot.team),
                          m_data.Get("position", slot.position)};
    return std::ranges::all_of(found, std::identity{});
}

void PlayerProfile::setPlayerSlot(int index, const ProfilePlayerSlot& slot) {
    const auto all = m_data.EnterOrCreate("PlayerSlots");
    const auto table = m_data.EnterOrCreate(index);
    m_data.SetNumber("open", slot.open);
    m_data.SetNumber("difficulty", slot.difficulty);
    m_data.SetNumber("race", slot.race);
    m_data.SetNumber("team", slot.team);
    m_data.SetNumber("position", slot.position);
}

std::optional<MD5Digest> PlayerProfile::getDigest(const char* key) const {
    MD5Hash bytes{};
    // An MD5 digest is 16 bytes; an entry of any other length counts as none.
    if (m_data.GetByteArray(key, bytes) != bytes.size())
        return std::nullopt;
    return MD5Digest::fromBytes(bytes);
}

std::optional<FleetColours> PlayerProfile::getCPUColours(int index, Source source) {
    // Own values include those defaults that the player's file did not replace, so a result here
    // does not mean that the player chose it.
    return source == Source::Own ? readCPU(m_data, index, findFleetColours) : readDefaultCPU(index, findFleetColours);
}

void PlayerProfile::setCPUColours(int index, const FleetColours& colours) {
    const auto all = m_data.EnterOrCreate(CPUSettings);
    const auto player = m_data.EnterOrCreate(index);
    setFleetColours(m_data, colours);
}

std::optional<std::string> PlayerProfile::getCPUEmblem(int index, Source source) {
    return source == Source::Own ? readCPU(m_data, index, findEmblem) : readDefaultCPU(index, findEmblem);
}

void PlayerProfile::setCPUEmblem(int index, std::string_view path) {
    const auto all = m_data.EnterOrCreate(CPUSettings);
    const auto player = m_data.EnterOrCreate(index);
    m_data.SetString("emblem", path);
}

bool PlayerProfile::resetCPUSettings(int index) {
    Scriptory defaults{{}, Scriptory::kDataBudget};
    defaults.LoadFile(kDefaultFile);
    const auto colours = readCPU(defaults, index, findFleetColours);
    // Tested before anything is written, so a false result leaves the profile unchanged.
    if (!colours)
        return false;
    setCPUColours(index, *colours);
    // Written even when the defaults name no emblem, so that the old one does not stay. Nothing is
    // saved here; that is left to the caller.
    setCPUEmblem(index, readCPU(defaults, index, findEmblem).value_or(""));
    return true;
}

bool PlayerProfile::isCampaignStarted(std::string_view campaign) {
    const auto progress = m_data.Enter(campaign);
    return m_data.GetOr("started", false);
}

void PlayerProfile::setCampaignStarted(std::string_view campaign, bool started) {
    const auto progress = m_data.EnterOrCreate(campaign);
    m_data.SetNumber("started", started);
}

int PlayerProfile::getMaxMission(std::string_view campaign) {
    const auto progress = m_data.Enter(campaign);
    // A campaign without a record counts as having reached its first mission.
    return m_data.GetOr("maxmission", 1);
}

void PlayerProfile::setMaxMission(std::string_view campaign, int mission) {
    const auto progress = m_data.EnterOrCreate(campaign);
    // The number is stored as given, so a lower one takes back progress.
    m_data.SetNumber("maxmission", mission);
}

bool PlayerProfile::isMissionComplete(std::string_view campaign, int mission) {
    const auto progress = m_data.Enter(campaign);
    // The third mission of a campaign is found as "complete" in table M3 inside the campaign's
    // table.
    const auto record = m_data.Enter(missionKey(mission));
    return m_data.GetOr("complete", false);
}

void PlayerProfile::setMissionComplete(std::string_view campaign, int mission, bool complete) {
    {
        // The inner block steps out of both tables before grantAchievement() runs. That function
        // may call isMissionComplete(), which enters the campaign from the top level and would not
        // find it from inside a mission's table.
        const auto progress = m_data.EnterOrCreate(campaign);
        const auto record = m_data.EnterOrCreate(missionKey(mission));
        m_data.SetNumber("complete", complete);
    }
    // Clearing a mission takes no achievement back.
    if (complete)
        grantAchievement(campaign, mission);
}

void PlayerProfile::grantAchievement(std::string_view campaign, int mission) {
    // Mission 5 of this campaign gives VKR_MISSION5_COMPLETE. The tutorial has a single
    // achievement, due once lessons 1 to 3 are all complete; the lesson just finished counts, as
    // it was stored beforehand. Other campaigns give none.
    if (campaign == "longwatch") {
        SteamServices::setAchievement(strFormat("VKR_MISSION%d_COMPLETE", mission));
    } else if (campaign == "tutorial") {
        for (int lesson = 1; lesson <= kTutorialMissionCount; ++lesson)
            if (!isMissionComplete(campaign, lesson))
                return;
        SteamServices::setAchievement("VKR_TUTORIAL_COMPLETE");
    }
}

bool PlayerProfile::isListed(const char* table, const char* list, std::string_view name) {
    const auto holder = m_data.Enter(table);
    // A missing list reads as empty, so nothing is listed in it.
    const auto names = m_data.GetOr(list, std::vector<std::string>());
    return std::ranges::any_of(names, [&](const std::string& listed) { return strEqualNoCase(listed, name); });
}

void PlayerProfile::addToList(const char* table, const char* list, std::string_view name) {
    // The comparison ignores case, so "Intro" after "intro" adds nothing and the first spelling
    // stays.
    if (isListed(table, list, name))
        return;
    const auto holder = m_data.EnterOrCreate(table);
    // The list is read, extended and written back as a whole.
    auto names = m_data.GetOr(list, std::vector<std::string>());
    names.emplace_back(name);
    m_data.SetStringArray(list, names);
}
