/*
 * Saves and loads the universe by way of one table, s_fields, which names each saved member and
 * the kinds of save it belongs to. A load replaces the running universe with a new one, reads the
 * table into it and then runs postLoad(), which checks the values before it uses them to restore
 * lookups, sound, speed and unit caps. The lists by object type are stored in two ranges, shared
 * and local, so that the local part can be left out where machines must agree.
 */
#include "Command/Hyperspace/HyperspaceManager.h"
#include "Rules/Players/Player.h"
#include "Rules/UnitCaps/UnitCaps.h"
#include "Ship/WeaponFire/WeaponFireEvent.h"
#include "Sim/EventPointerManager.h"
#include "Sim/PathList.h"
#include "Sim/SOBGroupManager.h"
#include "Sim/Save/SaveTable.h"
#include "Sim/Setup/GameSettings.h"
#include "Sim/SubtitleCounter.h"
#include "Sim/Universe.h"
#include "Sim/World/ShipIndex.h"
#include "Sim/World/UniverseClientData.h"
#include "Sob/Collision/Span.h"
#include "Sob/Sob.h"
#include "Squadron/Squadron.h"
#include "Squadron/StrikeGroup.h"

namespace {

// Types below this number are shared between machines, and the kLocal types after them exist on
// one machine alone. The split relies on the deterministic types coming first in SobType.
constexpr std::size_t kShared = kDeterministicSobTypeCount;
constexpr std::size_t kLocal = kSobTypeCount - kDeterministicSobTypeCount;

/// The universe relies on its lists being tracked, and on the last member filling a gap.
bool isPlain(const Selection& list) {
    return !list.hasFlag(Selection::Untracked) && !list.hasFlag(Selection::Ordered);
}

// The maps are sorted, so the last key is the highest. Were it above the counter, new numbers
// would run into old ones: with a counter of 7 and a squadron 9, the second squadron added would
// take number 9 and replace it in the map. An empty map agrees with any counter.
template <class Map>
bool areNumberedUpTo(const Map& map, std::int32_t last) {
    return map.empty() || map.rbegin()->first <= last;
}

}  // namespace

const SaveTable UniverseClientData::s_fields{
    "UniverseClientData", {saveField<&UniverseClientData::waypointManager>("waypointManager", PostLoad)}};

// `Lists` points to an array member, so one pair of functions serves both the awake and the
// sleeping lists. No count or type is written here, so loadLists() has to read the same range in
// the same order.
template <auto Lists, std::size_t First, std::size_t Count>
void Universe::saveLists(SaveGameData& data) const {
    for (std::size_t type = First; type < First + Count; ++type)
        data.write((this->*Lists)[type]);
}

template <auto Lists, std::size_t First, std::size_t Count>
void Universe::loadLists(SaveGameData& data) {
    for (std::size_t type = First; type < First + Count; ++type) {
        Selection& list = (this->*Lists)[type];
        data.read(list);
        // A list holding an object of another type is refused, because its users convert without
        // asking: findVolumeByName() uses the result of asVolume() untested.
        data.checkField(isPlain(list) && list.allOfType(static_cast<SobType>(type)));
    }
}

// The flag is chosen by the first type alone, so a range must lie wholly below kShared or wholly
// from it on.
template <auto Lists, std::size_t First, std::size_t Count>
constexpr SaveFieldDesc Universe::saveTypeLists(std::string_view name) {
    return saveCustom<&Universe::saveLists<Lists, First, Count>, &Universe::loadLists<Lists, First, Count>>(
        name, First < kShared ? Deterministic : FullSaveOnly);
}

