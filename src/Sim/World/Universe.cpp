// The universe's life cycle and its lists. The step, the searches, the speed and saving have files of their own.
#include "Sim/Universe.h"

#include "Command/Hyperspace/HyperspaceManager.h"
#include "Debug/Debug.h"
#include "Platform/CmdLine.h"
#include "Rules/Players/AllianceManager.h"
#include "Rules/Players/Player.h"
#include "Rules/Production/DependencyData.h"
#include "Rules/UnitCaps/UnitCaps.h"
#include "Ship/GodFlag.h"
#include "Ship/Ship.h"
#include "Ship/WeaponFire/WeaponFireEvent.h"
#include "Sim/EventPointerManager.h"
#include "Sim/GameHost.h"
#include "Sim/PathList.h"
#include "Sim/SOBGroupManager.h"
#include "Sim/Setup/GameSettings.h"
#include "Sim/StepRate.h"
#include "Sim/SubtitleCounter.h"
#include "Sim/Task/TimerMap.h"
#include "Sim/ViewEvents.h"
#include "Sim/World/ShipIndex.h"
#include "Sim/World/UniverseClientData.h"
#include "Sob/Collision/Span.h"
#include "Sob/Volume.h"
#include "Squadron/Squadron.h"
#include "Squadron/StrikeGroup.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr int kNeutralRace = 1;

// The rate starts at the nominal one, which stands unless the command line gives another. The
// result is unchecked, so callers pass it through isUsableRate().
float requestedUpdateRate() {
    float rate = kNominalStepsPerSecond;
    CmdLine::Get("updaterate", rate);
    return rate;
}

// The constructor divides 1 by the rate. isnormal() refuses NaN, infinity and the subnormal
// numbers, the smallest of which would make that division overflow; the comparison refuses
// negative rates.
bool isUsableRate(float rate) {
    return rate > 0.0f && std::isnormal(rate);
}

std::string unitCapsPath(std::string_view name) {
    return "Data:Scripts\\Unitcaps\\" + std::string(name) + ".lua";
}

/// The table of squadrons by number has room for every number below the highest that it holds, so it holds none past
/// this; nor one below 1, which the game never gives but a save may hold. The map answers for those.
constexpr std::int32_t kSquadronTableEnd = 1 << 20;

bool fitsSquadronTable(std::int32_t id) {
    return id > 0 && id < kSquadronTableEnd;
}

// Works for the maps that own their objects through unique_ptr. The map keeps the ownership, and
// an unknown number gives null.
template <class Map>
auto* findByID(const Map& map, std::int32_t id) {
    const auto found = map.find(id);
    return found != map.end() ? found->second.get() : nullptr;
}

// Destroys the object along with its owner, so the caller's reference is dead afterwards. An
// object that the list does not own leaves the list as it is.
template <class T>
void eraseOwned(std::vector<std::unique_ptr<T>>& owners, const T& object) {
    std::erase_if(owners, [&](const std::unique_ptr<T>& owner) { return owner.get() == &object; });
}

/// Deleting an object takes it, and perhaps others, out of the list.
void deleteAll(Selection& sobs) {
    sobs.clearFlag(Selection::Untracked);  // only ever set by a damaged save
    // Starts again from the front each time, because one deletion may take several objects out and
    // would spoil an iterator. The loop ends because whatever is at the front leaves the list,
    // either by its own deletion or by remove().
    while (!sobs.empty()) {
        Sob* sob = sobs.front();
        if (sob->getSobType() == SobType::Formation)
            sobs.remove(sob);
        else
            delete sob;
    }
}

}  // namespace

// Life cycle

bool Universe::startModule() {
    // The old universe has to go first: while one exists, getUpdateRate() returns its rate instead
    // of reading the command line, and the constructor asserts that there is none.
    stopModule();
    // No owner is kept here, as the constructor stores the pointer in s_instance and stopModule()
    // deletes it from there.
    auto* universe = new Universe;
    universe->loadUnitCaps();
    universe->createPlayers();
    return true;
}

