/*
 * Turns the script's wishes for ships and modules into production orders. The script records
 * demands by type, asks for a type in high demand that can be built now, and then orders it; the
 * same demands later help to decide which job to give up. Builders are found afresh at each
 * question by walking the player's squadrons that have build queues. What changes production
 * leaves as an order, so the queues are only read here. The rest draws the debug displays.
 */
#include "CPUPlayer/Economy/CpuBuildManager.h"

#include "CPUPlayer/CpuClassifier.h"
#include "CPUPlayer/CpuCommon.h"
#include "CPUPlayer/CpuDebugText.h"
#include "CPUPlayer/Economy/CpuResourceManager.h"
#include "Net/Orders/OrderBuilders.h"
#include "Net/Orders/ProductionOrders.h"
#include "Orvask/FilePath.h"
#include "Rules/Players/FamilyList.h"
#include "Rules/Players/Player.h"
#include "Rules/Production/BuildData.h"
#include "Rules/Production/BuildManager.h"
#include "Rules/Production/BuildQueue.h"
#include "Rules/Subsystems/HardPoint.h"
#include "Rules/Subsystems/SubSystem.h"
#include "Rules/UnitCaps/UnitCaps.h"
#include "Ship/Ship.h"
#include "Sim/Universe.h"
#include "Sim/VkrIdentify.h"
#include "Squadron/Squadron.h"

#include <algorithm>

namespace {

constexpr float kLeastHealthToFitOut = 0.5f;  // while under attack
constexpr float kUnitsLeftPerPoint = 400.0f;
constexpr float kPercentPaidPerPoint = 50.0f;
constexpr int kDemandLinesPerColumn = 19;
constexpr float kSecondColumn = 0.6f;
constexpr std::size_t kAbbreviationLength = 4;

// Null for an id that matches no squadron. The helpers below accept a null ship, so script
// functions can pass on whatever number the script gave them.
const Ship* firstShipOf(std::int32_t squadronId) {
    const Squadron* squadron = Universe::instance().findSquadronByID(squadronId);
    return squadron ? squadron->getFirstShip() : nullptr;
}

// An index past the end gives 0 rather than an error, so a script can tell that its list has run
// out.
std::int32_t squadronIdAt(const std::vector<Ship*>& ships, std::uint32_t index) {
    return index < ships.size() ? ships[index]->getSquadron()->getID() : 0;
}

bool isAbleToBuild(const Ship& builder) {
    return !builder.isSleeping() && builder.getSquadron()->canDoPassiveActions() && builder.canDoAbility(AB_Builder);
}

// The builder must have no module job in its queue and must offer the type. Health counts only
// under attack: with a maximum of 1000, a ship being shot at is refused at 499 and accepted at
// 500, while one left in peace may fit out at 100.
bool isFreeToFitOut(const Ship* builder, std::uint32_t type) {
    const BuildQueue* queue = builder ? builder->getBuildQueue() : nullptr;
    return queue && !queue->hasJobInTrack(BuildTrack::SubSystem) && queue->hasJobTypeForSubsystemType(type) &&
           (!builder->isUnderAttack() || builder->getHealth() >= kLeastHealthToFitOut * builder->getMaxHealth());
}

SubSystem* findSubSystem(const Ship* ship, auto accept) {
    // A null ship is replaced by an empty list, so the search simply finds nothing. The first
    // module accepted wins.
    for (SubSystem* module : ship ? ship->getSubSystems() : std::vector<SubSystem*>()) {
        if (accept(*module))
            return module;
    }
    return nullptr;
}

std::uint32_t typeOf(const SubSystem& module) {
    return module.getSubSystemStatic().typeStringId;
}

// Takes null so that the result of a search can be passed straight in. True means that the order
// was sent, not that the module is gone.
bool retire(SubSystem* module, int playerIndex) {
    if (!module)
        return false;
    Selection modules(Selection::Untracked);
    modules.add(module);
    sendRetireSubSystemsOrder(modules, playerIndex);
    return true;
}

// Whole percent, rounded down: 150 left of 400 gives 37. A job that costs nothing has 0 left.
int percentLeft(const BuildJob& job) {
    return percentOf(toWholeRU(job.m_costLeft), job.m_jobTypeOwner->originalCost);
}

std::string describe(const BuildJob& job) {
    return strFormat("BJ(%s : %d left)", job.m_jobTypeOwner->sobNameToBuild.c_str(), percentLeft(job));
}

}  // namespace