// The update rate and time step are not listed, so a loaded game takes them from the command line
// as a new one does. The squadron table is missing too, as postLoad() fills it from
// m_squadronIDMap, and so is the local newborn list, which relistLoadedNewborn() refills.
const SaveTable Universe::s_fields{
    "Universe",
    {saveEmbedded<&Universe::m_aiPaths>("m_aiPaths", Deterministic | PostLoad),
     saveField<&Universe::m_frameCount>("m_frameCount", Deterministic),
     saveField<&Universe::m_totalTime>("m_totalTime", Deterministic),
     saveField<&Universe::m_isPaused>("m_isPaused", Deterministic),
     saveField<&Universe::m_isSkipping>("m_isSkipping", Deterministic),
     saveField<&Universe::m_canSkip>("m_canSkip", Deterministic),
     saveField<&Universe::m_worldBoundsOrigin>("m_worldBoundsOrigin", Deterministic),
     saveField<&Universe::m_worldBoundsInner>("m_worldBoundsInner", Deterministic),
     saveField<&Universe::m_worldBoundsOuter>("m_worldBoundsOuter", Deterministic),
     saveEmbedded<&Universe::m_unitCaps>("m_unitCaps", Deterministic | PostLoad),
     saveTypeLists<&Universe::m_awakeTypeLists, 0, kShared>("m_awakeTypeLists"),
     saveTypeLists<&Universe::m_awakeTypeLists, kShared, kLocal>("m_awakeTypeLists[NUMBER_DetermSobTypes]"),
     saveField<&Universe::m_awakeSobList>("m_awakeSobList", Deterministic),
     saveTypeLists<&Universe::m_sleepingTypeLists, 0, kShared>("m_sleepingTypeLists"),
     saveTypeLists<&Universe::m_sleepingTypeLists, kShared, kLocal>("m_sleepingTypeLists[NUMBER_DetermSobTypes]"),
     saveField<&Universe::m_sleepingSobList>("m_sleepingSobList", Deterministic),
     saveField<&Universe::m_newbornList>("m_newbornList", Deterministic),
     saveField<&Universe::m_zombieList>("m_zombieList"),
     saveField<&Universe::m_players>("m_players", Deterministic | NotNull),
     saveField<&Universe::m_neutralPlayer>("m_neutralPlayer", Deterministic | NotNull),
     saveEmbedded<&Universe::m_clientData>("m_clientData", PostLoad),
     saveEmbedded<&Universe::m_aiPaths>("m_aiPaths"),
     saveField<&Universe::m_soundSubtitlepath>("m_soundSubtitlepath"),
     saveField<&Universe::m_soundDefaultMusic>("m_soundDefaultMusic"),
     saveField<&Universe::m_soundPlayingMusic>("m_soundPlayingMusic"),
     saveField<&Universe::m_soundActorName>("m_soundActorName"),
     saveField<&Universe::m_soundPlayingType>("m_soundPlayingType"),
     saveField<&Universe::m_soundIntelEvent>("m_soundIntelEvent"),
     saveField<&Universe::m_soundSpeechEnable>("m_soundSpeechEnable"),
     saveCounted<&Universe::m_focusPoints>("m_focusPoints", Deterministic),
     saveField<&Universe::m_squadronIDMap>("m_squadronIDMap", Deterministic | NotNull),
     saveField<&Universe::m_weaponFireEvents>("m_weaponFireEvents", Deterministic | NotNull),
     saveField<&Universe::m_curSquadronID>("m_curSquadronID", Deterministic),
     saveField<&Universe::m_strikeGroups>("m_strikeGroups", Deterministic | NotNull),
     saveField<&Universe::m_curStrikeGroupID>("m_curStrikeGroupID", Deterministic),
     saveEmbedded<&Universe::m_SOBGroupManager>("m_SOBGroupManager", Deterministic | PostLoad),
     saveEmbedded<&Universe::m_HyperspaceManager>("m_HyperspaceManager", Deterministic | PostLoad),
     saveField<&Universe::m_eventPointerManager>("m_eventPointerManager"),
     saveField<&Universe::m_speedMultiple>("m_speedMultiple"),
     saveField<&Universe::m_speedTurboEnable>("m_speedTurboEnable"),
     saveField<&Universe::m_speedCounter>("m_speedCounter"),
     saveField<&Universe::m_pauseWithSpeedTimerStep>("m_pauseWithSpeedTimerStep"),
     saveField<&Universe::m_pauseWithSpeedIncrement>("m_pauseWithSpeedIncrement"),
     saveField<&Universe::m_pauseWithSpeedCounter>("m_pauseWithSpeedCounter"),
     saveField<&Universe::m_pauseWithSpeedRatio>("m_pauseWithSpeedRatio"),
     saveField<&Universe::m_pauseWithSpeedElapsed>("m_pauseWithSpeedElapsed"),  // absent from older saves: 0
     saveField<&Universe::m_subtitleCounters>("m_subtitleCounters", NotNull),
     saveField<&Universe::m_removalQueue>("m_removalQueue", Deterministic),
     saveField<&Universe::m_avoidanceEnabled>("m_avoidanceEnabled", Deterministic),
     saveEmbedded<&Universe::m_collisionSpace>("m_collisionSpace", Deterministic),
     saveEmbedded<&Universe::m_avoidanceSpace>("m_avoidanceSpace", Deterministic),
     saveCustom<&Universe::saveSobIDCounters, &Universe::loadSobIDCounters>("m_sobIDCounters", Deterministic)}};

