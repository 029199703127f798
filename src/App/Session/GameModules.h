#pragma once

#include "Sim/ModuleList.h"

/// Everything that exists only while a game runs. Its order is also that of the sections of a saved game.
ModuleList& gameModules();