CpuBuildManager::CpuBuildManager(CpuCommon& common, LuaLibrary& functions) : m_common(common) {
    bindBuilding(functions);
    bindBuilders(functions);
    bindDemands(functions);

    // Also the ships that nothing has loaded yet: a mothership is on no build list.
    for (const std::string& name : FilePath::Find("data:" + SobStatic::makeKey(SobType::Ship, "*")))
        VkrIdentify::getSobId(name);

    // The names are listed only after the loop above, so that the ships it brought in are among
    // them. Each name becomes a script constant holding its hash, which is the number that the
    // functions here take as a type.
    std::vector<std::string> names;
    VkrIdentify::listSobNames(names);
    for (const std::string& name : names) {
        functions.constant(name, VkrIdentify::hash(name));
        common.log("BM:Binding:(%s) Id(%d)", name.c_str(), VkrIdentify::hash(name));
    }
}

void CpuBuildManager::bindBuilding(LuaLibrary& functions) {
    functions.bind("Build", this, &CpuBuildManager::build, "Build(shipType)")
        .does("Orders a ship of that type from a ship that can build it (a collector or refinery near the resources); "
              "whether the type was given.");
    functions
        .bind(
            "BuildSubSystem",
            [this](std::uint32_t type) {
                const Ship* builder = findSubSystemBuilder(type);
                // Finding no free builder still answers true. The answer is false for type 0, or
                // if the chosen ship turns out to have no job for the module.
                return type != 0 && (!builder || buildSubSystemOn(builder, type, "BuildSS"));
            },
            "BuildSubSystem(subSystemType)")
        .does("Orders a module of that type from a ship that can fit it; false where a ship could not take the order.");
    functions
        .bind(
            "BuildSubSystemOnShip",
            [this](std::int32_t squadron, std::uint32_t type) {
                // Names the ship itself, so the tests for a free and able builder are passed over;
                // what remains is that the ship has a queue that offers the module.
                return buildSubSystemOn(firstShipOf(squadron), type, "BuildSSOnShip");
            },
            "BuildSubSystemOnShip(squadron, subSystemType)")
        .does("Orders a module of that type on the squadron's first ship; whether it could take the order.");
    functions.bind("CanBuild", this, &CpuBuildManager::canBuild, "CanBuild(shipType)")
        .does("Whether a ship of that type can be built now: it is on the build menus, the unit caps leave room and a "
              "ship can build it.");
    functions.bind("CanBuildEver", this, &CpuBuildManager::canBuildEver, "CanBuildEver(shipType)")
        .does("Whether the ship type is on the computer player's build menus at all.");
    functions.bind("CanBuildSubSystem", this, &CpuBuildManager::canBuildSubSystem, "CanBuildSubSystem(subSystemType)")
        .does("Whether a module of that type can be built now on one of the computer player's ships.");
    functions
        .bind("CanBuildSubSystemEver", this, &CpuBuildManager::canBuildSubSystemEver,
              "CanBuildSubSystemEver(subSystemType)")
        .does("Whether the module type is on the computer player's build menus at all.");
    functions
        .bind(
            "CancelBuild", [](std::uint32_t) { return true; }, "CancelBuild(type)")
        .does("Does nothing, and returns true.");
    functions.bind("RemoveStalledBuildItems", this, &CpuBuildManager::removeStalledBuildItems)
        .does("Cancels the first build of each builder whose unit cap is full.");
    functions
        .bind(
            "RetireSubSystem",
            [this](std::int32_t squadron, std::uint32_t type) {
                // If the squadron or the module is not found, the search gives null and nothing is
                // sent.
                retire(findSubSystem(firstShipOf(squadron),
                                     [&](const SubSystem& module) { return typeOf(module) == type; }),
                       m_common.playerIndex());
            },
            "RetireSubSystem(squadron, subSystemType)")
        .does("Retires the module of that type from the squadron's first ship.");

    functions
        .bind(
            "GetUnitCapFamilyId", [](std::string_view name) { return FamilyList::instance().unitCaps.getIndex(name); },
            "GetUnitCapFamilyId(family)")
        .does("The id of the unit-cap family of that name.");
    functions
        .bind("GetUnitCapForFamily", &m_common.player, &Player::countSquadronsOfFamily, "GetUnitCapForFamily(family)")
        .does("How many squadrons of the unit-cap family the computer player has.");
    functions
        .bind(
            "GetUnitCapMaxForFamily",
            [this](int family) {
                return Universe::instance().getUnitCaps().getFamilyCap(m_common.player.getRaceID(), family);
            },
            "GetUnitCapMaxForFamily(family)")
        .does("How many squadrons of the unit-cap family the computer player's race may have.");
}

