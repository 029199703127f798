/*
 * Balances a campaign level against the fleet that player 0 brings. The slots are registered
 * first, with addSlot and addResourceSlot; run then compares the player's fleet with the level's
 * reference fleet. A weaker player gets asteroids or richer resources, while for one as strong or
 * stronger the enemies get ships and RUs. Random choices draw from the game's own stream, so the
 * number and order of draws are part of the result.
 */
#include "Rules/ReactiveFleet.h"

#include "Debug/Debug.h"
#include "Orvask/FilePath.h"
#include "Rules/Campaign.h"
#include "Rules/Players/AllianceManager.h"
#include "Rules/Players/Player.h"
#include "Scriptory/Scriptory.h"
#include "Ship/ShipStatic.h"
#include "Sim/GameRandomStreams.h"
#include "Sim/SOBGroup.h"
#include "Sim/SOBGroupManager.h"
#include "Sim/SobFactory.h"
#include "Sim/Universe.h"
#include "Sob/Resource/Asteroid.h"
#include "Sob/Resource/ResourceStatic.h"
#include "Squadron/Formation.h"
#include "Squadron/Squadron.h"
#include "Util/Text.h"
#include "Util/WideText.h"

namespace {

constexpr float kLeastClearance = 400.0f;
constexpr float kClearancePerExtent = 1.3f * 0.5f;
constexpr int kFullPercent = 100;

// Null outside startModule and stopModule, so instance may be called only between the two.
std::unique_ptr<ReactiveFleet> g_reactiveFleet;

// The reinforcements are part of the game, so they draw from one of its own streams. The computer player's stream is
// seeded from each machine's clock and goes on only where the computer player runs: a recording, played again, would
// send other ships.
RandomStream& randomStream() {
    return gameRandom().m_randyGame;
}

FixedRU toFixed(float units) {
    return toInt(units * static_cast<float>(kOneRU));
}

std::vector<const ShipStatic*> parseTypes(std::string_view list) {
    std::vector<const ShipStatic*> types;
    for (const std::string& name : splitText(list, ","))
        if (const ShipStatic* type = trim(name).empty() ? nullptr : ShipStatic::find(trim(name)))
            types.push_back(type);
    return types;
}

void topUpResources(float amount) {
    std::vector<Resource*> resources;
    for (const SobType kind : {SobType::Asteroid, SobType::Salvage})
        for (Sob* sob : Universe::instance().getAwakeTypeList(kind))
            if (Resource* resource = Resource::from(sob); resource && resource->canBeToppedUpByReactiveFleet())
                resources.push_back(resource);
    // Also keeps the division below from dividing by zero. With resources to share in, 9000 RU
    // among three gives 3000 each.
    if (resources.empty())
        return;
    const FixedRU share = toFixed(amount / static_cast<float>(resources.size()));
    dbTracef("REACTIVE FLEET: Boosting %d resources with %d RU each", static_cast<int>(resources.size()),
             toWholeRU(share));
    for (Resource* resource : resources)
        resource->addResourceValue(share);
}

}  // namespace

FleetStrength FleetStrength::of(const ShipStatic& type) {
    FleetStrength strength;
    if (type.militaryUnit) {
        strength.values.add(type);
        strength.worth = static_cast<float>(type.buildCost);
    }
    return strength;
}

// Counts a squadron once, by its type, however many ships it has left. It is skipped when it has
// no ships or when one of them has a quiet death.
FleetStrength FleetStrength::of(const Player& player) {
    FleetStrength sum;
    for (const SquadronList* list : {&player.getOwnedSquadrons(), &player.getSleepingSquadrons()})
        for (const Squadron* squadron : *list)
            if (squadron->hasShips() && std::ranges::none_of(squadron->getShips(), &Sob::hasQuietDeath))
                sum += of(*squadron->getShipStatic());
    return sum;
}

FleetStrength& FleetStrength::operator+=(const FleetStrength& other) {
    values += other.values;
    worth += other.worth;
    return *this;
}

ReactiveFleet& ReactiveFleet::instance() {
    return *g_reactiveFleet;
}

void ReactiveFleet::startModule() {
    g_reactiveFleet = std::make_unique<ReactiveFleet>();
}

void ReactiveFleet::stopModule() {
    g_reactiveFleet.reset();
}

