#include "Menus/RightClickMenu.h"

#include "MainUI/MainUI.h"
#include "MainUI/MainUICommand.h"
#include "MainUI/TacticalOverlay.h"
#include "Menus/ScreenElements.h"
#include "Ship/Ship.h"
#include "UI/InterfaceElement.h"
#include "UI/UIScreenManager.h"

#include <algorithm>
#include <set>
#include <string>

namespace UI {

namespace {

/// The interface's canvas, less the task bar along its bottom.
constexpr std::int32_t kCanvasWidth = 800;
constexpr std::int32_t kViewHeight = 566;

/// What an entry hands the interface's command with its number, as its key bindings run them.
enum class Aim {
    None,    ///< as its key does
    Target,  ///< the object under the pointer as the menu opened, with argument 2 set
    Menu,    ///< argument 2 set, no target: the menu's own form of the command
    Each,    ///< the special attack of each selected ship, at that object (see chooseSpecialAttack)
};

struct Entry {
    std::string_view button;
    int command;
    Aim aim;
};
constexpr Entry kCommands[] = {
    {"btnMove", 8, Aim::None},          {"btnAttackMove", 33, Aim::None},    {"btnAttack", 7, Aim::Target},
    {"btnGuard", 15, Aim::Target},      {"btnHarvest", 17, Aim::Target},     {"btnDock", 14, Aim::Target},
    {"btnCapture", 37, Aim::Target},    {"btnSpecialAttack", 28, Aim::Each}, {"btnCloak", 36, Aim::None},
    {"btnDefenseField", 35, Aim::None}, {"btnSensorPing", 38, Aim::None},    {"btnLayMines", 32, Aim::None},
    {"btnRallyPoint", 29, Aim::None},   {"btnParade", 16, Aim::None},        {"btnRetire", 31, Aim::Menu},
    {"btnScuttle", 40, Aim::None},      {"btnStop", 9, Aim::None},           {"btnFocus", 4, Aim::None},
};

int argument1Of(const Entry& entry) {
    const MainUI* ui = MainUI::instance();
    return entry.aim == Aim::Target && ui ? static_cast<int>(ui->rightClickMenuTarget(entry.command)) : 0;
}

/// A ship's special attack goes by its number: its index among the special attacks, plus one.
std::set<int> specialAttackNumbersOf(const Selection& ships) {
    std::set<int> numbers;
    for (const Sob* sob : ships)
        if (const Ship* ship = sob->asShip(); ship && ship->canDoAbility(AB_SpecialAttack))
            numbers.insert(ship->getSpecialAttackIndex() + 1);
    return numbers;
}

/// The overlay's stages, then the setting that shows none of it.
constexpr std::string_view kOverlayButtons[] = {"btnOverlay0", "btnOverlay1", "btnOverlay2", "btnOverlay3",
                                                "btnOverlayOff"};

}  // namespace

void RightClickMenu::bindElements() {
    for (const Entry& entry : kCommands)
        Menus::onClick(*this, entry.button, [this, &entry] {
            if (entry.aim == Aim::Each)
                chooseSpecialAttack();
            else
                runCommand(entry.command, argument1Of(entry), entry.aim == Aim::None ? 0 : 1);
        });
    for (int stage = 0; stage <= kOverlayStages; ++stage)
        Menus::onClick(*this, kOverlayButtons[stage], [this, stage] { chooseOverlay(stage); });
}

void RightClickMenu::onShown(bool shown) {
    if (!shown)
        return;
    refreshRows();
    // At the pointer, kept whole on the canvas.
    const UIPoint pointer = getPointerPosition();
    const UIBox box = rect();
    setPosition(std::clamp(pointer.x, 0, std::max(0, kCanvasWidth - box.w)),
                std::clamp(pointer.y, 0, std::max(0, kViewHeight - box.h)));
}

void RightClickMenu::update(std::int32_t elapsedMs) {
    NewUIScreen::update(elapsedMs);
    refreshRows();  // the selection may change, or lose ships, while the menu is up
}

void RightClickMenu::refreshRows() {
    const MainUI* ui = MainUI::instance();
    for (const Entry& entry : kCommands)
        if (InterfaceElement* row = getElement(std::string(entry.button)))
            row->setEnabled(ui && ui->offersCommand(entry.command));
}

void RightClickMenu::chooseOverlay(int stage) {
    if (stage >= 0 && stage < kOverlayStages)
        TacticalOverlay::instance().setStage(static_cast<std::size_t>(stage));
    else
        TacticalOverlay::setSettings(TOSetting::NoATIAtAll);
    close();
}

void RightClickMenu::chooseSpecialAttack() {
    close();
    MainUI* ui = MainUI::instance();
    if (!ui)
        return;
    constexpr int kSpecialAttack = int(MainUICommand::SpecialAttack);
    const int target = static_cast<int>(ui->rightClickMenuTarget(kSpecialAttack));
    if (target == 0) {
        ui->runKeyCommand(kSpecialAttack, 0, 0);  // as its key gives it: each ship makes its own at the target clicked
        return;
    }
    // The command orders the ships of one special attack at a time.
    for (const int number : specialAttackNumbersOf(ui->selection().getSelected()))
        ui->runKeyCommand(kSpecialAttack, target, number);
}

void RightClickMenu::runCommand(int command, int argument1, int argument2) {
    close();
    if (MainUI* ui = MainUI::instance())
        ui->runKeyCommand(command, argument1, argument2);
}

void RightClickMenu::close() {
    if (UIScreenManager* screens = UIScreenManager::instance())
        screens->hideScreen(this);
}

}  // namespace UI
