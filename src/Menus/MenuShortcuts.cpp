/*
 * Routes menu shortcuts to whichever screen can take them. Menus and named screens are looked up
 * afresh on each call and no pointer is kept, so a shortcut whose menu does not exist does
 * nothing. Ordering, cancelling and pausing also need the build menu to be shown.
 */
#include "Menus/MenuShortcuts.h"

#include "Menus/BuildMenu.h"
#include "Menus/PauseScreen.h"
#include "Menus/ResearchMenu.h"
#include "Menus/Taskbar.h"
#include "Rules/Production/BuildData.h"
#include "UI/UIScreenManager.h"

namespace MenuShortcuts {

namespace {

UI::NewUIScreen* findScreen(std::string_view name) {
    UIScreenManager* screens = UIScreenManager::instance();
    return screens ? screens->findScreen(name, false) : nullptr;
}

bool isShown(std::string_view name) {
    const UI::NewUIScreen* screen = findScreen(name);
    return screen && screen->isShown();
}

/// The build menu when it is shown.
BuildMenu* openBuildMenu() {
    BuildMenu* menu = BuildMenu::instance();
    return menu && menu->isShown() ? menu : nullptr;
}

}  // namespace

void selectBuildFacility(std::string_view family) {
    // A missing "InGameMenu" counts as not shown, so the selection still goes ahead.
    if (isShown("InGameMenu"))
        return;
    if (ResearchMenu* research = ResearchMenu::instance(); research && research->isShown()) {
        research->selectFamily(family);
        return;
    }
    // Not openBuildMenu(), which gives null for a hidden menu: here a hidden one must still take
    // the family and then be opened.
    BuildMenu* build = BuildMenu::instance();
    if (!build)
        return;
    build->selectFamily(family);
    if (!build->isShown())
        UI::NewTaskbar::showWindow(build->name());
}

void orderListedItem(unsigned index) {
    // The index is passed on without a range check here.
    if (BuildMenu* menu = openBuildMenu())
        menu->orderListedItem(index);
}

void cancelShip() {
    if (BuildMenu* menu = openBuildMenu())
        menu->cancelFirst(BuildTrack::Ship);
}

void cancelSubSystem() {
    if (BuildMenu* menu = openBuildMenu())
        menu->cancelFirst(BuildTrack::SubSystem);
}

void pauseShips() {
    if (BuildMenu* menu = openBuildMenu())
        menu->togglePause(BuildTrack::Ship);
}

void pauseSubSystems() {
    if (BuildMenu* menu = openBuildMenu())
        menu->togglePause(BuildTrack::SubSystem);
}

void toggleScreenUnless(std::string_view blocker, std::string_view screen) {
    const UI::NewUIScreen* blocking = findScreen(blocker);
    UI::NewUIScreen* toggled = findScreen(screen);
    // A missing blocker stops the toggle too, unlike the missing screen in selectBuildFacility.
    if (!blocking || blocking->isShown() || !toggled)
        return;
    // The manager needs no null check from here on, since findScreen found both screens through
    // it.
    if (toggled->isShown())
        UIScreenManager::instance()->hideScreen(toggled);
    else
        UIScreenManager::instance()->showScreen(toggled, ScreenTransition::Popup);
}

void showPauseScreen(bool show) {
    UI::showPauseScreen(show);
}

}  // namespace MenuShortcuts