bool Universe::saveModule(SaveGameData& data, SaveMode mode) {
    return instance().save(data, mode);
}

// The objects that the lists point to exist by now, but are read later. The embedded members' postLoad() waits for
// them in the pass's queue.
bool Universe::loadModule(SaveGameData& data) {
    // As in startModule(), the old universe must be gone before the constructor runs.
    stopModule();
    auto* universe = new Universe;
    // The universe is already in s_instance, so a failed load leaves it there half read, until
    // stopModule() or the next start or load deletes it.
    if (!universe->load(data))
        return false;
    universe->postLoad();
    return true;
}

void Universe::postLoad() {
    // Comes first, so that the steps below work with checked values.
    checkLoadedState();
    // Numbers that do not fit the table are passed over by indexSquadron(), and findSquadronByID()
    // finds those in the map.
    for (const auto& [id, squadron] : m_squadronIDMap)
        indexSquadron(id, squadron.get());
    applySoundState();
    // The load wrote the member directly. Passing it through the setter treats it like any other
    // change of speed.
    setSpeedMultiple(m_speedMultiple);
    // A game saved while paused runs on after loading.
    if (m_isPaused)
        setPaused(false);
    // Follows the reading of m_unitCaps from the save, and picks the file by the same option and
    // fallback as a new game.
    loadUnitCaps();
}

void Universe::checkLoadedState() const {
    // createPlayers() does not run for a loaded game, so the players come from the save while
    // their settings come from GameSettings. The two are used with the same indexes and must agree
    // in number, and the settings must be in place before this runs.
    saveCheck(m_neutralPlayer && getPlayerCount() == GameSettings::i()->getPlayerCount(), "m_players");
    saveCheck(isPlain(m_awakeSobList) && isPlain(m_sleepingSobList) && isPlain(m_newbornList), "object lists");
    saveCheck(isPlain(m_zombieList) && m_zombieList.empty(), "m_zombieList");
    // The removal queue is the exception among the lists: it has to be untracked where the others
    // must not be.
    saveCheck(m_removalQueue.hasFlag(Selection::Untracked) && !m_removalQueue.anyOfType(SobType::Formation),
              "m_removalQueue");
    saveCheck(areNumberedUpTo(m_squadronIDMap, m_curSquadronID), "m_curSquadronID");
    saveCheck(areNumberedUpTo(m_strikeGroups, m_curStrikeGroupID), "m_curStrikeGroupID");
    saveCheck(m_frameCount >= 0, "m_frameCount");
    // Written as two positive comparisons, so that NaN fails them and is refused as well.
    saveCheck(m_pauseWithSpeedRatio >= 0.0f && m_pauseWithSpeedRatio <= 1.0f, "m_pauseWithSpeedRatio");
}

// Moving each one to the end in turn puts the weapon fire behind everything else, in the order of
// the type list: A, f2, B, f1 becomes A, B, f1, f2 when the type list holds f1, f2.
void Universe::registerWeaponFireForSave() {
    for (Sob* fire : getAwakeTypeList(SobType::WeaponFire))
        fire->moveToEndOfList();
}

// The counters belong to SobID and not to a member of the universe, hence the custom entry in the
// table. The sync hash mixes in object ids, so machines that go on from a save must count on from
// the same numbers.
void Universe::saveSobIDCounters(SaveGameData& data) const {
    SobID::saveCounters(data);
}

void Universe::loadSobIDCounters(SaveGameData& data) {
    SobID::loadCounters(data);
}
