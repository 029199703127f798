#pragma once

#include <string>
#include <string_view>

class LuaLibrary;

namespace UI {

/// The "luauserinterface" library: the constants "ePopup" 0 and "eTransition" 1 and the 42 "UI_" functions through
/// which layouts, handlers and mission scripts show, hide and reload screens, change elements, run dialogs and play
/// interface sounds, all on the one screen manager. No function stops the program: a missing screen, element or dialog
/// traces and gives 0. Booleans come back as the numbers 1 and 0. Texts from scripts are localised and then used as
/// data, never as a printf format. Opened by the application's script state and the mission scripts' state; the
/// dialog actions that a mission script hands over run later in the application's state, whose sandbox is that of
/// every script.
LuaLibrary makeLuaUserInterfaceLib();

/// The subtitle screen records its name here when it is built, so that "UI_SetInterfaceEnabled" never takes the input
/// away from the subtitles. Empty while there is none.
void setSubtitleScreenName(std::string_view name);

}  // namespace UI