void CpuBuildManager::bindBuilders(LuaLibrary& functions) {
    // Counts the builders whose queue passes a test. The queue can be dereferenced because
    // builders() leaves out ships without one. The functions below capture this helper by copy, as
    // they are called long after bindBuilders() has returned.
    const auto countQueues = [this](auto accept) {
        return static_cast<unsigned>(
            std::ranges::count_if(builders(), [&](const Ship* builder) { return accept(*builder->getBuildQueue()); }));
    };
    // Only an empty queue is asked for: a builder counts here even if isAbleToBuild() would refuse
    // it, so an available ship does not promise that Build finds one.
    functions
        .bind("IsBuildShipAvailable",
              [=] { return countQueues([](const BuildQueue& queue) { return queue.getJobs().empty(); }) > 0; })
        .does("Whether one of the computer player's builders has nothing in its queue.");
    functions
        .bind("NumShipsBuilding",
              [=] { return countQueues([](const BuildQueue& queue) { return !queue.getJobs().empty(); }); })
        .does("How many of the computer player's builders are building something.");
    functions
        .bind(
            "NumShipsBuildingShips",
            [=] { return countQueues([](const BuildQueue& queue) { return queue.hasJobInTrack(BuildTrack::Ship); }); })
        .does("How many of the computer player's builders are building a ship.");
    functions
        .bind("NumShipsBuildingSubSystems",
              [=] {
                  return countQueues(
                      [](const BuildQueue& queue) { return queue.hasJobInTrack(BuildTrack::SubSystem); });
              })
        .does("How many of the computer player's builders are building a module.");

    // The list is made anew for this count and again for each BuildShipAt, so an index holds only
    // until the builders change. A script should count and walk them in one go.
    functions.bind("BuildShipCount", [this] { return static_cast<unsigned>(builders().size()); })
        .does("How many ships that can build the computer player has.");
    functions
        .bind(
            "BuildShipAt", [this](std::uint32_t index) { return squadronIdAt(builders(), index); },
            "BuildShipAt(index)")
        .does("The squadron of the builder at that place, counting from 0.");
    functions
        .bind(
            "BuildShipType",
            [](std::int32_t squadron) {
                const Ship* ship = firstShipOf(squadron);
                return ship ? ship->getSquadronTypeKey() : VkrIdentify::kNoId;
            },
            "BuildShipType(squadron)")
        .does("The ship type of the squadron's first ship.");
    functions
        .bind(
            "BuildShipHasSubSystem",
            [](std::int32_t squadron, std::uint32_t type) {
                const Ship* ship = firstShipOf(squadron);
                return ship && ship->hasSubSystemOfType(type);
            },
            "BuildShipHasSubSystem(squadron, subSystemType)")
        .does("Whether the squadron's first ship has a module of that type.");
    // Applies the test for a free place alone; unlike BuildSubSystem, it does not ask whether the
    // ship is awake or able to build.
    functions
        .bind(
            "BuildShipCanBuild",
            [](std::int32_t squadron, std::uint32_t type) { return isFreeToFitOut(firstShipOf(squadron), type); },
            "BuildShipCanBuild(squadron, type)")
        .does("Whether the squadron's first ship has a free place to fit a module of that type.");

    functions.bind("CarrierCount", [this] { return static_cast<unsigned>(carriers().size()); })
        .does("How many carriers the computer player has.");
    functions
        .bind(
            "CarrierAt", [this](std::uint32_t number) { return squadronIdAt(carriers(), number - 1); },
            "CarrierAt(number)")
        .does("The squadron of the carrier of that number, counting from 1.");
    functions
        .bind(
            "CarrierProductionSubSystem",
            [](std::int32_t squadron) {
                // Goes by the family of the hard point that the module sits on, not by the
                // module's own type, and takes the first match.
                const SubSystem* production = findSubSystem(firstShipOf(squadron), [](const SubSystem& module) {
                    return module.getHardPoint()->getStatic().family == SubSystemType::Family::Production;
                });
                return production ? typeOf(*production) : VkrIdentify::kNoId;
            },
            "CarrierProductionSubSystem(squadron)")
        .does("The type of the production module of the squadron's first ship; no id if it has none.");
}

