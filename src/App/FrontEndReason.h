#pragma once

#include <cstdint>
#include <string>

enum class GameRubric : std::int32_t;

/// Why the front end is being entered again, which decides the screen and the message that it opens with.
struct FrontEndReason {
    enum class Kind { None = 0, LoadFailed = 9 };  // PENDING(App/Session): the ways in which a game ends

    Kind reason = Kind::None;
    bool won = false;
    GameRubric rubric{};  ///< of the game that ended
    int multiplayerType = 0;
    std::u16string message;
};
