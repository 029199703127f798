/*
 * Rebuilds a player's fleet from a script table called PersistantData, read from a mission file, a
 * recorded text or a given path. The public loaders fill a Scriptory of their own, and applyAt
 * finds the player and the start volume and hands them to a FleetLoader. That creates the
 * squadrons, places them around a carrier, restores research and only then queues the build jobs.
 * Values are read from whichever table is current, so helpers such as applyBasics depend on the
 * entry their caller is visiting. preloadStatics walks the same lists but only loads the types.
 */
#include "Sim/PersistantData.h"

#include "Command/Dock/DockCommand.h"
#include "Debug/Debug.h"
#include "Math/Scalar.h"
#include "Orvask/FilePath.h"
#include "Platform/CmdLine.h"
#include "Rules/Players/Player.h"
#include "Rules/Production/BuildQueue.h"
#include "Rules/Production/ResearchManager.h"
#include "Rules/Subsystems/HardPointManager.h"
#include "Rules/TeamColourRegistry.h"
#include "Scriptory/Scriptory.h"
#include "Ship/Hold/ShipHold.h"
#include "Ship/Ship.h"
#include "Ship/ShipStatic.h"
#include "Sim/SobFactory.h"
#include "Sim/Universe.h"
#include "Sim/VkrIdentify.h"
#include "Sob/Volume.h"
#include "Squadron/Formation.h"
#include "Squadron/Squadron.h"
#include "Squadron/StrikeGroup.h"

#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

namespace {

// Upper limit for the "number" of one squadron entry: 5000 creates 1000 squadrons, while 0 or less
// creates none.
constexpr int kMaxCopies = 1000;

/// Calls `visit` with each entry of a list of the current table made current.
void forEachIn(Scriptory& lua, const LuaKey& list, const std::function<void()>& visit) {
    // The handle has to live through the loop, because it keeps the list current while its entries
    // are visited. The visitor reads its values, and any nested list, from the entry.
    const auto table = lua.Enter(list);
    lua.ForEachTable([&](const std::string&) { visit(); });
}

/// The file outlives what is installed: a squadron of a type that is no longer there is left out.
bool isShipType(const std::string& name) {
    if (SobStatic::findOrLoad(SobType::Ship, name))
        return true;
    dbTracef("ERROR IN PERSISTANT DATA, bad ship type %s", name.c_str());
    return false;
}

/// Builds one player's fleet from the current table.
class FleetLoader {
public:
    // Holds references only, so the script, the player and the volume must outlive the loader.
    FleetLoader(Scriptory& lua, Player& player, const Volume& start) : m_lua(lua), m_player(player), m_start(start) {}

    void applyFleet(std::uint32_t carrierTypeId);

private:
    // A build job read from the file and held back until applyFleet has restored the research. The
    // amount spent is in whole RUs.
    struct Job {
        BuildQueue* queue;
        std::uint32_t typeId;
        int spent;
    };

    std::vector<Squadron*> createSquadrons();
    Squadron* createSquadron();
    void applyBasics(Squadron& squadron) const;
    Ship* indexedShip(const Squadron& squadron) const;
    void mountSubSystem(Ship& ship) const;
    void rememberJobs(const Squadron& squadron);

    void put(Squadron& squadron, const vector3& position) const;
    void putClear(Squadron& squadron, float radius) const;
    void placeFleet(std::uint32_t carrierTypeId) const;
    void placeStrikeGroup(const StrikeGroup& group, const Squadron* carrier) const;
    void applyResearch() const;

