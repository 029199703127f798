#pragma once

#include "Sim/SobID.h"
#include "Support/Game/TestGame.h"

class Ship;
class Weapon;
enum class SobType : std::uint32_t;

/// The figures of a test's weapon.
struct TestWeapon {
    std::string mount = "Fixed";
    std::string shot = "Bullet";
    std::string look = "Tracer_Small";
    std::string activation = "Normal";
    float speed = 500;
    float range = 1000;
    float radius = 0;
    float lifetime = 0;
    float chargeTime = 0;
    float fireTime = 100;
    float burstTime = 0;
    float burstWait = 0;
    bool checksLineOfFire = false;
    bool picksOwnTargets = false;
    std::string shieldType = "Normal";
    float blowThroughHealth = 0;
    /// Further statements of its script.
    std::string results = R"(AddWeaponResult(nil, "Hit", "DamageHealth", "Target", 50, 50))";

    std::string toScript() const;
};

/// A game with one frigate at the origin, facing +Z, that carries one weapon and fires only when the test has it aim.
/// Its targets are frigates of the type "Kor_Hulk", which have 1000 health and never fight back.
class FiringRange : public TestGame {
public:
    static constexpr float kHulkHealth = 1000;
    /// From this many shots on, the shots' searches for their hits share the worker pool's threads when it has several.
    static constexpr std::size_t kShotsThatShareThePool = WorkerPool::LeastCounts{}.shots;

    /// `hulkStatements` are added to the hulk's definition, `gunshipStatements` to the gunship's after its weapon.
    void start(const TestWeapon& weapon, std::string_view hulkStatements = {}, std::string_view levelStatements = {},
               std::string_view gunshipStatements = {});

    Ship& gunship() { return *m_gunship.getShip(); }
    Weapon& weapon();
    /// It faces the gunship, and stands on the weapon's line when `x` is 0.
    Ship& hulk(float z, int playerIndex = 1, float x = 0);

    /// Steps with the weapon held on the target, or on nothing once it has left the world, and returns how often it
    /// fired.
    int aimAt(const Ship& target, Seconds time);
    /// Aims until the weapon fires, which it must within five seconds.
    void fireAt(const Ship& target);
    std::size_t count(SobType type);
    /// Fires `count` shots from a battery far off into empty space, so slow that they fly on through any test, so that
    /// the shots' searches for their hits are many enough to share the worker pool.
    void fillTheSkyWithShots(std::size_t count = kShotsThatShareThePool);

private:
    int aimAt(const SobID& target, Seconds time);

    SobID m_gunship;
};
