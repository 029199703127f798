/*
 * Handles a player's entry into the game, its death and the bookkeeping of what it owns. A new
 * player and a loaded one both pass through joinGame(), which works out what the save does not
 * hold. Squadrons and ships are kept in separate lists, each with an awake and a sleeping version,
 * and they move between these or over to another player's. Events are raised before the lists
 * change when a squadron leaves, and after they change when something arrives.
 */
#include "Rules/Players/Player.h"

#include "Command/Command.h"
#include "Localizer/Localizer.h"
#include "Rules/LevelManager.h"
#include "Rules/Players/Race.h"
#include "Rules/Production/BuildManager.h"
#include "Rules/Production/ResearchManager.h"
#include "Rules/Subsystems/SubSystem.h"
#include "Rules/Subsystems/SubSystemStatic.h"
#include "Rules/TeamColour.h"
#include "Rules/TeamColourRegistry.h"
#include "Rules/UnitCaps/UnitCaps.h"
#include "Ship/Ship.h"
#include "Ship/ShipStatic.h"
#include "Sim/GameEvents.h"
#include "Sim/SOBGroupManager.h"
#include "Sim/Save/SaveTable.h"
#include "Sim/Setup/GameSettings.h"
#include "Sim/Universe.h"
#include "Squadron/Squadron.h"
#include "Util/Text.h"

#include <algorithm>

namespace {

/// Computer players of this level and above get a bonus on what they gather.
constexpr int kBonusCpuLevel = 3;

const GamePlayerInfo* slotOf(int playerIndex) {
    return GameSettings::exists() ? GameSettings::i()->getPlayerInfo(playerIndex) : nullptr;
}

// The game settings must exist here, unlike in slotOf(). A start option of zero or less, or none
// at all, means that the level's own amount for this player counts; without level data the player
// starts with nothing.
FixedRU startingResources(int playerIndex) {
    const GameSettings& settings = *GameSettings::i();
    float units = static_cast<float>(strtodEnglish(settings.getOptionChoice("resstart", "0")));
    if (units <= 0.0f) {
        const LevelDescription* level = settings.getLevelData();
        units = level ? level->players.at(playerIndex).resources : 0.0f;
    }
    return toInt(units * kOneRU);
}

// Maps bytes from 0 to 255 onto 0 to 1, so 51 becomes 0.2, and makes the colour opaque.
vector4 toColour(const GamePlayerInfo::Colour& bytes) {
    return {vector3(bytes[0], bytes[1], bytes[2]) / 255.0f, 1.0f};
}

TeamColour makeTeamColour(int playerIndex) {
    TeamColour colour(playerIndex);
    // Without a slot, or when the settings do not override colours, the colour stays as its
    // constructor made it.
    if (const GamePlayerInfo* slot = slotOf(playerIndex); slot && GameSettings::i()->getOverrideColors()) {
        colour.setColours(toColour(slot->baseColour), toColour(slot->stripeColour));
        colour.setTrailColour(toColour(slot->baseColour));
        colour.setBadgeTexture(slot->badge.getPath());
    }
    return colour;
}

// Only the first ship is asked, and an empty squadron cannot build.
bool canBuild(const Squadron& squadron) {
    return squadron.hasShips() && squadron.getFirstShip()->getBuildQueue();
}

template <class List, class Member>
void moveBetween(List& from, List& to, Member* member) {
    // The member is added even if it was not in the first list, so callers must pick the list that
    // really holds it.
    from.remove(member);
    to.add(member);
}

// The cast is unchecked. It holds because addActiveSubSystem() takes nothing but subsystems and
// postLoad() tests the loaded ones.
const SubSystemStatic& subSystemTypeOf(const Sob* sob) {
    return static_cast<const SubSystemStatic&>(sob->getSobStatic());
}

}  // namespace