    Scriptory& m_lua;
    Player& m_player;
    const Volume& m_start;
    // Squadrons from the strike groups come first, then the loose ones. Those created inside a
    // ship's hold are not listed, so placeFleet does not move them.
    std::vector<Squadron*> m_created;
    std::vector<StrikeGroup*> m_groups;
    std::vector<Job> m_jobs;
};

// The order matters. Team colours are read first because applyBasics looks up handles among them,
// and placing waits until all squadrons exist because the carrier may be any of them. The
// "PersistantData" table stays entered to the end, where "RUs" is read from it.
void FleetLoader::applyFleet(std::uint32_t carrierTypeId) {
    const auto table = m_lua.Enter("PersistantData");
    TeamColourRegistry::instance()->readTeamColours(m_lua);
    forEachIn(m_lua, "StrikeGroups", [&] {
        const std::vector<Squadron*> members = createSquadrons();
        if (StrikeGroup* group = StrikeGroup::formStrikeGroup(members, m_lua.GetOr("name", "")))
            m_groups.push_back(group);
    });
    createSquadrons();
    placeFleet(carrierTypeId);
    applyResearch();

    // Research is back by now, so refreshing the queue lets it take that into account before the
    // job is queued. The amount spent is held between 0 and the cost left: for a job costing 1000,
    // 300 leaves 700 to pay and 1500 leaves 0.
    for (const auto& [queue, typeId, spent] : m_jobs) {
        queue->refreshAvailability();
        if (BuildJob* job = queue->queueBuild(typeId))
            job->m_costLeft -= toFixedRU(std::clamp(spent, 0, toWholeRU(job->m_costLeft)));
    }
    // Adds to what the player already has: 500 held and 1200 in the file make 1700.
    m_player.setResourceUnitsRaw(toFixedRU(toInt(m_player.getResourceUnits() + m_lua.GetOr("RUs", 0.0))));
}

// Reads the "Squadrons" list of the current table, which is a strike group's entry in one call and
// the whole fleet's table in the other. A bad type skips its own entry and the loop goes on.
std::vector<Squadron*> FleetLoader::createSquadrons() {
    std::vector<Squadron*> squadrons;
    forEachIn(m_lua, "Squadrons", [&] {
        if (!isShipType(m_lua.GetOr("type", "")))
            return;
        for (int copies = std::min(m_lua.GetOr("number", 1), kMaxCopies); copies > 0; --copies) {
            if (Squadron* squadron = createSquadron())
                squadrons.push_back(squadron);
        }
    });
    m_created.insert(m_created.end(), squadrons.begin(), squadrons.end());
    return squadrons;
}

// The current table must be the squadron's entry. Gives null for a squadron without a formation,
// which then stays out of the fleet lists. The position set here is provisional, but it remains if
// placeFleet finds no carrier.
Squadron* FleetLoader::createSquadron() {
    Squadron& squadron = *SobFactory::addSquadron(m_lua.GetOr("name", ""), m_lua.GetOr("type", ""), m_player.getIndex(),
                                                  m_lua.GetOr("size", 0));
    if (!squadron.getFirstFormation())
        return nullptr;
    putClear(squadron, squadron.getFirstFormation()->getExtent() * 0.5f);
    forEachIn(m_lua, "subsystems", [&] {
        if (Ship* ship = indexedShip(squadron))
            mountSubSystem(*ship);
    });
    forEachIn(m_lua, "shiphold", [&] {
        const Ship* ship = indexedShip(squadron);
        const std::string type = m_lua.GetOr("type", "");
        if (!ship || !ship->getShipHold() || !isShipType(type))
            return;
        // The hold's entry is current here, so the docked squadron gets its own colour, hotkeys
        // and tactic and not those of the squadron carrying it.
        if (Squadron* docked = ship->getShipHold()->createDockedSquadron(type, m_lua.GetOr("size", 0)))
            applyBasics(*docked);
    });
    rememberJobs(squadron);
    applyBasics(squadron);
    squadron.wakeUp();
    return &squadron;
}

// Ships keep their colour when the saved handle leads to no loaded one. Hotkey groups are written
// from 1 up, and a clear bit takes the ship out of its group. A tactic that isTacticsType rejects
// becomes Defensive.
void FleetLoader::applyBasics(Squadron& squadron) const {
    const std::int32_t colour = TeamColourRegistry::instance()->loadedHandle(m_lua.GetOr("teamColourHandle", -1));
    const std::uint32_t hotkeys = m_lua.GetOr("hotkey", 0u);
    for (std::size_t index = 0; index < squadron.getShipCount(); ++index) {
        Ship& ship = *squadron.getShip(index);
        if (colour != TeamColourRegistry::kNoHandle)
            ship.setOrigTeamColourHandle(colour);
        for (int group = 1; group < kHotkeyGroupCount; ++group)
            ship.setHotkeyGroup(group, (hotkeys & PersistantData::hotkeyBit(group)) != 0);
    }
    const std::int32_t tactic = m_lua.GetOr("tactic", -1);
    squadron.setTactics(isTacticsType(tactic) ? static_cast<TacticsType>(tactic) : TacticsType::Defensive);
}

// A missing index is read as -1, which turns into the largest size_t, so the one comparison
// rejects negative and too large values alike.
Ship* FleetLoader::indexedShip(const Squadron& squadron) const {
    const auto index = static_cast<std::size_t>(m_lua.GetOr("index", -1));
    return index < squadron.getShipCount() ? squadron.getShip(index) : nullptr;
}

void FleetLoader::mountSubSystem(Ship& ship) const {
    const std::string name = m_lua.GetOr("name", "");
    if (SobStatic::findOrLoad(SobType::SubSystem, name))
        ship.getHardPointManager().deployOnFreeHardPoint(VkrIdentify::getSobId(name));
    else
        dbTracef("ERROR IN PERSISTANT DATA, bad subsystem name %s", name.c_str());
}

// They are queued once the research that they need is back.
void FleetLoader::rememberJobs(const Squadron& squadron) {
    // The lists are numbered by builder and not by ship: if ships 0 and 2 of three have build
    // queues, their jobs are in lists 0 and 1. The counter therefore advances for each queue, even
    // if its list is empty.
    const auto lists = m_lua.Enter("buildjobs");
    int builders = 0;
    for (std::size_t index = 0; index < squadron.getShipCount(); ++index) {
        if (BuildQueue* queue = squadron.getShip(index)->getBuildQueue()) {
            forEachIn(m_lua, builders++, [&] {
                m_jobs.push_back({queue, VkrIdentify::getSobId(m_lua.GetOr("name", "")), m_lua.GetOr("rusSpent", 0)});
            });
        }
    }
}

// The formation is moved first because the ships then take their slots from it. The position is
// used as given; putClear is the variant that looks for free room.
void FleetLoader::put(Squadron& squadron, const vector3& position) const {
    Formation& formation = *squadron.getFirstFormation();
    formation.setPositionAndOrientation(position, m_start.getOrientation());
    formation.placeShipsInSlots();
}

void FleetLoader::putClear(Squadron& squadron, float radius) const {
    put(squadron, Universe::instance().findClearPosition(m_start.getPosition(), radius));
}

// Squadrons without a leader are placed in the first pass, since the second reads the leader's
// position. With an unrotated start, a leader at (100, 0, 0) and an offset of (0, 0, -50) put the
// follower at (100, 0, -50). Only the first pass searches for room, using the radius of the whole
// group. The carrier keeps its place at the start point.
void FleetLoader::placeStrikeGroup(const StrikeGroup& group, const Squadron* carrier) const {
    for (const bool leading : {true, false}) {
        for (Squadron* squadron : group.getSquadrons()) {
            const std::optional<StrikeGroupPlace> place = group.getSquadronFormationOffset(*squadron);
            if (!place || squadron == carrier || leading != (place->leader == nullptr))
                continue;
            if (leading)
                putClear(*squadron, group.getFormationRadius());
            else
                put(*squadron, place->leader->getPosition() + m_start.getOrientation() * place->offset);
        }
    }
}

// The carrier is the first squadron of the wanted type, or failing that the first whose lead ship
// has a build queue. Without either, nothing is moved from where createSquadron put it.
void FleetLoader::placeFleet(std::uint32_t carrierTypeId) const {
    auto found = std::ranges::find(m_created, carrierTypeId, &Squadron::getTypeKey);
    if (found == m_created.end())
        found =
            std::ranges::find_if(m_created, [](const Squadron* each) { return each->getLeadShip()->getBuildQueue(); });
    if (found == m_created.end())
        return;
    Squadron& carrier = **found;
    // The carrier goes first, as strike group members may be placed relative to it and loose
    // squadrons dock with it or parade around it.
    put(carrier, m_start.getPosition());
    for (const StrikeGroup* group : m_groups)
        placeStrikeGroup(*group, &carrier);

    Ship& ship = *carrier.getLeadShip();
    for (Squadron* squadron : m_created) {
        if (squadron == &carrier || squadron->getStrikeGroup())
            continue;
        ShipHold* hold = ship.getShipHold();
        // A squadron with no dock command is only traced and stays where it was created. Of the
        // others, those that fit the carrier's hold are docked at once and the rest parade.
        if (!squadron->getShipStatic()->getCommandStaticInfo(CommandType::Dock)) {
            dbTracef("persistant data loading: trying to put a non dock capable ship in parade (%s), has the NIS put "
                     "crap in the player's fleet again?",
                     squadron->getShipStatic()->getName().c_str());
        } else if (hold && DockCommand::canDockWith(ship, *squadron->getLeadShip())) {
            hold->instantDock(*squadron, false);
        } else {
            squadron->parade(ship.getSobID(), CommandOrigin::Script, ParadeMode::Appear);
        }
    }
}

// "Research" is entered twice: "paused" belongs to the table itself, the items to its entries. The
// first handle ends with the if, so that forEachIn finds the list from the fleet's table again.
void FleetLoader::applyResearch() const {
    ResearchManager& research = m_player.getResearchManager();
    if (const auto table = m_lua.Enter("Research"))
        research.setPaused(m_lua.GetOr("paused", false));
    forEachIn(m_lua, "Research", [&] {
        const std::uint32_t id = VkrIdentify::getResearchId(m_lua.GetOr("name", ""));
        const float progress = m_lua.GetOr("progress", 0.0f);
        // Progress of 1 or more grants the item outright. Anything less starts it, after a recheck
        // that can take in the items granted so far; missing or negative progress starts from 0.
        if (progress >= 1.0f) {
            research.grantResearch(id);
        } else {
            research.recheckResearch();
            research.startResearch(id, std::max(0.0f, progress));
        }
    });
}

// While set, takes the place of the mission's files in loadFleet and preloadStatics. Even an empty
// text counts as set.
std::optional<std::string> g_recordedFleet;

/// Loads the first of the mission's files that loads, and gives its text.
std::optional<std::string> loadFirstMissionFile(Scriptory& lua, int mission) {
    const std::string name = PersistantData::fileName(mission);
    std::vector<std::string> paths;
    // With "persist" on the command line the campaign's file is not tried at all. The order of the
    // paths is the order of preference.
    if (!CmdLine::Exist("persist"))
        paths = {"campaign:" + name};
    else if (std::getenv("VKR_Root"))
        paths = {"bin:persist/" + name, "persistpath:bin/persist/" + name};
    else
        paths = {"bin:persist/" + name};
    // A file that can be read but does not load as data is passed over for the next path.
    for (const std::string& path : paths)
        if (std::optional<std::string> text = FilePath::ReadTextFile(path); text && lua.LoadDataText(*text, path))
            return text;
    return std::nullopt;
}

// A recorded fleet that fails to load gives false; the mission's files are not tried instead.
bool loadMissionFile(Scriptory& lua, int mission) {
    if (g_recordedFleet)
        return lua.LoadDataText(*g_recordedFleet, "recorded fleet");
    return loadFirstMissionFile(lua, mission).has_value();
}

// Both lookups come before the loader runs, so a false result means that no squadron was created.
bool applyAt(Scriptory& lua, int playerIndex, const std::string& pointName, std::uint32_t carrierTypeId) {
    const Volume* start = Universe::instance().findVolumeByName(pointName);
    Player* player = Universe::instance().getPlayer(playerIndex);
    if (!start || !player)
        return false;
    FleetLoader(lua, *player, *start).applyFleet(carrierTypeId);
    return true;
}

// Follows the same nesting as createSquadrons and createSquadron, so a new list of types there
// needs a visit here too. Results are ignored, as a type that cannot be found is reported when the
// fleet is built.
void preloadSquadrons(Scriptory& lua) {
    forEachIn(lua, "Squadrons", [&] {
        SobStatic::findOrLoad(SobType::Ship, lua.GetOr("type", ""));
        forEachIn(lua, "subsystems", [&] { SobStatic::findOrLoad(SobType::SubSystem, lua.GetOr("name", "")); });
        forEachIn(lua, "shiphold", [&] { SobStatic::findOrLoad(SobType::Ship, lua.GetOr("type", "")); });
    });
}

}  // namespace

