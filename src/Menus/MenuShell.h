// What the menu screens ask of the application above them. The shell fills these in at start-up; a hook left empty
// does nothing, so that the screens also run where no game or application is behind them.
#pragma once

#include <string_view>

struct GameStats;

struct MenuShell {
    /// Ends the running game and goes back to the front end.
    void (*quitGame)() = nullptr;
    /// Ends the program.
    void (*exitProgram)() = nullptr;
    /// Asks the application to load the saved game; false when there is no such file.
    bool (*requestLoad)(std::string_view path) = nullptr;
    /// Whether the game has been decided and waits for the player to leave it.
    bool (*isGameOver)() = nullptr;
    /// Shows the options screen of the front end over the game, when it has one.
    void (*showOptions)() = nullptr;
    /// The statistics of the running game, or of the last one after it has ended; null when none were kept.
    GameStats* (*stats)() = nullptr;
};

MenuShell& menuShell();
