#pragma once

/// Two special attacks, the scouts' stun pulse and another pulse, for the scripts/specialattacks.lua of a test's data.
inline constexpr const char* kTwoSpecialAttacks = R"(Attacks = { {"StunPulse", "$3700"}, {"JamPulse", "$3700"} })";

/// A jammer: a scout whose special attack is the other pulse, for ship/kor_jammer/kor_jammer.ship.
inline constexpr const char* kJammerShip = R"(
        dofilepath("data:scripts/shipbasics.lua")
        local ship = StartShipConfig()
        setModel(ship, 18, "Kor_Scout")
        strikeCraftClass(ship, 3)
        setHull(ship, 35, 0, 90)
        setFlight(ship, 440, 130, 2)
        StartShipWeaponConfig(ship, "StunPulse", "Gun1", "Gun1")
        addAbility(ship, "CanAttack", 1, 1, 0, 0, 0.35, 1, "Frigate", "DogFight")
        addAbility(ship, "SpecialAttack", 1, "JamPulse"))";
