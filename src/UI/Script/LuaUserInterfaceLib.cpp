/*
 * Builds the Lua library through which scripts drive the interface: plain functions and small
 * lambdas are bound by name, and each one fetches the screen manager anew when it is called. Names
 * from a script are resolved to a screen and then to an element or dialog, and the result mostly
 * tells whether that target was found, not whether anything changed. Texts are localised and cut
 * before they reach a label or button. The one piece of state kept here is the subtitle screen's
 * name, written by setSubtitleScreenName and read when the whole interface is enabled or disabled.
 */
#include "UI/Script/LuaUserInterfaceLib.h"

#include "Debug/Debug.h"
#include "Localizer/Localizer.h"
#include "Menus/EventsScreen.h"
#include "Platform/SysUtilInterface.h"
#include "Scriptory/LuaLibrary.h"
#include "UI/InterfaceElement.h"
#include "UI/NewUIScreen.h"
#include "UI/UIDialog.h"
#include "UI/UIScreenManager.h"
#include "UI/UIScript.h"
#include "UI/UISoundMap.h"
#include "UI/Widgets/NewButton.h"
#include "UI/Widgets/NewTextLabel.h"
#include "UI/Widgets/TextButton.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace UI {

namespace {

/// The longest text that a script hands to an element, in characters.
constexpr std::size_t kTextLength = 255;
// The lookup goes by this name, but the screen found must also be of the class EventsScreen before
// it is used.
constexpr const char* kEventsScreenName = "EventsScreen";

// The string is made on the first call, so a name can be recorded at any point of the program's
// start without depending on the order in which globals are built. The reference lets the setter
// and setInterfaceEnabled share the same string.
std::string& subtitleScreen() {
    static std::string s_name;
    return s_name;
}

// A string_view need not end in a null character, which "%s" relies on. The temporary string lives
// until the end of the full expression, so its c_str() may be used inside the one trace call but
// not stored.
std::string text(std::string_view view) {
    return std::string(view);
}

// Null when there is no manager, so callers test it. The pointer is fetched for each call and not
// kept between calls.
UIScreenManager* manager() {
    return UIScreenManager::instance();
}

/// A screen named by a script, with the manager's trace when it is not loaded.
NewUIScreen* screenNamed(std::string_view name) {
    // A screen that comes back proves that the manager exists, which is why callers go on to use
    // manager() without testing it again.
    UIScreenManager* screens = manager();
    return screens ? screens->findScreen(name, true) : nullptr;
}

/// An element of a named screen; an empty screen name stands for the screen whose handler runs. Traces a missing
/// element when asked to.
InterfaceElement* elementOf(std::string_view screenName, std::string_view elementName, bool traceMissing) {
    UIScreenManager* screens = manager();
    if (!screens)
        return nullptr;
    // Only an empty name takes the current screen. If no screen is current, the result is null
    // without a trace from this function, even when traceMissing is set.
    NewUIScreen* screen = screenName.empty() ? screens->currentScreen() : screens->findScreen(screenName, true);
    if (!screen)
        return nullptr;
    InterfaceElement* element = screen->getElement(elementName);
    // The trace takes the name from the screen itself, because screenName may be empty here.
    if (!element && traceMissing)
        dbTracef("Child element with name %s does not exist in screen %s", text(elementName).c_str(),
                 screen->name().c_str());
    return element;
}

/// A script's text, localised when it is an identifier, and no longer than an element takes.
std::u16string converted(std::string_view value) {
    // Localising comes before the cut, since a short identifier can stand for a long text. The
    // length counts UTF-16 units: a result of 300 keeps its first 255, and one of exactly 255
    // stays whole.
    std::u16string result = Localizer::ConvertLocIDToLocalized(value);
    if (result.size() > kTextLength)
        result.resize(kTextLength);
    return result;
}

/// The text with the name of the key bound to the binding's id in place of its one "%s". The format is data: the
/// application's formatter substitutes it with the checked formatter, and without one it is filled as data texts are.
std::u16string withKeyName(std::u16string_view format, int keyId) {
    // The formatter is optional and is tested before the call. Without one the text is filled with
    // an empty string, so no key name appears in it.
    std::u16string result =
        helpTextFormatter() ? helpTextFormatter()(keyId, format) : formatDataText(format, std::u16string_view());
    // The format was already cut by converted(), but filling it can make it longer again. A format
    // of 250 units whose "%s" becomes a key name of 10 units grows to 258 and is cut back to 255.
    if (result.size() > kTextLength)
        result.resize(kTextLength);
    return result;
}

// Gives 0 both without a manager and without a current screen. stepScreen and the dialog functions
// still look that 0 up by id, and report failure from the result of the lookup.
std::uint32_t currentScreenId() {
    UIScreenManager* screens = manager();
    if (NewUIScreen* current = screens ? screens->currentScreen() : nullptr)
        return current->id();
    dbTracef("There is no current screen to get an id, returning 0");
    return 0;
}

// Screens.

void showScreen(std::string_view name, int transition) {
    if (UIScreenManager* screens = manager())
        screens->showScreenByName(name, transition);
}

// A call on the class and not on an instance, so there is no manager pointer to test here as in
// the functions around it.
void hideScreen(std::string_view name) {
    UIScreenManager::hideScreenByName(name);
}

// The unnamed second parameter is part of the signature that scripts call; the screen comes up as
// a popup whatever its value.
void toggleScreen(std::string_view name, int) {
    NewUIScreen* screen = screenNamed(name);
    if (!screen)
        return;
    // The choice rests on isShown() at this moment, so two calls in a row hide and then show
    // again. setScreenVisible is the one to use when the wanted state is known.
    if (screen->isShown())
        manager()->hideScreen(screen);
    else
        manager()->showScreen(screen, ScreenTransition::Popup);
}

// True means that the screen is loaded. Its present state is not tested, so asking for a screen
// that is already shown still goes to the manager.
bool setScreenVisible(std::string_view name, bool visible) {
    NewUIScreen* screen = screenNamed(name);
    if (!screen)
        return false;
    if (visible)
        manager()->showScreen(screen, ScreenTransition::Popup);
    else
        manager()->hideScreen(screen);
    return true;
}

// Acts on the root element alone and does not show or hide the screen. Disabling a hidden screen
// is therefore possible, and still gives true.
bool setScreenEnabled(std::string_view name, bool enabled) {
    NewUIScreen* screen = screenNamed(name);
    if (screen)
        screen->rootElement()->setEnabled(enabled);
    return screen != nullptr;
}

// Asks the screen itself whether it is shown, after a lookup that traces a name that is not
// loaded. isScreenActive below leaves the whole question to the manager instead.
bool screenIsActive(std::string_view name) {
    const NewUIScreen* screen = screenNamed(name);
    return screen && screen->isShown();
}

bool isScreenActive(std::string_view name) {
    return manager() && manager()->isScreenActive(name);
}

// The lookup is the silent one, so a script can use this to test whether a screen is loaded. The
// id travels as a double, which holds every 32-bit unsigned value exactly.
double getScreenId(std::string_view name) {
    const NewUIScreen* screen = manager() ? manager()->findScreen(name, false) : nullptr;
    return screen ? screen->id() : 0;
}

double getCurrentScreenId() {
    return currentScreenId();
}

// Changes the screen called `name`, which need not be the current one. The name in `next` is not
// looked up here, so a wrong one does not affect the result.
bool setNextScreen(std::string_view name, std::string_view next) {
    NewUIScreen* screen = screenNamed(name);
    if (screen)
        screen->setNextScreen(next);
    return screen != nullptr;
}

bool setPreviousScreen(std::string_view name, std::string_view previous) {
    NewUIScreen* screen = screenNamed(name);
    if (screen)
        screen->setPreviousScreen(previous);
    return screen != nullptr;
}

/// The next or the previous screen of the current one; 1 also when that screen names none (after the warning).
bool stepScreen(int transition, NewUIScreen* (NewUIScreen::*show)(std::int32_t)) {
    // The screen is reached through its id, as in finishDialog. With no current screen two traces
    // appear: the one from currentScreenId, and then the one below with id 0.
    const std::uint32_t id = currentScreenId();
    NewUIScreen* screen = manager() ? manager()->findScreenById(id, true) : nullptr;
    if (!screen) {
        dbTracef("Screen with id %d not found", int(id));
        return false;
    }
    (screen->*show)(transition);
    // The pointer that the member function returns is dropped. True therefore tells that there was
    // a screen to step from, not that another one came up.
    return true;
}

void reloadScreen(std::string_view name) {
    if (UIScreenManager* screens = manager())
        screens->reloadScreenByName(name);
}

// Takes the manager's top screen, not the current screen that an empty name or
// UI_GetCurrentScreenID refers to. The two need not be the same when a handler of a lower screen
// runs.
void reloadCurrentScreen() {
    if (UIScreenManager* screens = manager())
        if (NewUIScreen* top = screens->topScreen())
            screens->reloadScreen(top);
}

void reloadAllScreens() {
    if (UIScreenManager* screens = manager())
        screens->reloadAllScreens();
}

// Nothing here counts pushes against pops; pairing UI_PushState with UI_PopState is left to the
// scripts.
void pushState() {
    if (UIScreenManager* screens = manager())
        screens->pushState();
}

void popState() {
    if (UIScreenManager* screens = manager())
        screens->popState();
}

// Unlike setInterfaceEnabled, this makes no exception for the subtitle screen: it goes through the
// manager's calls for all screens.
void setInterfaceVisible(bool visible) {
    if (UIScreenManager* screens = manager())
        visible ? screens->showAllScreens() : screens->hideAllScreens();
}

void setInterfaceEnabled(bool enabled) {
    UIScreenManager* screens = manager();
    if (!screens)
        return;
    // The order matters: every screen is set first and the subtitles are enabled afterwards. The
    // other way round, a call with false would switch the subtitles off again.
    screens->setAllScreensEnabled(enabled);
    // The name can outlast the screen, so the lookup is silent and a subtitle screen that is not
    // loaded is passed over. With `enabled` true this step only repeats what was just asked for.
    if (!subtitleScreen().empty())
        if (NewUIScreen* subtitles = screens->findScreen(subtitleScreen(), false))
            subtitles->rootElement()->setEnabled(true);
}

void exitApp() {
    SysUtilInterface::i()->quit();
}

void playSound(std::string_view name) {
    if (UISoundMap* sounds = UISoundMap::instance())
        sounds->play(name);
}

// Elements.

bool setTextLabelText(std::string_view screen, std::string_view element, std::string_view value) {
    // dynamic_cast of null gives null, so a missing element and an element of another class end
    // alike: nothing is set and the script gets false. The missing element is not traced, though a
    // missing screen is.
    auto* label = dynamic_cast<NewTextLabel*>(elementOf(screen, element, false));
    if (label)
        label->setText(converted(value), true);
    return label != nullptr;
}

// The value is localised first, because the "%s" to fill may stand only in the localised text. A
// keyId of 0 means no binding: the label keeps its old text, yet the result is still true because
// the label exists.
bool setLabelTextHotkey(std::string_view screen, std::string_view element, std::string_view value, int keyId) {
    auto* label = dynamic_cast<NewTextLabel*>(elementOf(screen, element, false));
    if (label && keyId != 0)
        label->setText(withKeyName(converted(value), keyId), true);
    return label != nullptr;
}

// Needs a TextButton, while the flash and pressed functions accept any NewButton. A button of
// another kind gives false here although those functions work on it.
bool setButtonTextHotkey(std::string_view screen, std::string_view element, std::string_view value, int keyId) {
    auto* button = dynamic_cast<TextButton*>(elementOf(screen, element, false));
    if (button && keyId != 0)
        button->text().setText(withKeyName(converted(value), keyId), true);
    return button != nullptr;
}

bool setElementVisible(std::string_view screen, std::string_view element, bool visible) {
    InterfaceElement* found = elementOf(screen, element, true);
    if (found)
        found->setVisible(visible);
    return found != nullptr;
}

// False covers a missing screen, a missing element and a hidden one. The element's absence is not
// traced, so scripts can ask without filling the log.
bool isNamedElementVisible(std::string_view screen, std::string_view element) {
    const InterfaceElement* found = elementOf(screen, element, false);
    return found && found->isVisible();
}

bool setElementEnabled(std::string_view screen, std::string_view element, bool enabled) {
    InterfaceElement* found = elementOf(screen, element, true);
    if (found)
        found->setEnabled(enabled);
    return found != nullptr;
}

// A missing element shows only in the false result; unlike setElementEnabled and
// setElementVisible, this does not ask for the element trace.
bool setElementSize(std::string_view screen, std::string_view element, int width, int height) {
    InterfaceElement* found = elementOf(screen, element, false);
    if (found)
        found->setSize(width, height);
    return found != nullptr;
}

bool setElementPosition(std::string_view screen, std::string_view element, int x, int y) {
    InterfaceElement* found = elementOf(screen, element, false);
    if (found)
        found->setPosition(x, y);
    return found != nullptr;
}

// The element comes first and the screen second, the reverse of the other element functions. The
// screen is looked up directly and not through elementOf, so an empty screen name does not stand
// for the current screen.
void giveFocus(std::string_view element, std::string_view screenName) {
    UIScreenManager* screens = manager();
    NewUIScreen* screen = screens ? screens->findScreen(screenName, false) : nullptr;
    if (!screen) {
        dbTracef("screen with name %s does not exist", text(screenName).c_str());
        return;
    }
    InterfaceElement* found = screen->getElement(element);
    if (!found) {
        dbTracef("element with name %s does not exist", text(element).c_str());
        return;
    }
    // The manager pointer needs no test here: without a manager, `screen` would have been null and
    // the function would have returned.
    screens->setFocus(found);
}

bool flashButton(std::string_view screen, std::string_view element, int count) {
    auto* button = dynamic_cast<NewButton*>(elementOf(screen, element, true));
    // The sign is tested before the conversion, so -1 becomes the named constant and not whatever
    // number the cast makes of it. A count of 3 passes as 3, and 0 passes as 0.
    if (button)
        button->setFlash(count < 0 ? NewButton::kFlashForever : std::uint32_t(count));
    return button != nullptr;
}

// True means that the button exists; it does not tell whether it was flashing.
bool stopFlashButton(std::string_view screen, std::string_view element) {
    auto* button = dynamic_cast<NewButton*>(elementOf(screen, element, true));
    if (button)
        button->stopFlash();
    return button != nullptr;
}

void setButtonPressed(std::string_view screen, std::string_view element, bool pressed) {
    if (auto* button = dynamic_cast<NewButton*>(elementOf(screen, element, false)))
        button->setPressed(pressed);
}

/// Swaps which of two elements is visible, unless the blocker screen is shown (or not loaded) or neither of the two
/// screens is shown.
void toggleScreenElement(std::string_view blocker, std::string_view screenA, std::string_view elementA,
                         std::string_view screenB, std::string_view elementB) {
    UIScreenManager* screens = manager();
    if (!screens)
        return;
    // The blocker is looked up silently, since its absence is an expected case. The two screens
    // with the elements are looked up with a trace.
    const NewUIScreen* blocking = screens->findScreen(blocker, false);
    if (!blocking || blocking->isShown())
        return;
    NewUIScreen* first = screens->findScreen(screenA, true);
    InterfaceElement* a = first ? first->getElement(elementA) : nullptr;
    if (!a)
        return;
    NewUIScreen* second = screens->findScreen(screenB, true);
    // `first` is not null here, because `a` was found through it. One of the two screens being
    // shown is enough to go on.
    if (!second || (!first->isShown() && !second->isShown()))
        return;
    InterfaceElement* b = second->getElement(elementB);
    // Both elements must be found before either is changed; otherwise a missing second one would
    // leave the first switched alone.
    if (!b)
        return;
    // Only the state of `a` decides, and it is read before anything changes. If both start
    // visible, `a` is hidden and `b` stays visible, so a pair that began alike is told apart after
    // one call.
    const bool aWasVisible = a->isVisible();
    a->setVisible(!aWasVisible);
    b->setVisible(aWasVisible);
}

// Dialogs and the events screen.

bool showDialog(std::string_view name, std::string_view onAccept, std::string_view onCancel, std::string_view,
                int transition) {
    // A loaded screen that is not a UIDialog also gives null here, and is reported as a dialog
    // that was not found.
    auto* dialog = dynamic_cast<UIDialog*>(screenNamed(name));
    if (!dialog) {
        dbTracef("Dialog with name %s not found", text(name).c_str());
        return false;
    }
    // The actions are set before the dialog comes up, so that it is not shown with those of an
    // earlier call. Both are Lua source texts, not function names.
    dialog->setActions(onAccept, onCancel);
    manager()->showScreen(dialog, transition);
    return true;
}

// One path for accepting and cancelling: the caller picks the member function, and the id comes
// either from the script or from the current screen. A screen of that id that is not a dialog
// fails like a missing one.
bool finishDialog(std::uint32_t id, void (UIDialog::*finish)()) {
    auto* dialog = dynamic_cast<UIDialog*>(manager() ? manager()->findScreenById(id, true) : nullptr);
    if (!dialog) {
        dbTracef("Dialog with id %d not found", int(id));
        return false;
    }
    (dialog->*finish)();
    return true;
}

// Null while the screen is not loaded. The two callers then do nothing, so an event added at that
// time is dropped and not kept for later.
EventsScreen* eventsScreen() {
    return dynamic_cast<EventsScreen*>(manager() ? manager()->findScreen(kEventsScreenName, false) : nullptr);
}

}  // namespace

