// The menus' place in the running program: the table of their screen classes, the screens that a game loads, and
// hiding them while a cinematic plays.
#pragma once

namespace MenuSupport {

/// Hands the classes of the in-game screens to the screen factory. Called once when the interface starts.
void registerGameScreenTypes();

/// Loads the screen list "GameScreens" of the interface settings and shows its activated screens. A list that is
/// missing leaves one warning and a game without menus.
void loadGameScreens();
/// Deletes the screens that loadGameScreens loaded.
void removeGameScreens();

/// Saves the shown screens as a state and hides the game's screens, for a cinematic.
void hideGameScreens();
/// Shows them again: every saved state is restored.
void showGameScreens();

}  // namespace MenuSupport
