#pragma once

#include "MainUI/KeyBinding.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct Region;

/// A list of key bindings. The order matters: where two match a key press equally well, the earlier one wins.
class KeyBindings {
public:
    /// Defines the names that key files use for keys and key events, and for actions.
    static void registerKeyConstants(Scriptory& lua);
    static void registerCommandConstants(Scriptory& lua);
    /// Every name that key files may use for a key ("ESCKEY", "AKEY", "F1KEY", "NUMPAD5", "LMOUSE_BUTTON"...), with
    /// its key; some keys have two names. Played input files name keys the same way.
    static void forEachKeyName(const std::function<void(const std::string& name, KeyCode key)>& visit);
    static std::optional<KeyCode> keyOfName(std::string_view name);
    /// The names that registerKeyConstants and registerCommandConstants define, with their values.
    static std::vector<std::pair<std::string, int>> keyConstants();
    static std::vector<std::pair<std::string, int>> commandConstants();

    /// Both add to the list. A faulty binding is traced and skipped.
    void loadFile(const std::string& path, std::string_view tableName);
    void loadTable(Scriptory& lua, std::string_view tableName);

    /// A combination that is already bound keeps its place and its command id, and takes the new name and action.
    void addCommandBinding(int actionCode, KeyEventType keyEvent, int actionArg, std::u16string_view name,
                           std::span<const int> keys, int commandId);
    void addScriptBinding(std::u16string_view name, std::string_view script, KeyEventType keyEvent,
                          std::span<const int> keys, int commandId);

    /// The first binding with that command id; null for the id 0.
    const KeyBinding* find(int commandId) const;
    KeyBinding* find(int commandId);
    /// The first binding of that trigger whose action and argument are these; null when there is none.
    KeyBinding* findByAction(KeyEventType keyEvent, int actionCode, std::optional<int> actionArg = std::nullopt);
    /// The first binding with the same trigger and the same held keys.
    KeyBinding* findByKeys(KeyEventType keyEvent, std::span<const int> keys);
    /// The bindings that have these keys, in any order.
    std::vector<KeyBinding*> collectByKeys(std::span<const int> keys);
    /// Gives those bindings other keys, and returns how many there were.
    int rekey(std::span<const int> oldKeys, std::span<const int> newKeys);

    /// Each binding of the other list replaces the one with its command id, or is appended.
    void merge(const KeyBindings& other);
    /// Takes the keys off each binding that the other list does not replace (by command id) and that has the trigger
    /// and the keys of one of the other's: merged after it, the other's bindings are then alone on their keys.
    void unbindKeysTakenBy(const KeyBindings& other);
    void clear() { m_bindings.clear(); }
    /// Empties the list and appends copies of the other's bindings.
    void copyFrom(const KeyBindings& other) { m_bindings = other.m_bindings; }
    /// Replaces the region's key bindings with those of the list that have keys, in list order. The region keeps
    /// copies: later changes to the list need installing again.
    void installInto(Region* region) const;

    std::size_t size() const { return m_bindings.size(); }
    bool empty() const { return m_bindings.empty(); }
    auto begin() const { return m_bindings.begin(); }
    auto end() const { return m_bindings.end(); }

private:
    KeyBinding& add(std::u16string_view name, KeyEventType keyEvent, std::span<const int> keys, int commandId);
    void loadBinding(Scriptory& lua);

    std::vector<KeyBinding> m_bindings;
};
