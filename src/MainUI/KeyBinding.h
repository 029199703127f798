#pragma once

#include "Platform/KeyCode.h"

#include <span>
#include <string>
#include <vector>

class Scriptory;

/// One key combination and what it does: it runs a script or, when that is empty, raises a numbered action.
class KeyBinding {
public:
    static constexpr std::size_t kMaxKeys = 5;
    static constexpr std::size_t kMaxDisplayNameLength = 63;

    /// The last key is the trigger; the others must be held. Keys beyond kMaxKeys are dropped.
    KeyBinding(KeyEventType keyEvent, std::span<const int> keys, int commandId);

    const std::vector<int>& getKeys() const { return m_keys; }
    void setKeys(std::span<const int> keys);
    /// The names of the keys, joined by "+".
    const std::u16string& getKeyText() const { return m_keyText; }
    /// Whether these are the binding's keys, in any order.
    bool equalKeys(std::span<const int> keys) const;

    const std::u16string& getDisplayName() const { return m_displayName; }
    void setDisplayName(std::u16string_view name) { m_displayName = name.substr(0, kMaxDisplayNameLength); }

    bool hasCommandId(int commandId) const { return m_commandId == commandId; }

    /// Fills the state's current table with what KeyBindings::loadTable reads.
    void write(Scriptory& lua) const;

    KeyEventType m_keyEvent;
    int m_commandId;  ///< identifies the binding across the key files and the profile; 0 is none
    std::string m_actionScript;
    int m_actionCode = 0;  ///< a KeyAction
    int m_actionArg = 0;

private:
    std::vector<int> m_keys;
    std::u16string m_keyText;
    std::u16string m_displayName;
};

/// Where the values stand in a binding's table.
namespace KeyBindingField {

constexpr const char* CommandId = "1";
constexpr const char* Action = "2";
constexpr const char* KeyEvent = "3";
constexpr const char* ActionArg = "4";
constexpr const char* DisplayName = "5";
constexpr const char* Keys = "6";

}  // namespace KeyBindingField