// Ships and modules have a table each, and most functions go straight to the table's own methods.
// The tables keep what the script has put in until it changes or clears it, so a script that adds
// to demands on every pass needs to clear them first.
void CpuBuildManager::bindDemands(LuaLibrary& functions) {
    functions.bind("ShipDemandClear", &m_shipDemand, &DemandTable::clear)
        .does("Forgets the demand for every ship type.");
    functions.bind("ShipDemandSet", &m_shipDemand, &DemandTable::set, "ShipDemandSet(shipType, demand)")
        .does("Sets the demand for the ship type.");
    functions.bind("ShipDemandGet", &m_shipDemand, &DemandTable::get, "ShipDemandGet(shipType)")
        .does("The demand for the ship type.");
    functions.bind("ShipDemandAdd", &m_shipDemand, &DemandTable::add, "ShipDemandAdd(shipType, demand)")
        .does("Adds to the demand for the ship type.");
    functions
        .bind(
            "ShipDemandAddByClass",
            [this](CpuClass role, float demand) {
                // Every type of the class receives the full amount, not a share: adding 2 to a
                // class of three types raises each by 2. An empty class changes nothing.
                for (const std::uint32_t type : m_common.classifier->typesOf(role))
                    m_shipDemand.add(type, demand);
            },
            "ShipDemandAddByClass(class, demand)")
        .does("Adds to the demand for each ship type of the class.");
    functions
        .bind(
            "ShipDemandSetByClass",
            [this](CpuClass role, float demand) {
                for (const std::uint32_t type : m_common.classifier->typesOf(role))
                    m_shipDemand.set(type, demand);
            },
            "ShipDemandSetByClass(class, demand)")
        .does("Sets the demand for each ship type of the class.");
    functions
        .bind(
            "ShipDemandMaxByClass",
            [this](CpuClass role) {
                // Starts from the lowest float so that a class with only negative demands still
                // reports its true highest. For an empty class this starting value is what the
                // script gets.
                float highest = -kFloatMax;
                for (const std::uint32_t type : m_common.classifier->typesOf(role))
                    highest = std::max(highest, m_shipDemand.get(type));
                return highest;
            },
            "ShipDemandMaxByClass(class)")
        .does("The highest demand among the ship types of the class.");
    functions
        .bind("FindHighDemandShip",
              [this] {
                  // The range is read from the script's state at each call, because the script may
                  // have changed cp_shipDemandRange just before asking. canBuild() is handed over
                  // as the filter, so demand for something that cannot be built now does not lead
                  // to a choice.
                  return m_shipDemand.findHighDemand(m_common.refreshTuning().shipDemandRange,
                                                     [this](std::uint32_t type) { return canBuild(type); });
              })
        .does("A ship type among those in highest demand that can be built now; 0 if none.");
    functions.bind("HighestPriorityShip", &m_shipDemand, &DemandTable::getHighest)
        .does("The highest demand that the last FindHighDemandShip found.");

    functions.bind("SubSystemDemandClear", &m_subSystemDemand, &DemandTable::clear)
        .does("Forgets the demand for every module type.");
    functions
        .bind("SubSystemDemandSet", &m_subSystemDemand, &DemandTable::set, "SubSystemDemandSet(subSystemType, demand)")
        .does("Sets the demand for the module type.");
    functions.bind("SubSystemDemandGet", &m_subSystemDemand, &DemandTable::get, "SubSystemDemandGet(subSystemType)")
        .does("The demand for the module type.");
    functions
        .bind("SubSystemDemandAdd", &m_subSystemDemand, &DemandTable::add, "SubSystemDemandAdd(subSystemType, demand)")
        .does("Adds to the demand for the module type.");
    functions
        .bind("FindHighDemandSubSystem",
              [this] {
                  // Works as for ships, with the range and the filter that belong to modules.
                  return m_subSystemDemand.findHighDemand(
                      m_common.refreshTuning().subSystemDemandRange,
                      [this](std::uint32_t type) { return canBuildSubSystem(type); });
              })
        .does("A module type among those in highest demand that can be built now; 0 if none.");
    functions.bind("HighestPrioritySubSystem", &m_subSystemDemand, &DemandTable::getHighest)
        .does("The highest demand that the last FindHighDemandSubSystem found.");
}

