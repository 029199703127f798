/*
 * Holds the vocabulary of the key files: names for keys, key events and actions. forEachKeyName is
 * the single source of key names; the lookup by name, the script constants and the list from
 * keyConstants all draw on it, so a key name added there reaches all three. Action names come from
 * one array whose order gives their numbers. The three event names are kept apart from the keys,
 * so keyOfName does not know them.
 */
#include "Debug/Debug.h"
#include "MainUI/KeyAction.h"
#include "MainUI/KeyBindings.h"
#include "Scriptory/Scriptory.h"

#include <map>

namespace {

struct NamedKey {
    const char* name;
    KeyCode key;
};

// Names must be unique, but several may share a key, as ENTERKEY and RETURNKEY do. Letters, digits
// and function keys are absent because forEachKeyName builds their names; H_KEY is a second name
// beside the built HKEY.
constexpr NamedKey kNamedKeys[] = {
    {"BACKSPACEKEY", Key::Backspace},
    {"TABKEY", Key::Tab},
    {"ENTERKEY", Key::Enter},
    {"RETURNKEY", Key::Enter},
    {"SHIFTKEY", Key::Shift},
    {"CONTROLKEY", Key::Control},
    {"ALTKEY", Key::Alt},
    {"PAUSEKEY", Key::Pause},
    {"CAPSLOCKKEY", Key::CapsLock},
    {"ESCKEY", Key::Escape},
    {"SPACEKEY", Key::Space},
    {"PAGEUPKEY", Key::PageUp},
    {"PAGEDOWNKEY", Key::PageDown},
    {"ENDKEY", Key::End},
    {"HOMEKEY", Key::Home},
    {"ARRLEFT", Key::Left},
    {"ARRUP", Key::Up},
    {"ARRRIGHT", Key::Right},
    {"ARRDOWN", Key::Down},
    {"PRINTKEY", Key::Print},
    {"INSERTKEY", Key::Insert},
    {"DELETEKEY", Key::Delete},
    {"COMMA", Key::Delete},  // not the comma key, which is LESSTHAN
    {"NUMSTARKEY", Key::NumpadStar},
    {"NUMPLUSKEY", Key::NumpadPlus},
    {"NUMMINUSKEY", Key::NumpadMinus},
    {"NUMDOTKEY", Key::NumpadDot},
    {"NUMSLASHKEY", Key::NumpadSlash},
    {"NUMPADSLASH", Key::NumpadSlash},
    {"NUMLOCKKEY", Key::NumLock},
    {"SCROLLKEY", Key::ScrollLock},
    {"PLUSKEY", Key::Plus},
    {"LESSTHAN", Key::Comma},
    {"MINUSKEY", Key::Minus},
    {"GREATERTHAN", Key::Period},
    {"SLASHKEY", Key::Slash},
    {"TILDEKEY", Key::Tilde},
    {"LBRACK", Key::LeftBracket},
    {"BACKSLASHKEY", Key::Backslash},
    {"RBRACK", Key::RightBracket},
    {"APOSTROPHEKEY", Key::Apostrophe},
    {"LMOUSE_BUTTON", Key::LeftMouse},
    {"RMOUSE_BUTTON", Key::RightMouse},
    {"MMOUSE_BUTTON", Key::MiddleMouse},
    {"FLYWHEEL_UP", Key::WheelUp},
    {"FLYWHEEL_DOWN", Key::WheelDown},
    {"LMOUSE_DOUBLE", Key::LeftDouble},
    {"RMOUSE_DOUBLE", Key::RightDouble},
    {"MMOUSE_DOUBLE", Key::MiddleDouble},
    {"H_KEY", 'H'},
};

// Indexed by the digit itself, so the order must stay from zero to nine.
constexpr const char* kDigitNames[] = {"ZERO", "ONE", "TWO", "THREE", "FOUR", "FIVE", "SIX", "SEVEN", "EIGHT", "NINE"};

/// In the order of KeyAction, from 1.
// clang-format off
constexpr const char* kActionNames[] = {
    "eCancel", "eCancelOrders", "eCancelGroup", "eFocusHome", "eTacticalOverlay", "eScuttle", "ePreviousTactic",
    "eNextTactic", "eMove", "eHarvest", "eGuard", "eResearchManager", "eFocus", "eSelectAllVisible", "eDock",
    "eNextFocus", "ePreviousFocus", "eSubtitleOk", "eBuildManager", "eLaunchManager", "eMenu", "eGroup",
    "eSelectGroup", "eShiftModifier", "eControlModifier", "eFocusModifier", "eWaypoint", "eDelete", "eZoom",
    "eWaypointMode", "eSensorsManager", "eSwitchPlayer", "eScriptReload", "eShipScriptReload", "eParade", "eHUD",
    "eQuickSave", "eQuickLoad", "eQuickSaveDeterministic", "eQuickLoadDeterministic", "eRestartLevel", "eScreenShot",
    "eChat", "ePause", "eTactics", "eHyperspace", "eSensorPing", "eRepair", "eSpecialAttack", "eRallyPoint",
    "eRallyObject", "eRetire", "eDropMinesInstant", "eMoveAttack", "eMilitary", "eTurboEnable", "eNISTest",
    "eFlightManeuverTest", "eWeaponNext", "eWeaponLeft", "eWeaponRight", "eWeaponDown", "eWeaponUp", "eWeaponsFire",
    "eWeaponCentre", "eRenderToggle", "eSuperTurbo", "eDefenseField", "eCloak", "eCapture", "eDeployMines",
    "eFiltersToggle", "eTempWaypoint", "eExit", "eCameraDump"
};
// clang-format on
static_assert(std::size(kActionNames) + 1 == static_cast<std::size_t>(KeyAction::Count));

}  // namespace