// The name is copied, so the caller's text need not outlive the call. An empty name switches the
// exception in setInterfaceEnabled off.
void setSubtitleScreenName(std::string_view name) {
    subtitleScreen() = name;
}

// Building the library touches no screen, so it can be done before the manager exists. The bound
// names and the parameter order of the functions are what scripts depend on: renaming or
// reordering either breaks their calls.
LuaLibrary makeLuaUserInterfaceLib() {
    LuaLibrary lib("luauserinterface");
    // These are the values that scripts pass as `transition` to UI_ShowScreen, UI_ShowDialog,
    // UI_NextScreen and UI_PreviousScreen.
    lib.constant("ePopup", ScreenTransition::Popup);
    lib.constant("eTransition", ScreenTransition::Transition);

    lib.bind("UI_ShowScreen", &showScreen)
        .does("Shows the screen of that name, as a popup or a transition (ePopup, eTransition).");
    lib.bind("UI_HideScreen", &hideScreen).does("Hides the screen of that name.");
    lib.bind("UI_ToggleScreen", &toggleScreen)
        .does("Hides the screen of that name if it is shown, or else shows it as a popup.");
    lib.bind("UI_ToggleScreenElement", &toggleScreenElement)
        .does("Swaps which of the two elements is visible, unless the blocking screen is shown or neither screen is.");
    lib.bind("UI_SetButtonTextHotkey", &setButtonTextHotkey)
        .does("Sets the button's text, with the name of the key of that binding in place of its %s; whether the button "
              "exists.");
    lib.bind("UI_SetTextLabelText", &setTextLabelText)
        .does("Sets the label's text, or the localised text of that id; whether the label exists.");
    lib.bind("UI_SetLabelTextHotkey", &setLabelTextHotkey)
        .does("Sets the label's text, with the name of the key of that binding in place of its %s; whether the label "
              "exists.");
    lib.bind("UI_ReloadAllScreens", &reloadAllScreens).does("Loads every screen again from its file.");
    lib.bind("UI_ReloadScreen", &reloadScreen).does("Loads the screen of that name again from its file.");
    lib.bind("UI_ReloadCurrentScreen", &reloadCurrentScreen).does("Loads the top screen again from its file.");
    lib.bind("UI_SetElementEnabled", &setElementEnabled)
        .does("Lets the player use the element of the screen, or stops them; whether it exists. An empty screen name "
              "is the screen whose handler runs.");
    lib.bind("UI_SetElementVisible", &setElementVisible)
        .does("Shows or hides the element of the screen; whether it exists. An empty screen name is the screen whose "
              "handler runs.");
    lib.bind("UI_GiveFocus", &giveFocus).does("Gives the keyboard's focus to the element of the screen.");
    lib.bind("UI_ExitApp", &exitApp).does("Ends the program, as closing the window does.");
    lib.bind("UI_FlashButton", &flashButton)
        .does("Flashes the button that many times, or for ever for a number below 0; whether it exists.");
    lib.bind("UI_StopFlashButton", &stopFlashButton).does("Stops the button flashing; whether it exists.");
    lib.bind("UI_SetButtonPressed", &setButtonPressed).does("Shows the button pressed or not.");
    lib.bind("UI_SetScreenEnabled", &setScreenEnabled)
        .does("Lets the player use the screen, or stops them; whether it exists.");
    lib.bind("UI_SetScreenVisible", &setScreenVisible)
        .does("Shows the screen as a popup, or hides it; whether it exists.");
    lib.bind("UI_SetInterfaceEnabled", &setInterfaceEnabled)
        .does("Lets the player use every screen, or stops them; the subtitles stay usable.");
    lib.bind("UI_SetInterfaceVisible", &setInterfaceVisible).does("Shows or hides every screen.");
    lib.bind("UI_PushState", &pushState).does("Keeps which screens are shown, to come back to.");
    lib.bind("UI_PopState", &popState).does("Brings back the screens that the last UI_PushState kept.");
    lib.bind("UI_ShowDialog", &showDialog)
        .does("Shows the dialog, which runs the first text as Lua when it is accepted and the second when it is "
              "cancelled; whether it exists.");
    // The current id is read when the script calls, not when the library is built, so the same
    // binding serves whichever dialog is running its handler.
    lib.bind("UI_DialogCancel", [] { return finishDialog(currentScreenId(), &UIDialog::cancel); })
        .does("Cancels the dialog whose handler runs; whether there is one.");
    lib.bind("UI_DialogAccept", [] { return finishDialog(currentScreenId(), &UIDialog::accept); })
        .does("Accepts the dialog whose handler runs; whether there is one.");
    // The variants by id reach a dialog from outside its own handler, for instance with a number
    // kept from UI_GetScreenID.
    lib.bind("UI_DialogAcceptID", [](std::uint32_t id) { return finishDialog(id, &UIDialog::accept); })
        .does("Accepts the dialog of that id; whether there is one.");
    lib.bind("UI_DialogCancelID", [](std::uint32_t id) { return finishDialog(id, &UIDialog::cancel); })
        .does("Cancels the dialog of that id; whether there is one.");
    // The lambda fixes the member function, so scripts pass only the transition.
    lib.bind("UI_NextScreen", [](int transition) { return stepScreen(transition, &NewUIScreen::showNextScreen); })
        .does("Shows the screen that the current one names as next; whether there is a current one.");
    lib.bind("UI_PreviousScreen",
             [](int transition) { return stepScreen(transition, &NewUIScreen::showPreviousScreen); })
        .does("Shows the screen that the current one names as previous; whether there is a current one.");
    lib.bind("UI_SetNextScreen", &setNextScreen)
        .does("Sets the screen that comes after the screen of that name; whether it exists.");
    lib.bind("UI_SetPreviousScreen", &setPreviousScreen)
        .does("Sets the screen that comes before the screen of that name; whether it exists.");
    lib.bind("UI_GetCurrentScreenID", &getCurrentScreenId).does("The id of the screen whose handler runs; 0 if none.");
    lib.bind("UI_GetScreenID", &getScreenId).does("The id of the screen of that name; 0 if it is not loaded.");
    lib.bind("UI_SetElementSize", &setElementSize)
        .does("Sets the element's width and height in pixels; whether it exists.");
    lib.bind("UI_SetElementPosition", &setElementPosition)
        .does("Moves the element to that place in pixels; whether it exists.");
    lib.bind("UI_ScreenIsActive", &screenIsActive).does("Whether the screen of that name is shown.");
    lib.bind("UI_PlaySound", &playSound).does("Plays the interface sound of that name.");
    lib.bind("UI_IsScreenActive", &isScreenActive).does("Whether the screen of that name is loaded and active.");
    lib.bind("UI_IsNamedElementVisible", &isNamedElementVisible)
        .does("Whether the element of the screen exists and is visible.");
    lib.bind("UI_ClearEventScreen",
             [] {
                 if (EventsScreen* events = eventsScreen())
                     events->clear();
             })
        .does("Empties the list of events on the events screen.");
    lib.bind("UI_AddToEventScreen",
             [](std::string_view event) {
                 if (EventsScreen* events = eventsScreen())
                     events->addEvent(event);
             })
        .does("Adds the event to the list on the events screen.");
    return lib;
}

}  // namespace UI