// Builders

std::vector<Ship*> CpuBuildManager::builders() const {
    std::vector<Ship*> ships;
    for (const Squadron* squadron : m_common.player.getBuildQueueSquadrons()) {
        // Only ships with a queue get into the list. The code that walks builders() relies on this
        // and dereferences the queue without a test, so the condition must stay.
        if (Ship* ship = squadron->getFirstShip(); ship && ship->getBuildQueue())
            ships.push_back(ship);
    }
    return ships;
}

std::vector<Ship*> CpuBuildManager::carriers() const {
    std::vector<Ship*> ships = builders();
    // A carrier is told by its hard points: exactly one for production, whether or not a module is
    // fitted there. A builder with none, or with two, is not counted.
    std::erase_if(ships,
                  [](const Ship* ship) { return ship->countHardPointsOfType(SubSystemType::Family::Production) != 1; });
    return ships;
}

// Takes the first builder in the player's order that is able, offers the type and has no ship in
// its queue. A module under way does not stand in the way, since only the ship track is looked at.
Ship* CpuBuildManager::findShipBuilder(std::uint32_t type) const {
    for (Ship* builder : builders()) {
        const BuildQueue& queue = *builder->getBuildQueue();
        if (isAbleToBuild(*builder) && !queue.hasJobInTrack(BuildTrack::Ship) && queue.hasJobType(type))
            return builder;
    }
    return nullptr;
}

// Health under attack matters here through isFreeToFitOut(), whereas the search for a ship builder
// does not look at it.
Ship* CpuBuildManager::findSubSystemBuilder(std::uint32_t type) const {
    for (Ship* builder : builders()) {
        if (isAbleToBuild(*builder) && isFreeToFitOut(builder, type))
            return builder;
    }
    return nullptr;
}

bool CpuBuildManager::canBuildEver(std::uint32_t type) const {
    return m_common.player.getBuildManager().findBuildData(type) != nullptr;
}

bool CpuBuildManager::canBuild(std::uint32_t type) const {
    const SimProxy& proxy = m_common.simProxy;
    // Squadrons already queued count against the room that is left: with 3 remaining and 2 queued
    // another fits, with 3 queued it does not. The cast keeps the comparison signed; as unsigned,
    // a remainder below 0 would become huge and pass. The search for a builder comes last, so it
    // is skipped if a test before it fails.
    return canBuildEver(type) && proxy.getUnitCapsRemaining(type) > static_cast<int>(proxy.numSquadronsQueued(type)) &&
           findShipBuilder(type);
}

