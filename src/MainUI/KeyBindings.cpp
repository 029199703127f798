/*
 * Reads key bindings from script tables, keeps them in one ordered list and hands that list to a
 * region. Loading passes each entry through add, which lets a combination that is already bound be
 * overwritten in place instead of listed twice. Lists can then be combined: unbindKeysTakenBy has
 * to run before merge, because it judges by the command ids that merge is about to replace.
 * Nothing reaches the region until installInto copies the list there.
 */
#include "MainUI/KeyBindings.h"

#include "Debug/Debug.h"
#include "Localizer/Localizer.h"
#include "MainUI/KeyAction.h"
#include "MainUI/Region.h"
#include "Scriptory/FieldReader.h"
#include "Util/WideText.h"

#include <algorithm>
#include <utility>

namespace {
constexpr int kHighestKeyEvent = 3;
}

void KeyBindings::loadFile(const std::string& path, std::string_view tableName) {
    Scriptory lua{{}, Scriptory::kDataBudget};
    // The constants must exist before the file runs, since its tables use them by name.
    registerKeyConstants(lua);
    registerCommandConstants(lua);
    if (lua.LoadFile(path))
        loadTable(lua, tableName);
    else
        dbTracef("KeyBinding: Could not find or error loading key bind file (%s)", path.c_str());
}

void KeyBindings::loadTable(Scriptory& lua, std::string_view tableName) {
    const auto table = lua.Enter(tableName);
    lua.ForEachTable([&](const std::string&) { loadBinding(lua); });
}

void KeyBindings::loadBinding(Scriptory& lua) {
    using namespace KeyBindingField;
    int commandId = 0;
    if (!lua.Get(CommandId, commandId))
        return dbTracef("Keybinding: warning key was found without a unique id");
    std::string nameId;
    if (!lua.Get(DisplayName, nameId))
        return dbTracef("Keybinding: warning key was found without a localizer Id");

    const std::u16string name = Localizer::ConvertLocIDToLocalized(nameId);
    const FieldReader fields(lua, "keybinding " + wideToMultibyte(name));
    // The type of the action field decides the kind of binding: a string is a script to run,
    // anything else is read as an action number.
    const bool runsScript = lua.GetType(Action) == LuaType::String;
    const int actionCode = runsScript ? 0 : fields.clamped(Action, 0, static_cast<int>(KeyAction::Count));
    const int actionArg = runsScript ? 0 : fields.orDefault(ActionArg, 0);
    const auto keyEvent = static_cast<KeyEventType>(fields.clamped(KeyEvent, 0, kHighestKeyEvent));

    std::vector<int> keys;
    if (!lua.Get(Keys, keys))
        return;
    if (runsScript)
        addScriptBinding(name, lua.GetOr(Action, ""), keyEvent, keys, commandId);
    else
        addCommandBinding(actionCode, keyEvent, actionArg, name, keys, commandId);
}

// Returns a binding with no script and with action 0, even where it overwrites an old one, so the
// callers fill in just their own kind and nothing of the old action survives. The reference holds
// only until the list next grows.
KeyBinding& KeyBindings::add(std::u16string_view name, KeyEventType keyEvent, std::span<const int> keys,
                             int commandId) {
    KeyBinding binding(keyEvent, keys, commandId);
    binding.setDisplayName(name);

    // Compares the keys as the constructor kept them, so keys beyond kMaxKeys play no part in the
    // match.
    if (KeyBinding* taken = findByKeys(keyEvent, binding.getKeys())) {
        if (taken->getDisplayName() != binding.getDisplayName())
            dbTracef("KeyBinding: binding keycombo(%s) over(%s)", wideToMultibyte(name).c_str(),
                     wideToMultibyte(taken->getDisplayName()).c_str());
        // The place's old id wins over the one passed in. If id 7 holds Ctrl+A and id 9 is added
        // on Ctrl+A, one binding remains, with id 7 and the new name and action; find(9) does not
        // reach it.
        binding.m_commandId = taken->m_commandId;
        binding.setKeys(taken->getKeys());
        return *taken = std::move(binding);
    }
    // A repeated id is still appended, but find stops at the earlier binding.
    if (find(commandId))
        dbWarningf("Duplicate keybinding, search keybindings.lua for duplicate id:%d", commandId);
    return m_bindings.emplace_back(std::move(binding));
}

