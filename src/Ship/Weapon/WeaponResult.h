#pragma once

#include <cstdint>
#include <string>

enum class WeaponResultType : std::int32_t {
    DamageHealth = 0,  ///< Between the two parameters.
    Push = 2,          ///< Impulse, and the speed to which it pushes.
    Disable = 4,       ///< Between the two parameters: drained from the EMP shield, then seconds of paralysis.
    SpawnWeaponFire = 5,
    LatchWithTarget = 6,
};

/// One thing that happens when a shot hits or misses.
struct WeaponResult {
    enum class Affectee : std::int32_t { Target = 0, Owner = 1 };

    WeaponResultType resultType = WeaponResultType::DamageHealth;
    Affectee affectee = Affectee::Target;
    float parameter1 = 0.0f;
    float parameter2 = 0.0f;
    std::string spawnedWeaponFireName;  ///< Another weapon definition.
};
