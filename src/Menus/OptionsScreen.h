#pragma once

#include "Menus/FrontEndServices.h"
#include "UI/NewUIScreen.h"

#include <span>

namespace UI {

/// "OptionsScreen": the display, the sound, speech and subtitles, what the profile keeps of play, and the keys. The
/// screen edits a copy; Apply keeps it in the profile and applies it, and asks to restart when the display changed,
/// which only a new start applies.
class OptionsScreen : public NewUIScreen {
public:
    using NewUIScreen::NewUIScreen;

    void bindElements() override;
    void onShown(bool shown) override;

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

    MenuOptions m_kept;  ///< as the profile holds them
    MenuOptions m_edited;
};

}  // namespace UI
