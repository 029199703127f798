/*
 * Keeps a binding's keys and their readable text in step: the constructor and later changes both
 * go through setKeys, which rebuilds the text from the keys that it kept. write stores the
 * binding's fields in a script table.
 */
#include "MainUI/KeyBinding.h"

#include "Platform/InputInterface.h"
#include "Scriptory/Scriptory.h"

#include <algorithm>

namespace {

std::u16string keyName(int key) {
    const bool isKeyCode = key >= 0 && key < static_cast<int>(Key::Count);
    return isKeyCode ? InputInterface::i()->getKeyName(static_cast<KeyCode>(key)) : std::u16string();
}

}  // namespace

KeyBinding::KeyBinding(KeyEventType keyEvent, std::span<const int> keys, int commandId)
    : m_keyEvent(keyEvent), m_commandId(commandId) {
    setKeys(keys);
}

void KeyBinding::setKeys(std::span<const int> keys) {
    m_keys = std::vector<int>(keys.begin(), keys.begin() + std::min(keys.size(), kMaxKeys));
    m_keyText.clear();
    // A key without a name is left out along with its plus sign, so A, an unnamed key and B read
    // "A+B".
    for (const int key : m_keys)
        if (const std::u16string name = keyName(key); !name.empty())
            m_keyText += m_keyText.empty() ? name : u'+' + name;
}

bool KeyBinding::equalKeys(std::span<const int> keys) const {
    // Repeats count too: {A, A, B} does not equal {A, B, B}.
    return std::ranges::is_permutation(m_keys, keys);
}

void KeyBinding::write(Scriptory& lua) const {
    using namespace KeyBindingField;
    lua.SetNumber(CommandId, m_commandId);
    if (m_actionScript.empty())
        lua.SetNumber(Action, m_actionCode);
    else
        lua.SetString(Action, m_actionScript);
    lua.SetNumber(KeyEvent, static_cast<int>(m_keyEvent));
    lua.SetNumber(ActionArg, m_actionScript.empty() ? m_actionArg : 0);
    lua.SetWString(DisplayName, m_displayName);
    lua.SetIntArray(Keys, m_keys);
}
