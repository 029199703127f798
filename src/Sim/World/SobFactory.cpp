/*
 * Makes the sobs of a running game and hands them to the Universe. A new sob is held by a
 * unique_ptr while it is set up, and the raw pointer is released to the caller only once the
 * Universe has been given it, so a throw during set-up destroys it. Fire and missiles go through
 * addAt(), which gives them their pose; ships are added asleep with no pose set here, and
 * addSquadron() gathers them into a squadron and its player's lists.
 */
#include "Sim/SobFactory.h"

#include "Debug/Debug.h"
#include "Rules/LevelManager.h"
#include "Rules/Players/Player.h"
#include "Rules/Subsystems/SubSystem.h"
#include "Ship/Missile.h"
#include "Ship/Ship.h"
#include "Ship/ShipStatic.h"
#include "Ship/Weapon/WeaponTargetInfo.h"
#include "Ship/WeaponFire/Bullet.h"
#include "Ship/WeaponFire/InstantHit.h"
#include "Ship/WeaponFire/SphereBurst.h"
#include "Sim/Universe.h"
#include "Sob/Environment/DefenseField.h"
#include "Squadron/Squadron.h"

#include <string>

namespace {

template <class T>
T* addAt(std::unique_ptr<T> sob, const vector3& position, const matrix3& orientation) {
    // The pose is set before addSob(), so the sob is already in its place when the Universe
    // receives it.
    sob->refreshVis();
    sob->teleport(position, orientation);
    Universe::instance().addSob(*sob);
    return sob.release();
}

// A count outside 1 to the type's SquadronSize gives the full size: with a size of 5, a wanted 3
// gives 3, while 0, -1 and 8 all give 5. Only the count above the size is traced.
int squadronSize(std::string_view name, std::string_view shipType, int wanted) {
    const auto* type = static_cast<const ShipStatic*>(SobStatic::findOrLoad(SobType::Ship, shipType));
    // The views are copied into strings because %s needs a terminating zero, which a string_view
    // does not promise.
    if (!type)  // named by a level, most often misspelt there: the report names the level's line too
        dbFatalf("Error: Universe::createSquadron: could not find ship type (%s)%s", std::string(shipType).c_str(),
                 LevelManager::runningLevelCalls().c_str());
    if (wanted > type->SquadronSize)
        dbTracef("addSquadron: user specified squadron count greater then max - reducing to max. Name(%s)",
                 std::string(name).c_str());
    return wanted > 0 && wanted <= type->SquadronSize ? wanted : type->SquadronSize;
}

}  // namespace

void SobFactory::addAwake(Sob& sob) {
    sob.refreshVis();
    Universe::instance().addSob(sob);
}

Squadron* SobFactory::addSquadron(std::string_view name, std::string_view shipType, int playerIndex, int count) {
    Selection ships(Selection::Untracked);
    // The size is worked out once, before the first ship is made. createShip() gives null when the
    // index has no player, and the squadron is then made with no ships and joins no player.
    for (int left = squadronSize(name, shipType, count); left > 0; --left)
        if (Ship* ship = createShip(shipType, playerIndex))
            ships.append(ship);

    Universe& universe = Universe::instance();
    Squadron& squadron = universe.addSquadron(std::make_unique<Squadron>(ships, name));
    if (Player* player = universe.getPlayer(playerIndex)) {
        player->addSquadron(squadron);
        for (Sob* ship : ships)
            player->addShip(*ship->asShip());
    }
    return &squadron;
}

Ship* SobFactory::createShip(std::string_view shipType, int playerIndex) {
    Player* player = Universe::instance().getPlayer(playerIndex);
    if (!player)
        return nullptr;
    auto ship = std::make_unique<Ship>(shipType, player);
    ship->refreshVis();
    Universe::instance().addSleepingSob(*ship);
    return ship.release();
}

SubSystem* SobFactory::createSubSystem(std::string_view type, Player* player) {
    if (!player)
        return nullptr;
    auto subSystem = std::make_unique<SubSystem>(type, player);
    subSystem->refreshVis();
    // Deployed before the Universe is given it; a null player has already returned, before
    // anything was built.
    subSystem->deploy();
    Universe::instance().addSob(*subSystem);
    return subSystem.release();
}

DefenseField* SobFactory::createDefenseField(const vector3& centre, float radius, const SobID& owner) {
    auto field = std::make_unique<DefenseField>(owner);
    // The sphere is set first, as the move below leaves `field` empty.
    field->setSphere(centre, radius);
    return add(std::move(field));
}

Missile* SobFactory::createMissile(std::string_view type, const vector3& position, const matrix3& orientation,
                                   int playerIndex) {
    Player* player = Universe::instance().getPlayer(playerIndex);
    if (!player)
        return nullptr;
    const MissileTypes types = findMissileTypes(type, true);
    Missile* missile =
        createMissileEx(*types.type, types.look, position, orientation, nullptr, nullptr, WeaponTargetInfo(), player);
    // createMissileEx() adds the missile awake, so it is put to sleep afterwards. The player was
    // tested above, so the pointer is not null here.
    Universe::instance().putSobToSleep(*missile);
    return missile;
}

Missile* SobFactory::createMissileEx(const MissileStatic& type, const WeaponFireStatic* look, const vector3& position,
                                     const matrix3& orientation, Sob* launcher, const WeaponStatic* weapon,
                                     const WeaponTargetInfo& target, Player* player) {
    if (!player)
        return nullptr;
    return addAt(std::make_unique<Missile>(type, look, launcher, weapon, target, player), position, orientation);
}

Bullet* SobFactory::createBullet(const WeaponFireStatic& type, Sob* owner, const WeaponTargetInfo& target,
                                 const vector3& position, const matrix3& orientation) {
    // Needs no player, so unlike the missile calls it has no null result.
    return addAt(std::make_unique<Bullet>(type, owner, target), position, orientation);
}

InstantHit* SobFactory::createInstantHit(const WeaponFireStatic& type, Sob* owner, const WeaponTargetInfo& target,
                                         const vector3& position, const matrix3& orientation) {
    return addAt(std::make_unique<InstantHit>(type, owner, target), position, orientation);
}

SphereBurst* SobFactory::createSphereBurst(const WeaponFireStatic& type, Sob* owner, const vector3& position,
                                           const matrix3& orientation) {
    return addAt(std::make_unique<SphereBurst>(type, owner), position, orientation);
}
