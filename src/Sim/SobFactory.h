#pragma once

#include "Math/Matrix.h"

#include <memory>
#include <string_view>

class Bullet;
class DefenseField;
class InstantHit;
class Missile;
class MissileStatic;
class Player;
class Ship;
class Sob;
class SobID;
class SphereBurst;
class Squadron;
class SubSystem;
class WeaponFireStatic;
class WeaponStatic;
class WeaponTargetInfo;

/// Makes space objects and hands them to the universe, which owns whatever is returned here.
/// Those that take a player return null when there is no such player.
class SobFactory {
public:
    SobFactory() = delete;

    /// A registered squadron, asleep at the origin. A `count` of 0 is the type's own size, which is also the most.
    /// An unknown type is fatal; an unknown player gets a squadron without ships.
    static Squadron* addSquadron(std::string_view name, std::string_view shipType, int playerIndex, int count = 0);
    /// Asleep, and in no squadron.
    static Ship* createShip(std::string_view shipType, int playerIndex);
    static SubSystem* createSubSystem(std::string_view type, Player* player);
    static DefenseField* createDefenseField(const vector3& centre, float radius, const SobID& owner);

    /// A missile that nobody has fired, for cinematics. It is asleep. An unknown type is fatal.
    static Missile* createMissile(std::string_view type, const vector3& position, const matrix3& orientation,
                                  int playerIndex);
    /// A missile from a weapon, of types its launcher holds (Missile's constructor). It is awake.
    static Missile* createMissileEx(const MissileStatic& type, const WeaponFireStatic* look, const vector3& position,
                                    const matrix3& orientation, Sob* launcher, const WeaponStatic* weapon,
                                    const WeaponTargetInfo& target, Player* player);
    static Bullet* createBullet(const WeaponFireStatic& type, Sob* owner, const WeaponTargetInfo& target,
                                const vector3& position, const matrix3& orientation);
    static InstantHit* createInstantHit(const WeaponFireStatic& type, Sob* owner, const WeaponTargetInfo& target,
                                        const vector3& position, const matrix3& orientation);
    static SphereBurst* createSphereBurst(const WeaponFireStatic& type, Sob* owner, const vector3& position,
                                          const matrix3& orientation);

    /// Binds the visual of any other new object and files it as awake.
    template <class T>
    static T* add(std::unique_ptr<T> sob) {
        addAwake(*sob);
        return sob.release();
    }

private:
    static void addAwake(Sob& sob);
};
