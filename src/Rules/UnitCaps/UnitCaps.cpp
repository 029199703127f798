#include "Rules/UnitCaps/UnitCaps.h"

#include "Sim/Save/SaveTable.h"

const SaveTable UnitCaps::s_fields{"UnitCaps", {}};
