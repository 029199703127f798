/*
 * Turns the type and family names of subsystems into values, ignoring case, and empties a
 * subsystem definition before a reload. An unknown name is fatal, and the message names the ship
 * or subsystem it came from.
 */
#include "Rules/Subsystems/SubSystemStatic.h"

#include "Util/NameLists.h"

#include <utility>

SubSystemType::Type SubSystemType::typeFromName(std::string_view name, std::string_view owner) {
    static constexpr std::pair<const char*, Type> kNames[] = {{"Weapon", Type::Weapon}, {"System", Type::System}};
    if (const auto type = findByNameNoCase(kNames, name))
        return *type;
    dbFatalf("Unknown Subsystem type '%s' on ship/subsystem '%s'", std::string(name).c_str(),
             std::string(owner).c_str());
}

SubSystemType::Family SubSystemType::familyFromName(std::string_view name, std::string_view owner) {
    static constexpr std::pair<const char*, Family> kNames[] = {{"Production", Family::Production},
                                                                {"Sensors", Family::Sensors},
                                                                {"Generic", Family::Generic},
                                                                {"Innate", Family::Innate}};
    if (const auto family = findByNameNoCase(kNames, name))
        return *family;
    dbFatalf("Unknown Subsystem family '%s' on ship/subsystem '%s'", std::string(name).c_str(),
             std::string(owner).c_str());
}

void SubSystemStatic::prepareReload() {
    SobWithMeshStatic::prepareReload();
    // The new, empty slots take their place before the old ones are handed to retire(), so
    // weaponSlots is not null at any point. The effects are emptied too, so none from the previous
    // reading remain.
    retire(std::exchange(weaponSlots, std::make_unique<WeaponStaticInfo>()));
    modifierEffects.clear();
}