void KeyBindings::addCommandBinding(int actionCode, KeyEventType keyEvent, int actionArg, std::u16string_view name,
                                    std::span<const int> keys, int commandId) {
    KeyBinding& binding = add(name, keyEvent, keys, commandId);
    binding.m_actionCode = actionCode;
    binding.m_actionArg = actionArg;
}

void KeyBindings::addScriptBinding(std::u16string_view name, std::string_view script, KeyEventType keyEvent,
                                   std::span<const int> keys, int commandId) {
    add(name, keyEvent, keys, commandId).m_actionScript = script;
}

const KeyBinding* KeyBindings::find(int commandId) const {
    const auto found = std::ranges::find_if(m_bindings, [&](const KeyBinding& b) { return b.hasCommandId(commandId); });
    return commandId == 0 || found == m_bindings.end() ? nullptr : &*found;
}

KeyBinding* KeyBindings::find(int commandId) {
    return const_cast<KeyBinding*>(std::as_const(*this).find(commandId));
}

KeyBinding* KeyBindings::findByKeys(KeyEventType keyEvent, std::span<const int> keys) {
    if (keys.empty())
        return nullptr;
    // The held keys may come in any order but the trigger must be last in both: Ctrl, Shift, A
    // matches Shift, Ctrl, A, but not A, Shift, Ctrl.
    for (KeyBinding* binding : collectByKeys(keys))
        if (binding->m_keyEvent == keyEvent && binding->getKeys().back() == keys.back())
            return binding;
    return nullptr;
}

std::vector<KeyBinding*> KeyBindings::collectByKeys(std::span<const int> keys) {
    std::vector<KeyBinding*> found;
    for (KeyBinding& binding : m_bindings)
        if (binding.equalKeys(keys))
            found.push_back(&binding);
    return found;
}

int KeyBindings::rekey(std::span<const int> oldKeys, std::span<const int> newKeys) {
    // The matches are gathered before any keys change. The pointers stay valid because setKeys
    // does not resize the list.
    const std::vector<KeyBinding*> found = collectByKeys(oldKeys);
    for (KeyBinding* binding : found)
        binding->setKeys(newKeys);
    return static_cast<int>(found.size());
}

void KeyBindings::merge(const KeyBindings& other) {
    for (const KeyBinding& binding : other) {
        // Id 0 is never found, so bindings without an id are always appended.
        if (KeyBinding* own = find(binding.m_commandId))
            *own = binding;
        else
            m_bindings.push_back(binding);
    }
}

void KeyBindings::unbindKeysTakenBy(const KeyBindings& other) {
    for (const KeyBinding& taking : other) {
        if (taking.getKeys().empty())
            continue;
        // A binding that loses its keys stays in the list with its id and action, so it can still
        // be found and given keys again.
        for (KeyBinding& binding : m_bindings)
            if (binding.m_keyEvent == taking.m_keyEvent && binding.equalKeys(taking.getKeys()) &&
                binding.getKeys().back() == taking.getKeys().back() && !other.find(binding.m_commandId))
                binding.setKeys({});
    }
}

// Script bindings are passed over because their action code is left at 0 and would match a search
// for 0. Without an argument given, the first binding with the action wins.
KeyBinding* KeyBindings::findByAction(KeyEventType keyEvent, int actionCode, std::optional<int> actionArg) {
    for (KeyBinding& binding : m_bindings)
        if (binding.m_keyEvent == keyEvent && binding.m_actionScript.empty() && binding.m_actionCode == actionCode &&
            (!actionArg || binding.m_actionArg == *actionArg))
            return &binding;
    return nullptr;
}

void KeyBindings::installInto(Region* region) const {
    if (!region)
        return;
    // Clearing first keeps a second installation from doubling the bindings.
    regRemoveKeyBindings(region);
    for (const KeyBinding& binding : m_bindings) {
        if (binding.getKeys().empty())
            continue;
        RegionKeyBinding installed;
        installed.trigger = binding.m_keyEvent;
        for (const int key : binding.getKeys())
            installed.keys.push_back(static_cast<KeyCode>(key));
        installed.datum1 = binding.m_actionCode;
        installed.datum2 = binding.m_actionArg;
        installed.command = binding.m_actionScript;
        regAddKeyBinding(region, std::move(installed));
    }
}
