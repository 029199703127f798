#include "Rules/Production/ResearchManager.h"

#include "Sim/Save/SaveTable.h"

const SaveTable ResearchManager::s_fields{"ResearchManager", {}};