void ReactiveFleet::addSlot(std::string_view groupName, int playerIndex, bool despawn, const vector3& position,
                            const matrix3& orientation, std::string_view allowedTypes) {
    // A level without a folder or without a file for this player simply gets no slot.
    const std::string folder = Campaign::instance()->getLevelFolder();
    Scriptory lua{{}, Scriptory::kDataBudget};
    if (folder.empty() || !lua.LoadFile(strFormat("%s/player%dreinforce.lua", folder.c_str(), playerIndex)))
        return;

    const std::vector<const ShipStatic*> allowed = parseTypes(allowedTypes);
    ShipSlot slot{std::string(groupName), despawn, position, orientation, playerIndex, {}};
    const auto reinforcements = lua.Enter("Reinforcements");
    lua.ForEachTable([&](const std::string&) {
        const std::string name = lua.GetOr("Type", "");
        const ShipStatic* type = ShipStatic::find(name);
        if (!type)
            dbTracef("Reinforcement data for player %d, bad ship name %s", playerIndex, name.c_str());
        else if (allowed.empty() || std::ranges::count(allowed, type) > 0)
            slot.options.push_back({type, lua.GetOr("Weight", 0.0f)});
    });
    // A slot without options is not kept, which is why chooseType can rely on finding at least
    // one.
    if (!slot.options.empty())
        m_shipSlots.push_back(std::move(slot));
}

void ReactiveFleet::addResourceSlot(std::string_view asteroidType, const vector3& position,
                                    const matrix3& orientation) {
    const auto* type = static_cast<const ResourceStatic*>(SobStatic::findOrLoad(SobType::Asteroid, asteroidType));
    m_resourceSlots.push_back({false, position, orientation, type});
}

void ReactiveFleet::run() {
    if (!readReferenceFleet())
        return;
    const Player& player = *Universe::instance().getPlayer(0);
    const FleetStrength strength = FleetStrength::of(player);
    m_playerWorth = strength.worth;
    m_playerRUs = static_cast<float>(player.getResourceUnits());
    // Only the worth of the fleet decides, not the RUs. With a reference of 10000, a fleet worth
    // 7000 brings 3000 RU of resources; an equal one goes to strengthenEnemies with a margin of
    // zero.
    if (m_playerWorth < m_referenceWorth)
        addResources(m_referenceWorth - m_playerWorth);
    else
        strengthenEnemies(strength);
}

bool ReactiveFleet::readReferenceFleet() {
    // The file is optional, and without it run does nothing. One that exists but cannot be read is
    // fatal.
    const std::string path = Campaign::instance()->getLevelFolder() + "\\referencefleet.lua";
    if (!FilePath::FileExists(path))
        return false;
    Scriptory lua{{}, Scriptory::kDataBudget};
    if (!lua.LoadFile(path))
        dbFatalf("ReactiveFleet: Error reading the reference fleet %s, error details should be in VKR.log",
                 path.c_str());
    lua.Get("RUs", m_referenceRUs);
    lua.Get("multiplierForExtraShips", m_multiplierForExtraShips);
    lua.Get("multiplierForExtraRU", m_multiplierForExtraRU);

    const auto fleet = lua.Enter("Fleet");
    if (!fleet)
        dbFatalf("ReactiveFleet: Could not find the 'Fleet' table in file %s", path.c_str());
    // Reset because the sum below adds to a member that outlives a run.
    m_referenceWorth = 0.0f;
    lua.ForEachTable([&](const std::string&) {
        if (const ShipStatic* type = ShipStatic::find(lua.GetOr("Type", "")))
            m_referenceWorth += FleetStrength::of(*type).scaled(static_cast<float>(lua.GetOr("Number", 0))).worth;
    });
    return true;
}

// More enemies for a strong player

void ReactiveFleet::strengthenEnemies(const FleetStrength& opponent) const {
    // Each enemy gets the full amounts, not a share of them. With 8000 RUs against a reference of
    // 5000 and a multiplier of 0.5, that is 1500 RU apiece; having fewer than the reference counts
    // as zero.
    const FixedRU extra = toFixed(std::max(0.0f, m_playerRUs - m_referenceRUs) * m_multiplierForExtraRU);
    const float margin = (m_playerWorth - m_referenceWorth) * m_multiplierForExtraShips;
    for (const auto& player : Universe::instance().getPlayers()) {
        if (player->getIndex() == 0 || AllianceManager::isAlliedWithLocal(player->getIndex()))
            continue;
        reinforce(*player, margin, opponent);
        player->addResourceUnits(extra, ResourceReason::Transfer);
    }
}

void ReactiveFleet::reinforce(const Player& player, float margin, const FleetStrength& opponent) const {
    std::vector<const ShipSlot*> slots;
    for (const ShipSlot& slot : m_shipSlots)
        if (slot.playerIndex == player.getIndex())
            slots.push_back(&slot);
    // The random pick below takes a remainder by the number of slots, which must not be zero.
    if (slots.empty())
        return;

    // Measured once, so ships added in the loop do not affect later choices. The last ship may
    // overshoot: a margin of 1000 filled with ships worth 700 takes two.
    const FleetStrength own = FleetStrength::of(player);
    for (float added = 0.0f; added < margin;) {
        const ShipSlot& slot = *slots[randomStream().next() % slots.size()];
        const ShipStatic& type = slot.chooseType(own, opponent);
        const float worth = FleetStrength::of(type).worth;
        if (worth <= 0.0f)
            return;  // it would never be enough
        added += worth;
        slot.spawn(player, type);
    }
}

