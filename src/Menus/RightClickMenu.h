#pragma once

#include "UI/NewUIScreen.h"

namespace UI {

/// The context menu of the game view, opened by a right click with Shift held where the player's options allow it:
/// orders for the selected ships, given as the interface's own commands (those that aim at something aim at what lay
/// under the pointer as it opened), and the five settings of the tactical overlay (its four stages and none at all).
/// It opens at the pointer and closes after a choice, or at a press beside it, which does nothing more. A row whose
/// order the selection cannot carry out, or that the mission switched off (its command, or the key that gives it), is
/// shown dimmed and takes no click.
class RightClickMenu : public NewUIScreen {
public:
    using NewUIScreen::NewUIScreen;

    void bindElements() override;
    void onShown(bool shown) override;
    void update(std::int32_t elapsedMs) override;
    bool closesOnPressBeside() const override { return true; }

    /// Stage 0 to 3 of the overlay; kNoOverlay for none.
    void chooseOverlay(int stage);
    /// One of the interface's command numbers, with its two arguments.
    void runCommand(int command, int argument1, int argument2);
    /// Each selected ship's own special attack, whatever its kind: at the ship under the pointer as the menu opened
    /// where it can aim at it, else in the mode that waits for the player to click the target.
    void chooseSpecialAttack();

    static constexpr int kNoOverlay = 4;
    static constexpr int kOverlayStages = 4;

private:
    void close();
    void refreshRows();
};

}  // namespace UI
