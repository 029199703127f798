#pragma once

#include "UI/NewUIScreen.h"

namespace UI {

/// The main menu, "NewMainMenu": the ways into a game, the options, the profiles and the way out. It names the player
/// whose profile is logged in.
class MainMenu : public NewUIScreen {
public:
    using NewUIScreen::NewUIScreen;

    void bindElements() override;
    void onShown(bool shown) override;
};

}  // namespace UI
