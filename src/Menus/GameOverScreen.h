#pragma once

#include "UI/NewUIScreen.h"

#include <cstdint>

/// Tells the player how the game ended, over the last picture of it, in the moment that the game ends, and stays until
/// the player goes on; the statistics that follow a skirmish say it again.
class GameOverScreen : public UI::NewUIScreen {
public:
    /// How the game ended, as the session reports it.
    enum class Result : std::int32_t { Won = 0, Lost = 1, EndedEarly = 2 };

    explicit GameOverScreen(std::string_view name);
    ~GameOverScreen() override;

    /// Null while none is loaded.
    static GameOverScreen* instance();
    /// Stores the result in the screen, when there is one, and shows it at once. False without a screen.
    static bool show(Result result);
    /// The result of the last game that was shown; Won before any.
    static Result lastResult();
    void bindElements() override;
    void onShown(bool shown) override;
    Result result() const { return m_result; }

private:
    void writeResult();

    Result m_result = Result::Won;
};