bool Universe::stopModule() {
    // Deleting null does nothing, so this may be called when no game runs. The destructor clears
    // s_instance itself, once the teardown no longer needs it.
    delete s_instance;
    return true;
}

// A running universe answers with the rate it was built with. Without one, this is the rate that
// the next universe would get, with an unusable request replaced by the nominal rate.
float Universe::getUpdateRate() {
    if (exists())
        return instance().m_updateRate;
    const float rate = requestedUpdateRate();
    return isUsableRate(rate) ? rate : kNominalStepsPerSecond;
}

// m_timeStep is computed from m_updateRate, so m_updateRate must stay declared before it in the
// class: members are initialised in the order of declaration. A rate of 20 gives a step of 0.05.
Universe::Universe()
    : m_updateRate(getUpdateRate()), m_timeStep(1.0f / m_updateRate),
      m_collisionSpace(std::make_unique<Collision::Internal::Span>()),
      m_avoidanceSpace(std::make_unique<Collision::Internal::Span>()),
      m_SOBGroupManager(std::make_unique<SOBGroupManager>()),
      m_HyperspaceManager(std::make_unique<HyperspaceManager>()), m_unitCaps(std::make_unique<UnitCaps>()),
      m_aiPaths(std::make_unique<PathList>()), m_clientData(std::make_unique<UniverseClientData>()),
      m_startPaused(CmdLine::Exist("startpaused")) {
    dbAssert(!s_instance);
    s_instance = this;
    m_shipIndex = std::make_unique<ShipIndex>(m_awakeTypeLists[toIndex(SobType::Ship)]);

    // getUpdateRate() replaced a bad rate without a word, so the request is read again here to
    // report it.
    if (!isUsableRate(requestedUpdateRate()))
        dbWarningf("The option updaterate must be above 0; using %g.", kNominalStepsPerSecond);
    if (TimerMap::exists())
        TimerMap::instance()->pause(false);
    if (CmdLine::Exist("superTurbo"))
        setSpeedMultiple(kMaxSpeedMultiple);
}

// Whatever is destroyed here may still ask the universe for the rest, so the order matters.
Universe::~Universe() {
    // Goes first, while the ships and their list still exist. The calls by which ships report a
    // move, a new owner or an attack test m_shipIndex, so they do nothing for the ships deleted
    // further down.
    m_shipIndex.reset();
    deleteSquadrons();
    m_clientData.reset();
    m_aiPaths.reset();
    deleteSobs();
    m_HyperspaceManager.reset();
    m_SOBGroupManager.reset();
    // The exchange empties m_players before the first player is destroyed, so a player's
    // destructor that looks up another by index finds none rather than one half destroyed. The
    // neutral player is still there for getLocalPlayer() to fall back on.
    std::exchange(m_players, {});
    m_neutralPlayer.reset();
    AllianceManager::destroy();
    // The cheats are one game's: a game that follows, which may be one between machines where they are refused, starts
    // as the command line has it.
    DependencyData::setEverythingUnlocked(false);
    resetGodFlag();
    clearSubtitleCounters();
    m_eventPointerManager.reset();
    // Cleared last, as everything above may call instance(). Members not reset by hand, such as
    // the collision spaces and the unit caps, outlive this line and must not need the universe in
    // their destructors.
    s_instance = nullptr;
}

void Universe::deleteSquadrons() {
    std::exchange(m_strikeGroups, {});
    // Both hold bare pointers to the squadrons, so they are emptied before the map's owners let
    // go. The map too is moved out first, and a lookup during the destruction finds nothing.
    m_squadronsInOrder.clear();
    m_squadronsByID.clear();
    // Their commands are not released: that would touch ships, which a refused load leaves half made.
    for (auto& [id, squadron] : std::exchange(m_squadronIDMap, {}))
        squadron.reset();
}

// The local types stand in the type lists but not in the two general ones, so the general lists
// alone would miss them. A formation is merely unlinked from the list at hand, and may be met
// again in the next.
void Universe::deleteSobs() {
    deleteAll(m_awakeSobList);
    deleteAll(m_sleepingSobList);
    for (std::size_t type = 0; type < kSobTypeCount; ++type) {
        deleteAll(m_awakeTypeLists[type]);
        deleteAll(m_sleepingTypeLists[type]);
    }
    deleteAll(m_newbornList);
    deleteAll(m_zombieList);
    deleteAll(m_localNewbornList);
}

