#pragma once

class LuaLibrary;

namespace UI {

/// The "LuaMenuSupport" library: what mission scripts and the interface's handlers do to the game's menus. Hide and
/// show the game's screens around a scene of their own, stand the pause notice up or take it down, open the build
/// menu on a family, and choose an objective on the objectives screen. A screen that is not loaded makes each a
/// no-op. Opened by the application's script state and the mission scripts' state.
LuaLibrary makeLuaMenuSupportLib();

}  // namespace UI
