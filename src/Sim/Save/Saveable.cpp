/*
 * Saves and loads an object table by table, starting with its own and following base(). Both
 * directions walk the chain in the same order, and SaveGameData handles the fields of each table.
 */
#include "Sim/Save/Saveable.h"

#include "Sim/Save/SaveGameData.h"
#include "Sim/Save/SaveTable.h"

#include <string>

void saveCheck(bool valid, std::string_view what) {
    if (!valid)
        throw SaveError("\nSavegame corrupted:  Bad " + std::string(what) + "!");
}

bool Saveable::save(SaveGameData& data, SaveMode mode) const {
    // An object left out of a deterministic pass still counts as a success; load() skips it
    // likewise.
    if (mode == SaveMode::DeterministicOnly && !isDeterministic())
        return true;
    for (const SaveTable* table = &saveTable(); table; table = table->base())
        data.saveFields(*this, *table, mode);
    return true;
}

bool Saveable::load(SaveGameData& data) {
    if (data.isDeterministicPass() && !isDeterministic())
        return true;
    for (const SaveTable* table = &saveTable(); table; table = table->base())
        data.restoreFields(*this, *table);
    return true;
}

const char* Saveable::getClassName() const {
    return saveTable().name();
}