bool CpuBuildManager::canBuildSubSystemEver(std::uint32_t type) const {
    // A module is matched by the id of its subsystem type, which is not the key that
    // findBuildData() uses for ships, so the whole menu is searched.
    return std::ranges::any_of(m_common.player.getBuildManager().getBuildData(), [&](const auto& item) {
        return item->isSubSystem() && item->getSubSystemTypeStringId() == type;
    });
}

bool CpuBuildManager::canBuildSubSystem(std::uint32_t type) const {
    return canBuildSubSystemEver(type) && findSubSystemBuilder(type);
}

// Orders

void CpuBuildManager::sendBuild(const Ship& builder, std::uint32_t item, bool add) {
    m_common.simProxy.sendOrder(
        std::make_unique<BuildOrder>(m_common.playerIndex(), builder.getSobID(), item, SobID(), add));
}

bool CpuBuildManager::build(std::uint32_t type) {
    const CpuClassifier& classifier = *m_common.classifier;
    const bool gathers =
        classifier.isOfClass(type, CpuClass::Collector) || classifier.isOfClass(type, CpuClass::Refinery);
    // Collectors and refineries are built where the resource manager wants them, and everything
    // else by the first free builder. If neither gives a ship, nothing is sent, yet the answer
    // stays true for any type but 0. The limits are not tested here, so a script should ask
    // CanBuild first.
    if (const Ship* builder = gathers ? m_common.resourceManager->builderNear(type) : findShipBuilder(type)) {
        m_common.log("Build: %s", VkrIdentify::getSobName(type).c_str());
        sendBuild(*builder, type, true);
    }
    return type != 0;
}

bool CpuBuildManager::buildSubSystemOn(const Ship* builder, std::uint32_t type, const char* logLabel) {
    const BuildQueue* queue = builder ? builder->getBuildQueue() : nullptr;
    // One null covers every refusal: no ship, no queue, type 0 or a module that this queue does
    // not offer. The order below carries the job's own typeIdToBuild and not the module type that
    // the script named.
    const BuildJobType* jobType = queue && type != 0 ? queue->findJobTypeForSubsystemType(type) : nullptr;
    if (!jobType)
        return false;
    m_common.log("%s: %s", logLabel, VkrIdentify::getSobName(type).c_str());
    sendBuild(*builder, jobType->typeIdToBuild, true);
    return true;
}

void CpuBuildManager::removeStalledBuildItems() {
    for (const Ship* builder : builders()) {
        const auto& jobs = builder->getBuildQueue()->getJobs();
        const BuildJobType* type = jobs.empty() ? nullptr : jobs.front()->m_jobTypeOwner;
        // Only the job at the front is looked at, and only if its type is subject to unit caps.
        // With no room left under its cap, the job is cancelled by its id. Every builder is
        // checked, so several jobs may go in one call.
        if (type && type->m_useUnitCaps &&
            m_common.player.getUnitCapsRemaining(type->m_UCFamilyIndex, type->m_UCShipTypeIndex) <= 0)
            sendBuild(*builder, jobs.front()->m_id, false);
    }
}

bool CpuBuildManager::retireNonCriticalSubSystem() {
    const auto isSpare = [&](const SubSystem& module) {
        return module.isSelectable() && m_common.classifier->isOfClass(typeOf(module), CpuClass::NonCriticalSubSys);
    };
    // any_of stops at the first builder whose spare module is found, so one call retires at most
    // one module. False means that no builder had any, which lets RemoveLeastNeededItem go on to
    // cancel a build.
    return std::ranges::any_of(builders(), [&](const Ship* builder) {
        return retire(findSubSystem(builder, isSpare), m_common.playerIndex());
    });
}

