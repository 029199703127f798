#pragma once

/// The moments a person waits on as the program starts: from the launch to the main menu, and from the set-up's
/// Start to the first step of the game. Each is written to the log once as it happens, in milliseconds of the wall
/// clock, so that a benchmark can read them from a run of the real program.
namespace StartTimes {

/// The program was launched: the clock of the main menu starts here. Called first thing in `main`.
void noteLaunch();
/// The main menu is being shown; only its first showing since the launch is written.
void noteMainMenu();
/// A game was asked for (the set-up's Start, a mission's Launch); the next first step is timed from here.
void noteGameRequested();
/// A step of the game ran; only the first since the last request is written.
void noteStep();

}  // namespace StartTimes
