#pragma once

#include "Sim/ModuleList.h"

#include <vector>

/// Everything that the application starts before its first frame, in order.
std::vector<Module> appModules();
