#pragma once

#include <cstdint>
#include <string>

enum class GameRubric : std::int32_t;

/// Why the front end is being entered again, which decides the screen and the message that it opens with.
struct FrontEndReason {
    enum class Kind {
        None = 0,
        Started = 1,  ///< The game was left before it was decided.
        GameOver = 2,
        Message = 5,
        ContentMismatch = 7,
        LoadFailed = 9,
    };

    Kind reason = Kind::None;
    bool won = false;
    GameRubric rubric{};  ///< of the game that ended
    int multiplayerType = 0;
    std::u16string message;
};
