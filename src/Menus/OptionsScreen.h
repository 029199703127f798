#pragma once

#include "Menus/FrontEndServices.h"
#include "UI/NewUIScreen.h"

#include <span>
#include <string>
#include <string_view>

namespace UI {

/// "OptionsScreen": the display, the sound, speech and subtitles, what the profile keeps of play, the effects drawn,
/// and the keys. The
/// screen edits a copy; Apply keeps it in the profile and applies it, and asks to restart when the display changed,
/// which only a new start applies.
///
/// The same screen serves a running game, opened over its menu: Back closes it and leaves the menu as it was, and the
/// screen goes when the menu goes. A restart would end the game, so there a display change waits for the next start.
class OptionsScreen : public NewUIScreen {
public:
    using NewUIScreen::NewUIScreen;

    void bindElements() override;
    void onShown(bool shown) override;
    void update(std::int32_t elapsedMs) override;

    /// Shows the screen over `below`, which stays shown beneath it.
    void showOver(std::string_view below);

    /// The display sizes offered, smallest first.
    struct DisplaySize {
        int width = 0;
        int height = 0;
    };
    static std::span<const DisplaySize> displaySizes();

private:
    void bindVolume(std::string_view stem, float MenuOptions::*volume);
    void bindSwitch(std::string_view button, bool MenuOptions::*value);
    void fillKeys();
    void refresh();
    void apply();
    void back();

    std::string m_below;  ///< the screen it was opened over; empty in the front end
    MenuOptions m_kept;   ///< as the profile holds them
    MenuOptions m_edited;
};

}  // namespace UI