void KeyBindings::forEachKeyName(const std::function<void(const std::string& name, KeyCode key)>& visit) {
    for (const NamedKey& named : kNamedKeys)
        visit(named.name, named.key);
    // A letter's key code is its capital character code: "AKEY" gives 'A', which is 65.
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        visit(strFormat("%cKEY", letter), static_cast<KeyCode>(letter));
    for (int digit = 0; digit <= 9; ++digit) {
        // The two sets of digits are different keys. For 7, "SEVENKEY" gives the character code
        // '7', which is 55, while "NUMPAD7" gives Key::Numpad0 + 7; this needs the numpad codes to
        // run without gaps.
        visit(strFormat("%sKEY", kDigitNames[digit]), static_cast<KeyCode>('0' + digit));
        visit(strFormat("NUMPAD%d", digit), static_cast<KeyCode>(Key::Numpad0 + digit));
    }
    // Needs consecutive codes from F1 to F12; the name counts from 1, so Key::F1 + 4 becomes
    // "F5KEY".
    for (int key = Key::F1; key <= Key::F12; ++key)
        visit(strFormat("F%dKEY", key - Key::F1 + 1), static_cast<KeyCode>(key));
}

std::optional<KeyCode> KeyBindings::keyOfName(std::string_view name) {
    // Built once, on the first call, and kept for the run. The transparent comparison lets find
    // take the string_view without making a string of it. Case matters: "esckey" finds nothing.
    static const std::map<std::string, KeyCode, std::less<>> s_keys = [] {
        std::map<std::string, KeyCode, std::less<>> keys;
        // emplace keeps the first key if a name ever came twice, whereas registerKeyConstants
        // would set the later one last.
        forEachKeyName([&](const std::string& keyName, KeyCode key) { keys.emplace(keyName, key); });
        return keys;
    }();
    const auto found = s_keys.find(name);
    return found == s_keys.end() ? std::nullopt : std::optional(found->second);
}

void KeyBindings::registerKeyConstants(Scriptory& lua) {
    // These three are also written out in keyConstants; a new event name has to be added in both
    // places.
    lua.SetNumber("INKE_KeyDown", static_cast<int>(KeyEventType::Down));
    lua.SetNumber("INKE_KeyUp", static_cast<int>(KeyEventType::Up));
    lua.SetNumber("INKE_KeyRepeat", static_cast<int>(KeyEventType::Repeat));
    forEachKeyName([&](const std::string& name, KeyCode key) { lua.SetNumber(name, key); });
}

void KeyBindings::registerCommandConstants(Scriptory& lua) {
    int action = 0;
    // Counting up before use makes eCancel 1 and eCancelOrders 2, and leaves 0 without a name. The
    // static_assert above checks only how many names there are, so two swapped names would compile
    // and bind the wrong actions.
    for (const char* name : kActionNames)
        lua.SetNumber(name, ++action);
}

std::vector<std::pair<std::string, int>> KeyBindings::keyConstants() {
    std::vector<std::pair<std::string, int>> constants = {
        {"INKE_KeyDown", static_cast<int>(KeyEventType::Down)},
        {"INKE_KeyUp", static_cast<int>(KeyEventType::Up)},
        {"INKE_KeyRepeat", static_cast<int>(KeyEventType::Repeat)},
    };
    // Names that share a key each get their own entry, so the list can hold one value several
    // times.
    forEachKeyName([&](const std::string& name, KeyCode key) { constants.emplace_back(name, key); });
    return constants;
}

std::vector<std::pair<std::string, int>> KeyBindings::commandConstants() {
    std::vector<std::pair<std::string, int>> constants;
    int action = 0;
    // Must number the names just as registerCommandConstants does, or the list would disagree with
    // what key files see.
    for (const char* name : kActionNames)
        constants.emplace_back(name, ++action);
    return constants;
}