// The resource bonus is not among the fields; joinGame() derives it again from the settings.
const SaveTable Player::s_fields{
    "Player",
    {saveField<&Player::m_resourceUnits>("m_resourceUnits", Deterministic),
     saveField<&Player::m_playerIndex>("m_playerIndex", Deterministic),
     saveField<&Player::m_ownedShips>("m_ownedShips", Deterministic),
     saveField<&Player::m_sleepingShips>("m_sleepingShips", Deterministic),
     saveField<&Player::m_ownedSquadrons>("m_ownedSquadrons", Deterministic | PostLoad),
     saveField<&Player::m_sleepingSquadrons>("m_sleepingSquadrons", Deterministic | PostLoad),
     saveField<&Player::m_connectionStatus>("m_connectionStatus", Deterministic),
     saveField<&Player::m_outOfSyncFrame>("m_outOfSyncFrame", Deterministic),
     saveField<&Player::m_playerAlive>("m_playerAlive", Deterministic),
     saveField<&Player::m_hyperspacing>("m_hyperspacing", Deterministic),
     saveField<&Player::m_allies>("m_allies", Deterministic),
     saveField<&Player::m_sharedVision>("m_sharedVision", Deterministic),
     saveField<&Player::m_ActiveSubSystems>("m_ActiveSubSystems", Deterministic),
     saveEmbedded<&Player::m_ResearchManager>("m_ResearchManager", Deterministic | PostLoad),
     saveEmbedded<&Player::m_BuildManager>("m_BuildManager", Deterministic | PostLoad),
     saveField<&Player::m_bounty>("m_bounty", Deterministic),
     saveField<&Player::m_raceID>("m_raceID", Deterministic),
     saveField<&Player::m_name>("m_name"),
     saveField<&Player::m_buildQueueSquadrons>("m_buildQueueSquadrons", Deterministic | PostLoad),
     saveField<&Player::m_teamColourHandle>("m_teamColourHandle")}};

// The managers get a reference to a player whose index and race are not set yet, so they cannot
// rely on either while they are being constructed.
Player::Player()
    : m_ResearchManager(std::make_unique<ResearchManager>(*this)),
      m_BuildManager(std::make_unique<BuildManager>(*this)) {}

Player::Player(int index, int raceID) : Player() {
    m_playerIndex = index;
    m_raceID = raceID;
    // A player counts as its own ally and shares its own vision.
    m_allies = m_sharedVision = playerBit(index);
    joinGame();
    if (!isNeutral())
        m_resourceUnits = startingResources(index);
    // Comes after the index and race are set, as both decide which files are read and who reports
    // their errors.
    loadProductionScripts();
}

Player::~Player() = default;

void Player::postLoad() {
    // The checks come before joinGame(), which looks up the settings with the index. The type
    // checks matter later, when list members are used as ships and subsystems without a further
    // test.
    saveCheck(m_playerIndex >= kNeutralIndex && m_playerIndex < GameSettings::kMaxPlayers, "player index");
    saveCheck(m_ownedShips.allOfType(SobType::Ship) && m_sleepingShips.allOfType(SobType::Ship), "player's ships");
    saveCheck(m_ActiveSubSystems.allOfType(SobType::SubSystem), "player's subsystems");
    joinGame();
}

void Player::joinGame() {
    if (!isNeutral())
        Universe::instance().getSOBGroupManager().findOrCreatePlayerGroup(strFormat("Player_Ships%d", m_playerIndex),
                                                                          m_ownedSquadrons, m_playerIndex);
    // A loaded player may bring its handle from the save, and then no second colour is registered.
    // Without a registry the handle stays unset.
    if (TeamColourRegistry* colours = TeamColourRegistry::instance();
        colours && m_teamColourHandle == TeamColourRegistry::kNoHandle)
        m_teamColourHandle = colours->add(makeTeamColour(m_playerIndex));

    const GamePlayerInfo* slot = slotOf(m_playerIndex);
    m_resourceBonus = slot && slot->type == PlayerType::Computer && slot->cpuLevel >= kBonusCpuLevel;
}