void Universe::loadUnitCaps() {
    if (const std::string name = GameSettings::i()->getOptionChoice("unitcaps"); !name.empty()) {
        // A name with a separator or a colon could lead out of the Unitcaps folder. It is not
        // tried, and the normal caps are loaded instead.
        const bool isPlainName = name.find_first_of("/\\:") == std::string::npos;
        if (isPlainName && m_unitCaps->loadFile(unitCapsPath(name)))
            return;
        dbTracef("Can't load unitcaps file %s. Reverting to normal unitcaps", unitCapsPath(name).c_str());
    }
    // Reached when the option is empty as well as when its file fails to load.
    if (!m_unitCaps->loadFile(unitCapsPath("Normal")))
        dbFatalf("Can't load Data:Scripts\\Unitcaps\\Normal.lua. This file is essential for the game.");
}

// Players

void Universe::createPlayers() {
    const GameSettings& settings = *GameSettings::i();
    // Players are added in the order of their index, so that m_players[i] is the player with index
    // i, as getPlayer() expects.
    for (int i = 0; i < settings.getPlayerCount(); ++i) {
        auto player = std::make_unique<Player>(i, settings.getPlayerInfo(i)->race);
        player->setName(settings.getPlayerInfo(i)->name);
        addPlayer(std::move(player));
    }
    m_neutralPlayer = std::make_unique<Player>(Player::kNeutralIndex, kNeutralRace);

    // Runs once all players exist. Each ordered pair is visited, so an alliance is entered on both
    // sides: with teams 0, 0 and 1, player 0 gets the bit of player 1 and the reverse, and player
    // 2 gets none. Two players without a team have equal values but are not allied.
    for (int j = 0; j < getPlayerCount(); ++j) {
        const std::int32_t team = settings.getPlayerInfo(j)->team;
        for (int k = 0; k < getPlayerCount(); ++k) {
            if (j == k || team == GamePlayerInfo::kNoTeam || team != settings.getPlayerInfo(k)->team)
                continue;
            m_players[j]->setAllies(m_players[j]->getAllies() | playerBit(k));
            AllianceManager::setSharedVision(j, k, true);
        }
    }
    // Made here and not in the constructor, because a loaded game skips this method and has its
    // manager read from the save.
    m_eventPointerManager = std::make_unique<EventPointerManager>();
}

void Universe::addPlayer(std::unique_ptr<Player> player) {
    m_players.push_back(std::move(player));
}

// The neutral player is not in m_players and has an index of its own, tested first. Any other
// index out of range gives null.
Player* Universe::getPlayer(int index) const {
    if (index == Player::kNeutralIndex)
        return m_neutralPlayer.get();
    return index >= 0 && index < getPlayerCount() ? m_players[index].get() : nullptr;
}

// Falls back on the neutral player when there are no settings or their index fits no player, so
// the result is not null once createPlayers() or a load has made that player.
Player* Universe::getLocalPlayer() const {
    Player* player = GameSettings::exists() ? getPlayer(GameSettings::i()->getLocalPlayerIndex()) : nullptr;
    return player ? player : m_neutralPlayer.get();
}

int Universe::cycleLocalPlayer() {
    const int count = getPlayerCount();
    const int local = getLocalPlayer()->getIndex();
    // The last offset comes back to the local player: with three players and player 1 local, the
    // order is 2, 0, 1. The first one alive with ships is taken. If none is, nothing changes, and
    // the count is returned either way.
    for (int offset = 1; count >= 2 && offset <= count; ++offset) {
        const Player& player = *m_players[(local + offset) % count];
        if (player.isAlive() && !player.getOwnedShips().empty()) {
            GameHost::i()->switchLocalPlayer(player.getIndex());
            break;
        }
    }
    return count;
}

