#include "Rules/Production/BuildManager.h"

#include "Sim/Save/SaveTable.h"

const SaveTable BuildManager::s_fields{"BuildManager", {}};
