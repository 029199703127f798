#pragma once

#include "Sim/GameEventSys.h"
#include "UI/NewUIScreen.h"

namespace UI {

/// The notice across the game view while the game stands still. It follows the game's pause however it comes, from
/// the pause key or a player's pause order, and stays out of the way while the in-game menu is open.
class PauseScreen : public NewUIScreen, private GameEventSys::Listener {
public:
    explicit PauseScreen(std::string_view name);
    ~PauseScreen() override;

    void update(std::int32_t elapsedMs) override;

private:
    void onEvent(const GameEventSys::Event& event) override;

    GameEventSys* m_events = nullptr;  ///< the bus it listens to, which outlives the game's screens
};

/// Shows (true) or hides (false) the screen "PauseScreen", when one is loaded.
void showPauseScreen(bool show);

}  // namespace UI
