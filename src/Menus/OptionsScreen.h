#pragma once

#include "Menus/FrontEndServices.h"
#include "UI/NewUIScreen.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace UI {

/// "OptionsScreen": the display, the sound, speech and subtitles, what the profile keeps of play, the effects drawn,
/// and the keys. The
/// screen edits a copy; Apply keeps it in the profile and applies it, and asks to restart when the display changed,
/// which only a new start applies. Until then a line under the columns says that the display shown is not yet the
/// window's; and where the command line chooses the window's size, mode or smoothing, that a new start keeps them.
///
/// A key binding chosen in the list takes new keys from "Change key": the next key pressed, with Shift, Control and
/// Alt as they are held, unless another binding has those keys already; Escape keeps the old ones. Apply gives the
/// bindings their new keys. A binding without keys has a row of its own, with an empty key column, and takes keys the
/// same way.
///
/// The same screen serves a running game, opened over its menu: Back closes it and leaves the menu as it was, and the
/// screen goes when the menu goes. A restart would end the game, so there a display change waits for the next start.
class OptionsScreen : public NewUIScreen {
public:
    using NewUIScreen::NewUIScreen;

    void bindElements() override;
    void onShown(bool shown) override;
    void update(std::int32_t elapsedMs) override;
    void onKeyPressed(std::uint8_t key, std::int32_t modifiers) override;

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
    void showKeys();
    void waitForKey();
    void takeKey(int key);
    void refresh();
    void apply();
    void back();

    std::string m_below;  ///< the screen it was opened over; empty in the front end
    MenuOptions m_kept;   ///< as the profile holds them
    MenuOptions m_edited;
    MenuDisplay m_opened;                ///< what the window opened with
    std::vector<MenuKeyBinding> m_keys;  ///< as shown, with the changes not yet applied
    struct Rekey {
        std::vector<int> from;  ///< empty for a binding that had no keys, which `id` names
        std::vector<int> to;
        int id = 0;
    };
    std::vector<Rekey> m_rekeys;  ///< in the order they were made
    bool m_waitingForKey = false;
};

}  // namespace UI
