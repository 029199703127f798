/*
 * Gives scripts two libraries over the interface's key commands: one switches commands and binds
 * keys, the other raises commands directly. Command numbers are checked against the range of key
 * commands before they reach the interface, and calls made without an interface are ignored.
 * Binding goes through one path: the key text is parsed, the application's binding is changed or
 * added, and the interface, if there is one, takes all bindings again. Both libraries carry the
 * same key and command constants, so scripts can name what they pass.
 */
#include "ScriptView/Libraries/LuaMainUILibs.h"

#include "App/AppObj.h"
#include "MainUI/KeyBindings.h"
#include "MainUI/MainUI.h"
#include "MainUI/MainUIImpl.h"
#include "ScriptAPI/ScriptLookup.h"
#include "Scriptory/LuaLibrary.h"
#include "Util/Text.h"

#include <optional>
#include <vector>

namespace {

using Name = const char*;

// Null while there is no interface; each caller tests it and then does nothing.
MainUIImpl* impl() {
    MainUI* ui = MainUI::instance();
    return ui ? &ui->impl() : nullptr;
}

// Valid numbers run from 0 to kKeyCommandCount - 1. Script numbers can be anything, so they pass
// through here before being used as a command.
bool isKeyCommand(int id) {
    return id >= 0 && id < MainUIImpl::kKeyCommandCount;
}

void MainUI_DisableAllCommands(bool disable) {
    // Scripts say "disable" while the interface stores "enabled", hence the negation here and in
    // MainUI_DisableCommand.
    if (MainUIImpl* ui = impl())
        ui->setAllKeyCommandsEnabled(!disable);
}

void MainUI_DisableCommand(int keyCommand, bool disable) {
    // The interface is tested first, then the number; a number out of range is ignored without a
    // trace.
    if (MainUIImpl* ui = impl(); ui && isKeyCommand(keyCommand))
        ui->setKeyCommandEnabled(keyCommand, !disable);
}

void MainUI_PushEnabledCommandState() {
    if (MainUIImpl* ui = impl())
        ui->pushKeyCommandState();
}

void MainUI_PopEnabledCommandState() {
    if (MainUIImpl* ui = impl())
        ui->popKeyCommandState();
}

void MainUI_PopAllEnabledCommandStates() {
    if (MainUIImpl* ui = impl())
        ui->popAllKeyCommandStates();
}

/// "CONTROLKEY+AKEY": the names that key files use, joined by "+". Nothing for a name that no key has.
std::optional<std::vector<int>> keysOf(std::string_view text, const Caller& caller) {
    // Built at the first call and kept for the rest of the run, as the table is searched once for
    // each name in the text.
    static const std::vector<std::pair<std::string, int>> names = KeyBindings::keyConstants();
    std::vector<int> keys;
    // With "CONTROLKEY+AKEY" the first pass takes "CONTROLKEY" and leaves "AKEY"; the second finds
    // no "+", takes the remainder and leaves nothing, which ends the loop. Spaces around a name
    // are trimmed, and the order of the keys is kept.
    for (std::string_view rest = text; !rest.empty();) {
        const std::size_t plus = rest.find('+');
        const std::string_view name = trim(rest.substr(0, plus));
        rest = plus == std::string_view::npos ? std::string_view() : rest.substr(plus + 1);
        const auto found =
            std::ranges::find_if(names, [&](const auto& entry) { return strEqualNoCase(entry.first, name); });
        // The table also holds constants that begin with INKE_; these are refused just like
        // unknown names. One bad name discards the whole text, so a combination is never bound in
        // part.
        if (found == names.end() || found->first.starts_with("INKE_")) {
            // The name is a slice of the text with no terminator of its own, so its length has to
            // be passed along.
            caller.trace("no key is named \"%.*s\"", static_cast<int>(name.size()), name.data());
            return std::nullopt;
        }
        keys.push_back(found->second);
    }
    // An empty text lands here, since the loop never ran. The upper limit is what one KeyBinding
    // can hold.
    if (keys.empty() || keys.size() > KeyBinding::kMaxKeys) {
        caller.trace("\"%s\" names no keys, or more than %zu", std::string(text).c_str(), KeyBinding::kMaxKeys);
        return std::nullopt;
    }
    return keys;
}

/// The binding of that trigger and data takes the keys and the name; without one, a new binding is added. Then the
/// main screen takes the bindings again.
void bindKeys(Name keyText, KeyEventType trigger, int action, std::optional<int> argument, std::u16string_view name,
              const Caller& caller) {
    // Parsing comes before any binding is touched, so a bad text leaves the existing keys as they
    // were.
    const auto keys = keysOf(keyText, caller);
    if (!keys)
        return;
    KeyBindings& bindings = AppObj::i()->getKeyBinding();
    // The trigger is part of the search, so a press and a release of the same command are separate
    // bindings, and rebinding one leaves the other alone.
    if (KeyBinding* binding = bindings.findByAction(trigger, action, argument)) {
        binding->setKeys(*keys);
        binding->setDisplayName(name);
    } else {
        // A missing argument is searched for as missing but stored as 0: bind1 with datum 5 looks
        // for action 5 with no argument given, and if none is found adds action 5 with argument 0.
        bindings.addCommandBinding(action, trigger, argument.value_or(0), name, *keys, 0);
    }
    // Without an interface the change still stays in the application's bindings; only the handing
    // over is skipped.
    if (MainUI* ui = MainUI::instance())
        bindings.installInto(ui->region());
}

void bind1(Name keys, int datum) {
    bindKeys(keys, KeyEventType::Down, datum, std::nullopt, u"debugbind1", Caller());
}

void bind2(Name keys, int datum1, int datum2) {
    bindKeys(keys, KeyEventType::Down, datum1, datum2, u"debugbind2", Caller());
}

/// A binding holds two data: the third is accepted and not kept.
void bind3(Name keys, int datum1, int datum2, int) {
    bindKeys(keys, KeyEventType::Down, datum1, datum2, u"debugbind3", Caller());
}

void bindup(Name keys, int datum) {
    bindKeys(keys, KeyEventType::Up, datum, std::nullopt, u"debugbindup", Caller());
}

// The shared end of the three MainUI_UserEvent functions, which fill the arguments they lack with
// 0. The command is dispatched at once, without looking at any key.
void userEvent(int keyCommand, int argument1, int argument2) {
    if (MainUI* ui = MainUI::instance(); ui && isKeyCommand(keyCommand))
        ui->dispatchKeyCommand(keyCommand, argument1, argument2);
}

// Both tables are copied in as script constants, so a script passes a name where the C++ side
// receives a number.
void addKeyConstants(LuaLibrary& lib) {
    for (const auto& [name, value] : KeyBindings::keyConstants())
        lib.constant(name, value);
    for (const auto& [name, value] : KeyBindings::commandConstants())
        lib.constant(name, value);
}

}  // namespace

