// Runs the script that defines a type of object: "data:Ship\NAME\NAME.ship" and its like.
//
// The script asks for the static that is being filled (StartShipConfig and its like), assigns to its variables and
// calls functions that add weapons, abilities and the rest. A loader returns false when the file is missing or has an
// error; what ran before the error has been stored. A value of the wrong type is fatal. Loads may nest.
#pragma once

#include <cstdint>
#include <string>

class AsteroidStatic;
class CloudStatic;
class DustCloudStatic;
class MissileStatic;
class NebulaStatic;
class PebbleStatic;
class SalvageStatic;
class ShipStatic;
class SubSystemStatic;
class WeaponStatic;

bool solLoadShipDefinition(ShipStatic& ship);
bool solLoadSubSystemDefinition(SubSystemStatic& subSystem);
bool solLoadMissileDefinition(MissileStatic& missile);
bool solLoadWeaponDefinition(WeaponStatic& weapon);
bool solLoadAsteroidDefinition(AsteroidStatic& asteroid);
bool solLoadSalvageDefinition(SalvageStatic& salvage);
bool solLoadDustCloudDefinition(DustCloudStatic& dustCloud);
bool solLoadCloudDefinition(CloudStatic& cloud);
bool solLoadPebbleDefinition(PebbleStatic& pebble);
bool solLoadNebulaDefinition(NebulaStatic& nebula);

/// For tuning a running game: loads again the weapons, then the ships, whose files have changed, and lets the types
/// that did not load try again.
void solReloadChangedDefinitions();
/// A number that changes when the data file does.
std::uint32_t solGetFileStamp(std::string path);
/// Call it before the statics are deleted.
void solForgetDefinitions();
