#include "Menus/RightClickMenu.h"

#include "MainUI/MainUI.h"
#include "MainUI/TacticalOverlay.h"
#include "Menus/ScreenElements.h"
#include "UI/InterfaceElement.h"
#include "UI/UIScreenManager.h"

#include <algorithm>
#include <string>

namespace UI {

namespace {

/// The interface's canvas, less the task bar along its bottom.
constexpr std::int32_t kCanvasWidth = 800;
constexpr std::int32_t kViewHeight = 566;

/// The interface's command numbers, as its key bindings run them.
struct Entry {
    std::string_view button;
    int command;
};
constexpr Entry kCommands[] = {
    {"btnMove", 8},  {"btnAttackMove", 33}, {"btnGuard", 15}, {"btnHarvest", 17},
    {"btnDock", 14}, {"btnParade", 16},     {"btnStop", 9},   {"btnFocus", 4},
};

/// The overlay's stages, then the setting that shows none of it.
constexpr std::string_view kOverlayButtons[] = {"btnOverlay0", "btnOverlay1", "btnOverlay2", "btnOverlay3",
                                                "btnOverlayOff"};

}  // namespace

void RightClickMenu::bindElements() {
    for (const Entry& entry : kCommands) {
        const int command = entry.command;
        Menus::onClick(*this, entry.button, [this, command] { runCommand(command); });
    }
    for (int stage = 0; stage <= kOverlayStages; ++stage)
        Menus::onClick(*this, kOverlayButtons[stage], [this, stage] { chooseOverlay(stage); });
}

void RightClickMenu::onShown(bool shown) {
    if (!shown)
        return;
    // At the pointer, kept whole on the canvas.
    const UIPoint pointer = getPointerPosition();
    const UIBox box = rect();
    setPosition(std::clamp(pointer.x, 0, std::max(0, kCanvasWidth - box.w)),
                std::clamp(pointer.y, 0, std::max(0, kViewHeight - box.h)));
}

void RightClickMenu::chooseOverlay(int stage) {
    if (stage >= 0 && stage < kOverlayStages)
        TacticalOverlay::instance().setStage(static_cast<std::size_t>(stage));
    else
        TacticalOverlay::setSettings(TOSetting::NoATIAtAll);
    close();
}

void RightClickMenu::runCommand(int command) {
    close();
    if (MainUI* ui = MainUI::instance())
        ui->runKeyCommand(command, 0, 0);
}

void RightClickMenu::close() {
    if (UIScreenManager* screens = UIScreenManager::instance())
        screens->hideScreen(this);
}

}  // namespace UI