// Ignores the recorded fleet. The script is used only to find a file that loads, and is then
// discarded.
std::optional<std::string> PersistantData::readFleetText(int mission) {
    Scriptory lua{{}, Scriptory::kDataBudget};
    return loadFirstMissionFile(lua, mission);
}

void PersistantData::setRecordedFleet(std::optional<std::string> text) {
    g_recordedFleet = std::move(text);
}

bool PersistantData::loadFleet(int mission, std::uint32_t carrierTypeId) {
    Scriptory lua{{}, Scriptory::kDataBudget};
    return loadMissionFile(lua, mission) && applyAt(lua, 0, "PlayerStartPoint", carrierTypeId);
}

// No carrier type is given here, so 0 is passed, an identifier that VkrIdentify gives to no name,
// and placeFleet can fall back on a lead ship with a build queue.
bool PersistantData::loadStartingFleet(int playerIndex, int startPosition, std::string_view path) {
    Scriptory lua{{}, Scriptory::kDataBudget};
    return lua.LoadFile(path) && applyAt(lua, playerIndex, strFormat("StartPos%d", startPosition), 0);
}

bool PersistantData::preloadStatics(int mission) {
    Scriptory lua{{}, Scriptory::kDataBudget};
    if (!loadMissionFile(lua, mission))
        return false;
    const auto table = lua.Enter("PersistantData");
    forEachIn(lua, "StrikeGroups", [&] { preloadSquadrons(lua); });
    preloadSquadrons(lua);
    return true;
}