LuaLibrary makeLuaAppMainUILib() {
    LuaLibrary lib("luaappmainui");
    addKeyConstants(lib);
    lib.bind(SCRIPT_FUNCTION(MainUI_DisableAllCommands, "disable"))
        .does("Turns every key command of the interface off, or on again.");
    lib.bind(SCRIPT_FUNCTION(MainUI_DisableCommand, "keyCommand, disable"))
        .does("Turns the key command off, or on again: one of the command constants. The right-click menu's row for "
              "the same order is dimmed while its key command is off.");
    lib.bind(SCRIPT_FUNCTION(MainUI_PushEnabledCommandState, ""))
        .does("Keeps which key commands are on, to come back to.");
    lib.bind(SCRIPT_FUNCTION(MainUI_PopEnabledCommandState, ""))
        .does("Brings back the key commands that the last MainUI_PushEnabledCommandState kept.");
    lib.bind(SCRIPT_FUNCTION(MainUI_PopAllEnabledCommandStates, ""))
        .does("Brings back the key commands that the first MainUI_PushEnabledCommandState kept, and forgets the rest.");
    lib.bind(SCRIPT_FUNCTION(bind1, "keys, datum"))
        .does("Binds the keys, named as in the key files and joined by \"+\", to the command with that datum, on the "
              "key's press; a bad key name is refused.");
    lib.bind(SCRIPT_FUNCTION(bind2, "keys, datum1, datum2"))
        .does("Binds the keys, joined by \"+\", to the command with those two data, on the key's press.");
    lib.bind(SCRIPT_FUNCTION(bind3, "keys, datum1, datum2, datum3"))
        .does("Binds the keys, joined by \"+\", to the command with the first two data, on the key's press; the third "
              "is not kept.");
    lib.bind(SCRIPT_FUNCTION(bindup, "keys, datum"))
        .does("Binds the keys, joined by \"+\", to the command with that datum, on the key's release.");
    return lib;
}

LuaLibrary makeLuaGameMainUILib() {
    LuaLibrary lib("luagamemainui");
    addKeyConstants(lib);
    lib.bind(
           "MainUI_UserEvent", [](int keyCommand) { userEvent(keyCommand, 0, 0); }, "MainUI_UserEvent(keyCommand)")
        .does("Does the key command, as if its key was pressed.");
    lib.bind(
           "MainUI_UserEventData", [](int keyCommand, int argument) { userEvent(keyCommand, argument, 0); },
           "MainUI_UserEventData(keyCommand, argument1)")
        .does("Does the key command with that argument, as if its key was pressed.");
    lib.bind("MainUI_UserEventData2", &userEvent, "MainUI_UserEventData2(keyCommand, argument1, argument2)")
        .does("Does the key command with those two arguments, as if its key was pressed.");
    return lib;
}