void Universe::killAbsentPlayers() {
    for (const auto& player : m_players) {
        const PlayerType type = GameSettings::i()->getPlayerType(player->getIndex());
        if ((type == PlayerType::Missing || type == PlayerType::Closed) && player->isAlive())
            player->killPlayer();
    }
}

// Space objects

// The flag says whether the sob is in its list already, so the list is not searched for it: a step of orders makes
// hundreds of formations, and each of the first would be looked for among those before it.
void Universe::addNewbornSob(Sob& sob) {
    if (sob.isNewborn())
        return;
    // The flag and the list must change together. A sob flagged but not listed would be turned
    // away by the test above from then on.
    sob.setNewborn(true);
    Sob* const newborn = &sob;
    (isDeterministicType(sob.getSobType()) ? m_newbornList : m_localNewbornList).appendDistinct({&newborn, 1});
}

// The local newborn list is not saved, but the flag on the sob says that it was in one.
// addNewbornSob() would return at once for such a sob, so it is appended here directly. Newborns
// of the deterministic types come back with m_newbornList.
void Universe::relistLoadedNewborn(Sob& sob) {
    if (sob.isNewborn() && !isDeterministicType(sob.getSobType()))
        m_localNewbornList.append(&sob);
}

// Local types are kept out of m_awakeSobList because the sync hash mixes in the position of each
// entry: one local object would shift the others and make the machines disagree.
void Universe::addSob(Sob& sob) {
    m_awakeTypeLists[toIndex(sob.getSobType())].add(&sob);
    if (isDeterministicType(sob.getSobType()))
        m_awakeSobList.add(&sob);
}

void Universe::addSleepingSob(Sob& sob) {
    sob.getVisibility().resetAll();
    m_sleepingTypeLists[toIndex(sob.getSobType())].add(&sob);
    if (isDeterministicType(sob.getSobType()))
        m_sleepingSobList.add(&sob);
    sob.setSleeping(true);
}

void Universe::putSobToSleep(Sob& sob) {
    if (sob.isRetired())
        return;
    // Leaves the awake lists before it enters the sleeping ones, since the searches count on an
    // object being in one list and once in it. The event follows when the lists are settled.
    m_awakeTypeLists[toIndex(sob.getSobType())].remove(&sob);
    m_awakeSobList.remove(&sob);
    addSleepingSob(sob);
    m_sleptThisStep.add(&sob);
    raiseGameEvent(GameEvent_SobLeftView{sob});
}

void Universe::wakeSob(Sob& sob) {
    if (sob.isRetired())
        return;
    m_sleepingTypeLists[toIndex(sob.getSobType())].remove(&sob);
    m_sleepingSobList.remove(&sob);
    addSob(sob);
    raiseGameEvent(GameEvent_SobPlaced{sob, sob.getPosition(), sob.getOrientation()});
    sob.setSleeping(false);
}

// Nothing is deleted here; the sob just joins the queue. Formations are refused, and
// checkLoadedState() holds a loaded queue to the same rule.
void Universe::queueSobRemoval(Sob& sob) {
    if (!sob.isRetired() && sob.getSobType() != SobType::Formation)
        m_removalQueue.add(&sob);
}

// Reaches the awake objects of deterministic types; sleeping and local ones keep their state. The
// predicate must not add or remove objects, as the list is being walked.
void Universe::setHiddenWhere(const std::function<bool(const Sob&)>& predicate, bool hidden) {
    for (Sob* sob : m_awakeSobList)
        if (predicate(*sob))
            sob->setHidden(hidden);
}

void Universe::addWeaponFireEvent(std::unique_ptr<WeaponFireEvent> event) {
    m_weaponFireEvents.push_back(std::move(event));
}

void Universe::removeWeaponFireEvent(WeaponFireEvent& event) {
    eraseOwned(m_weaponFireEvents, event);
}

WeaponFireEvent* Universe::findWeaponFireEvent(const SobID& shooter, const SobID& target,
                                               std::string_view weaponName) const {
    for (const auto& event : m_weaponFireEvents)
        if (event->getSobFiring() == shooter && event->getSobBeingShot() == target &&
            event->getWeaponName() == weaponName)
            return event.get();
    return nullptr;
}