// The job with much left to pay, little paid and a low demand.
void CpuBuildManager::cancelLeastNeededJob() {
    // The highest score is cancelled. With 800 left of 1000 and a demand of 1, the score is 800 /
    // 400 - (20 / 50 + 1) = 0.6; with 200 left it is 0.5 - (1.6 + 1) = -2.1, so the nearly paid
    // job survives. A higher demand lowers the score directly.
    const auto score = [&](const Ship* builder) {
        const BuildJob& job = *builder->getBuildQueue()->getJobs().front();
        const BuildData& item = *job.m_jobTypeOwner->m_pBuildData;
        // Each table has its own kind of key: modules are looked up by subsystem type, ships by
        // the item's type id.
        const float demand = item.isSubSystem() ? m_subSystemDemand.get(item.getSubSystemTypeStringId())
                                                : m_shipDemand.get(item.getTypeId());
        return static_cast<float>(toWholeRU(job.m_costLeft)) / kUnitsLeftPerPoint -
               (static_cast<float>(100 - percentLeft(job)) / kPercentPaidPerPoint + demand);
    };

    std::vector<Ship*> busy = builders();
    // The score reads the front job, so builders with nothing queued must go first. The test for
    // an empty list then guards the dereference of max_element's result.
    std::erase_if(busy, [](const Ship* builder) { return builder->getBuildQueue()->getJobs().empty(); });
    if (busy.empty())
        return;
    const Ship& builder = **std::ranges::max_element(busy, {}, score);
    // Only front jobs compete, one for each busy builder; a job further back in a queue is not
    // considered. The id is copied before the order is sent, as the log line needs it afterwards.
    const std::int32_t job = builder.getBuildQueue()->getJobs().front()->m_id;
    sendBuild(builder, job, false);
    m_common.log("CancelBuild:%d", job);
}

// Debug displays

void CpuBuildManager::drawOverview(CpuDebugText& text) const {
    for (const Ship* builder : builders()) {
        std::string line = strFormat("Squad(%s) ", builder->getSobName().c_str());
        for (const auto& job : builder->getBuildQueue()->getJobs())
            line += describe(*job) + " ";
        text.line(line);
    }
}

void CpuBuildManager::drawDebug(CpuDebugText& text) const {
    const std::vector<Ship*> ships = builders();
    const auto busy =
        std::ranges::count_if(ships, [](const Ship* ship) { return !ship->getBuildQueue()->getJobs().empty(); });
    text.line("CpuBuildManager");
    // The number of channels is a global of the script and is read for display only; 0 stands in
    // if the script has not set it.
    text.line(strFormat("BuildShips(%zu) Building(%td) AllowedChannels(%.1f) ", ships.size(), busy,
                        m_common.lua.GetOr("sg_allowedBuildChannels", 0.0)));

    for (std::size_t i = 0; i < ships.size(); ++i) {
        std::string line = strFormat("Squad(%zu)", i);
        for (const SubSystem* module : ships[i]->getSubSystems()) {
            // Type strings of one character or none are left out, and the others are cut to four
            // characters so that a ship's modules fit on one line.
            if (const std::string& type = module->getSubSystemStatic().typeString; type.size() > 1)
                line += type.substr(0, kAbbreviationLength) + " ";
        }
        text.line(line);
        for (const auto& job : ships[i]->getBuildQueue()->getJobs())
            text.line("  " + describe(*job));
    }

    // The height is remembered before the first demand is drawn, so that the second column can
    // start level with the first.
    const float top = text.position.y;
    int lines = 0;
    const auto drawDemands = [&](const char* label, const DemandTable& demands, auto isOffered) {
        for (const auto& [type, demand] : demands.entries()) {
            // Skips demands for types that are not on the player's menus. The test is a pointer to
            // a member function, so that one helper serves both tables with their different
            // checks.
            if (!(this->*isOffered)(type))
                continue;
            text.line(strFormat("%s(%s): %.1f", label, VkrIdentify::getSobName(type).c_str(), demand));
            // The count runs on across both tables, so the 19th line drawn moves the text to the
            // second column, whether it shows a ship or a module. Skipped types do not count.
            if (++lines % kDemandLinesPerColumn == 0)
                text.position = {kSecondColumn, top};
        }
    };
    drawDemands("ShipDemand", m_shipDemand, &CpuBuildManager::canBuildEver);
    drawDemands("SubSysDemand", m_subSystemDemand, &CpuBuildManager::canBuildSubSystemEver);
}
