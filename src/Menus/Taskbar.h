#pragma once

#include "UI/NewUIScreen.h"

#include <cstdint>

namespace UI {

class NewButton;

/// The bar along the bottom of the game screen: the buttons that open the build, research, launch, objectives, events
/// and diplomacy screens and the in-game menu, the player's resources and the game's clock. Its display modes go from
/// the whole bar to the bar without its clock, the resources alone and nothing; as a letterbox opens, the bar goes
/// black with it where the letterbox's bottom band covers it, and out of sight where the band is thinner than the bar
/// (a wide window), so that no black block stands above the band. A bar out of sight, by its mode or the letterbox,
/// takes no clicks: they reach the game view under it. A button's tip shows on a line just above the bar, which takes
/// no clicks either. Its windows show one at a time, in front; its Menu button opens the in-game menu as the menu's key
/// does.
class NewTaskbar : public NewUIScreen {
public:
    explicit NewTaskbar(std::string_view name);
    ~NewTaskbar() override;

    /// The bar of the running game; null while none is loaded.
    static NewTaskbar* instance();

    void bindElements() override;
    void onShown(bool shown) override;
    void update(std::int32_t elapsedMs) override;

    /// Shows the bar's window of that screen name in front, in place of the bar's other windows; a window shown stays.
    /// The bar's windows wait while the in-game menu holds the game, as its keys do.
    static void showWindow(std::string_view screen);
    /// Closes the bar's window when it is shown, else shows it as `showWindow` does.
    static void toggleWindow(std::string_view screen);

    /// Modes 0 to 3, then 0 again.
    void cycleDisplayMode();
    std::int32_t displayMode() const { return m_displayMode; }
    /// The alpha of the black over the bar becomes amount (0 to 1) times 255, when the letterbox's bottom band, at its
    /// fullest bandHeight of the window's height (0 to 1), reaches the bar's top; otherwise the bar is hidden while the
    /// amount is above 0.
    void setLetterboxAlpha(float amount, float bandHeight);
    /// Makes the events button flash until the events screen is opened.
    void flashEvents();

    static constexpr std::int32_t kDisplayModes = 4;

private:
    void applyDisplayMode();
    void refreshResources();
    /// The bar itself, in canvas units: the screen's first region, below the line where the buttons' tips show.
    UIBox barBox() const;

    std::int32_t m_displayMode = 0;
    bool m_hiddenByLetterbox = false;
    std::int32_t m_shownResources = -1;
    std::int32_t m_shownSeconds = -1;
    NewButton* m_events = nullptr;
};

}  // namespace UI