// Squadrons and strike groups

Squadron& Universe::addSquadron(std::unique_ptr<Squadron> squadron) {
    // Numbers are counted up and not reused, so a number kept after its squadron is gone does not
    // come to mean another one.
    squadron->setID(++m_curSquadronID);
    m_squadronsInOrder.push_back(squadron.get());  // numbers only grow, so it comes last in the map too
    // The bare pointers are taken before the move below, which leaves `squadron` null. They stay
    // valid, as the object itself does not move.
    indexSquadron(m_curSquadronID, squadron.get());
    return *(m_squadronIDMap[m_curSquadronID] = std::move(squadron));
}

// Makes the players and the other squadrons forget this one. Its entries in the map and the table
// are not touched here.
void Universe::removeSquadron(Squadron& squadron) {
    for (const auto& player : m_players)
        if (player)
            player->removeSquadronIfOwned(squadron);
    if (m_neutralPlayer)
        m_neutralPlayer->removeSquadronIfOwned(squadron);
    // Spares the walk over every squadron when no other can have named this one.
    if (!squadron.mayBeNamedNotToAvoid())
        return;
    for (const auto& [id, other] : m_squadronIDMap)
        if (other && other->getSquadronNotToAvoid() == &squadron)
            other->setSquadronNotToAvoid(nullptr);
}

// Numbers that fit are answered by the table alone. One past its end, or one whose place is empty,
// gives null without a look at the map.
Squadron* Universe::findSquadronByID(std::int32_t id) const {
    if (!fitsSquadronTable(id))
        return findByID(m_squadronIDMap, id);
    const auto place = static_cast<std::size_t>(id);
    return place < m_squadronsByID.size() ? m_squadronsByID[place] : nullptr;
}

void Universe::indexSquadron(std::int32_t id, Squadron* squadron) {
    const auto place = static_cast<std::size_t>(id);
    // A null squadron clears a place, and there is nothing to clear past the end, so the table
    // does not grow for it.
    if (!fitsSquadronTable(id) || (!squadron && place >= m_squadronsByID.size()))
        return;
    // New places are null until filled: storing number 7 in a table of 4 grows it to 8 and leaves
    // 4, 5 and 6 empty.
    if (place >= m_squadronsByID.size())
        m_squadronsByID.resize(place + 1);
    m_squadronsByID[place] = squadron;
}

StrikeGroup& Universe::addStrikeGroup(std::unique_ptr<StrikeGroup> group) {
    group->setID(++m_curStrikeGroupID);
    return *(m_strikeGroups[m_curStrikeGroupID] = std::move(group));
}

StrikeGroup* Universe::findStrikeGroupByID(std::int32_t id) const {
    return findByID(m_strikeGroups, id);
}

// What else a game keeps

void Universe::addFocusPoint(FocusPoint point) {
    m_focusPoints.push_back(std::move(point));
}

// The first point of that name wins. The pointer leads into the list itself, so do not hold it
// while points are added.
const FocusPoint* Universe::findFocusPoint(std::string_view name) const {
    const auto found = std::ranges::find(m_focusPoints, name, &FocusPoint::name);
    return found != m_focusPoints.end() ? &*found : nullptr;
}

// Looks at awake volumes and returns the first match in list order. Without a type, the name alone
// decides.
Volume* Universe::findVolumeByName(std::string_view name, std::optional<VolumeType> type) const {
    for (Sob* sob : getAwakeTypeList(SobType::Volume)) {
        Volume* volume = sob->asVolume();
        if (volume->getVolumeName() == name && (!type || volume->getVolumeType() == type))
            return volume;
    }
    return nullptr;
}

void Universe::addSubtitleCounter(std::unique_ptr<SubtitleCounter> counter) {
    m_subtitleCounters.push_back(std::move(counter));
}

void Universe::removeSubtitleCounter(SubtitleCounter& counter) {
    eraseOwned(m_subtitleCounters, counter);
}

void Universe::clearSubtitleCounters() {
    m_subtitleCounters.clear();
}