void Player::loadProductionScripts() {
    const Race* race = Race::get(m_raceID);
    if (!race)
        return;
    const std::string folder = "data:scripts\\Building and Research\\" + race->name;
    // Every player of the race reads the same files, the neutral one last: the first of them tells what is wrong in
    // them.
    const Universe& universe = Universe::instance();
    // A player looks only at those with a lower index, the neutral one at all of them.
    const int before = isNeutral() ? universe.getPlayerCount() : m_playerIndex;
    bool first = true;
    // The loop must end at the first match, or a later player of another race would set the flag
    // back to true. With races 1, 2, 1 for players 0 to 2, player 2 stops at player 0 and stays
    // silent about errors.
    for (int earlier = 0; earlier < before && first; ++earlier)
        if (const Player* player = universe.getPlayer(earlier))
            first = player->getRaceID() != m_raceID;
    m_ResearchManager->loadResearchFile(folder + "\\research.lua", first);
    m_BuildManager->loadBuildFile(folder + "\\build.lua", first);
}

void Player::update(float dt) {
    if (m_playerAlive)
        m_ResearchManager->update(dt);
}

void Player::killPlayer() {
    dbTracef("Killing player %d (%s) at time %f", m_playerIndex, Localizer::LocString2String(m_name).c_str(),
             Universe::instance().getTotalTime());
    // Cleared before the ships die, so that whatever their deaths set off already finds the player
    // dead.
    m_playerAlive = false;
    for (const Selection* ships : {&m_ownedShips, &m_sleepingShips})
        for (Sob* ship : ships->snapshot())
            if (!ship->isDead())
                ship->kill(KillReason::PlayerKilled);
    m_ResearchManager->cancelAllResearch();
    raiseGameEvent(GameEvent_PlayerKilled{nullptr, this});
}

void Player::setAllies(PlayerMask allies) {
    // Replaces the whole mask, the player's own bit included. It is stored first so that the new
    // alliances are in force while attackers are dropped.
    m_allies = allies;
    dropAlliedAttackers();
}

void Player::dropAlliedAttackers() {
    // Walks the lists themselves, so removing attackers must not add or remove ships of this
    // player.
    for (const Selection* ships : {&m_ownedShips, &m_sleepingShips})
        for (Sob* ship : *ships)
            ship->asShip()->removeAlliedAttackers();
}

void Player::addSquadron(Squadron& squadron) {
    // A new squadron starts in the sleeping lists, and so do its ships; squadronWakeUp() and
    // shipWakeUp() move them on.
    m_sleepingSquadrons.add(&squadron);
    for (Sob* ship : squadron.getShips()) {
        m_sleepingShips.add(ship);
        ship->asShip()->removeAlliedAttackers();
    }
    if (canBuild(squadron))
        m_buildQueueSquadrons.add(&squadron);
    raiseGameEvent(GameEvent_AddSquadronToPlayer{this, &squadron, false});
}

// The ship must already have its squadron, whose place decides the list: asleep if the squadron is
// listed as sleeping, otherwise awake. Finished research is applied before the event, so listeners
// see the ship with it.
void Player::addShip(Ship& ship) {
    (m_sleepingSquadrons.contains(ship.getSquadron()) ? m_sleepingShips : m_ownedShips).add(&ship);
    m_ResearchManager->applyDoneResearch(ship);
    raiseGameEvent(GameEvent_AddShipToSquadron{this, &ship});
}

// Takes the squadron out of the awake lists and the build queue list; the sleeping lists are not
// touched.
void Player::removeSquadron(Squadron& squadron) {
    raiseGameEvent(GameEvent_RemoveSquadronFromPlayer{this, &squadron});
    m_ownedSquadrons.remove(&squadron);
    m_buildQueueSquadrons.remove(&squadron);
    m_ownedShips.removeSelection(squadron.getShips());
}

void Player::removeSquadronIfOwned(Squadron& squadron) {
    // Looks at the awake list alone, so for a sleeping squadron nothing happens and no event is
    // raised.
    if (m_ownedSquadrons.contains(&squadron))
        removeSquadron(squadron);
}

