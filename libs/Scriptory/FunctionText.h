#pragma once

#include "Scriptory/LuaBinding.h"

#include <string>

namespace LuaBinding {

/// How the script reference names a function: by its usage where that names the parameters, "Player_GetRU(player)",
/// else by its name.
std::string heading(const Function& function);
/// What follows the name in its signature, "(integer) -> number"; empty for a function that reads its own arguments.
std::string types(const Function& function);

}  // namespace LuaBinding