const ShipStatic& ReactiveFleet::ShipSlot::chooseType(const FleetStrength& own, const FleetStrength& opponent) const {
    const int before = strengthAgainst(own.values, opponent.values);
    std::vector<ReinforcementOption> candidates;
    // Keeps the types that would raise the fleet's strength against this opponent. If none would,
    // all options compete.
    for (const ReinforcementOption& option : options)
        if (strengthAgainst((FleetStrength::of(*option.type) += own).values, opponent.values) > before)
            candidates.push_back(option);
    if (candidates.empty())
        candidates = options;

    const ReinforcementOption* choice = nullptr;
    float sum = 0.0f;
    for (const ReinforcementOption& option : candidates) {
        // A weighted choice in one pass, where sum is the weight of the options before this one.
        // With weights 30 and 10, the second replaces the first when a draw between 1 and 40
        // exceeds 30, about one time in four. An option without weight never displaces one that
        // has it.
        if (!choice || choice->weight <= 0.0f ||
            (option.weight > 0.0f && randomStream().getFloat(1.0f, option.weight + sum) > sum))
            choice = &option;
        sum += option.weight;
    }
    return *choice->type;
}

void ReactiveFleet::ShipSlot::spawn(const Player& player, const ShipStatic& type) const {
    Universe& universe = Universe::instance();
    Squadron& squadron = *SobFactory::addSquadron("Spawned By Reactive Fleet", type.getName(), player.getIndex());
    if (Formation* formation = squadron.getFirstFormation()) {
        // An extent of 1000 asks for a radius of 650; one of 500 would give 325 and is raised to
        // 400.
        const float radius = std::max(kLeastClearance, formation->getExtent() * kClearancePerExtent);
        formation->setPositionAndOrientation(universe.findClearPosition(position, radius), orientation);
        formation->placeShipsInSlots();
    }
    if (SOBGroup* group = universe.getSOBGroupManager().findOrCreate(groupName))
        group->addSquadron(&squadron);
    // Woken only after its ships are placed and it has joined its group.
    squadron.wakeUp();
    if (despawn)
        squadron.despawn(CommandOrigin::Script);
    dbTracef("REACTIVE FLEET: Creating \"%s\", player %d \"%s\", sobgroup \"%s\", slot at (%5.0f,%5.0f,%5.0f)",
             type.getName().c_str(), player.getIndex(), wideToMultibyte(player.getName()).c_str(), groupName.c_str(),
             static_cast<double>(position.x), static_cast<double>(position.y), static_cast<double>(position.z));
}

// More resources for a weak one

void ReactiveFleet::addResources(float amount) {
    while (amount > 0.0f) {
        ResourceSlot* slot = pickFreeResourceSlot();
        if (!slot)
            return topUpResources(amount);
        // Takes off what the asteroid really holds. Each pass uses up a slot, so the loop ends,
        // and topUpResources spreads what is left over.
        amount -= static_cast<float>(slot->createAsteroid(amount));
    }
}

ReactiveFleet::ResourceSlot* ReactiveFleet::pickFreeResourceSlot() {
    // Also true for an empty list, which protects the remainder below. Past this check a free slot
    // exists, so the search, which wraps round at the end, finds it.
    if (std::ranges::all_of(m_resourceSlots, &ResourceSlot::used))
        return nullptr;
    std::size_t index = randomStream().next() % m_resourceSlots.size();
    while (m_resourceSlots[index].used)
        index = (index + 1) % m_resourceSlots.size();
    return &m_resourceSlots[index];
}

int ReactiveFleet::ResourceSlot::createAsteroid(float wanted) {
    // Set before anything can fail, so that a slot that yields nothing is not picked again.
    used = true;
    if (!type)
        return 0;
    const std::int64_t units = toInt(wanted);
    // Wanting 1500 from a type that holds 4000 gives 37 percent, rounded down. The 64-bit units
    // keep the product from overflowing, and the division is reached only with a resource value
    // above the units wanted.
    const int percent =
        units < type->resourceValue ? static_cast<int>(units * kFullPercent / type->resourceValue) : kFullPercent;
    const Asteroid* asteroid = Asteroid::spawnTumbling(type->getName(), position, {}, orientation, percent, false);
    const int held = asteroid ? toWholeRU(asteroid->getResourceValue()) : 0;
    dbTracef("REACTIVE FLEET: Creating a new asteroid with %d RU", held);
    return held;
}