void Player::transferSquadron(Squadron& squadron, Player& newOwner) {
    // Raised while the old owner's lists still hold the squadron.
    raiseGameEvent(GameEvent_RemoveSquadronFromPlayer{this, &squadron});

    if (squadron.isSleeping())
        moveBetween(m_sleepingSquadrons, newOwner.m_sleepingSquadrons, &squadron);
    else
        moveBetween(m_ownedSquadrons, newOwner.m_ownedSquadrons, &squadron);
    for (Sob* ship : squadron.getShips()) {
        // Each ship is asked for itself, since ships and squadrons fall asleep and wake through
        // separate calls and may differ for a while.
        if (m_ownedShips.contains(ship))
            moveBetween(m_ownedShips, newOwner.m_ownedShips, ship);
        else
            moveBetween(m_sleepingShips, newOwner.m_sleepingShips, ship);
    }
    // The same test as in addSquadron(), so only squadrons that can build enter the new owner's
    // list.
    if (canBuild(squadron))
        moveBetween(m_buildQueueSquadrons, newOwner.m_buildQueueSquadrons, &squadron);

    Universe::instance().getSOBGroupManager().onSquadronSwitchedOwner(&squadron);
    squadron.changeOwner(newOwner);
    // An order given under the old owner must not go on under the new one.
    if (Command* command = squadron.getActiveCommand())
        command->cancel();
    // Those attacking the ships may be allies of the new owner. This walks the new owner's lists,
    // so it has to follow the moves above.
    newOwner.dropAlliedAttackers();
    raiseGameEvent(GameEvent_AddSquadronToPlayer{&newOwner, &squadron, true});
}

// Moves only the squadron; its ships follow through shipToSleep(). The build queue list keeps it
// even while it sleeps.
void Player::squadronToSleep(Squadron& squadron) {
    moveBetween(m_ownedSquadrons, m_sleepingSquadrons, &squadron);
}

void Player::squadronWakeUp(Squadron& squadron) {
    moveBetween(m_sleepingSquadrons, m_ownedSquadrons, &squadron);
}

void Player::shipToSleep(Ship& ship) {
    moveBetween(m_ownedShips, m_sleepingShips, &ship);
}

void Player::shipWakeUp(Ship& ship) {
    moveBetween(m_sleepingShips, m_ownedShips, &ship);
}

int Player::countSquadronsOfFamily(int family) const {
    return countSquadrons(family, kNoFamily).ofFamily;
}

int Player::getUnitCapsRemaining(int family, int shipType) const {
    const UnitCaps& caps = Universe::instance().getUnitCaps();
    const SquadronCounts counts = countSquadrons(family, shipType);
    // The tighter cap decides. With 7 of 10 in the family and 2 of 4 of the ship type, 3 and 2 are
    // left, so the answer is 2. A player already over a cap gets 0, not a negative number.
    return std::max(0, std::min(caps.getFamilyCap(m_raceID, family) - counts.ofFamily,
                                caps.getShipTypeCap(m_raceID, shipType) - counts.ofShipType));
}

void Player::addActiveSubSystem(SubSystem& subSystem) {
    m_ActiveSubSystems.add(&subSystem);
    // Runs after the subsystem is listed, so that research waiting for it can be found unlocked.
    m_ResearchManager->checkLockedResearch();
}

void Player::removeActiveSubSystem(SubSystem& subSystem) {
    m_ActiveSubSystems.remove(&subSystem);
    // Runs after the subsystem is gone from the list, so that pending research is judged without
    // it.
    m_ResearchManager->checkPendingResearch();
}

bool Player::hasActiveSubSystemOfType(std::uint32_t typeId) const {
    return m_ActiveSubSystems.any([typeId](const Sob* sob) { return subSystemTypeOf(sob).typeStringId == typeId; });
}

int Player::getResearchSubSystemCount() const {
    // The count starts at one even without any research subsystem; two active ones give 3.
    return 1 + m_ActiveSubSystems.countIf([](const Sob* sob) { return subSystemTypeOf(sob).isResearch; });
}
