// Overlays that mission scripts draw from templates.
#pragma once

#include <vector>

class LuaLibrary;
struct ATIParameter;

/// "luaATI": loads overlay templates and graphics, fills a numbered parameter list and draws a template with it into
/// the debug-render channel "LuaATI", which keeps what is drawn until a script clears it.
LuaLibrary makeLuaATILib();

/// Forgets the templates, the graphics and the parameters, and clears the channel.
void clearScriptOverlays();
/// What the next template drawn is given.
const std::vector<ATIParameter>& getScriptOverlayParameters();
