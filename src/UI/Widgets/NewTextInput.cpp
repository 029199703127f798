#include "UI/Widgets/NewTextInput.h"

namespace UI {

// PENDING(UI): the style and keys, editing, typing by the key map, the cursor and its blink, focus and drawing
NewTextInput::NewTextInput(InterfaceElement* parent, std::string_view name) : NewTextLabel(parent, name) {}
NewTextInput::NewTextInput(Scriptory& layout) : NewTextLabel(layout) {}
NewTextInput::NewTextInput(const NewTextInput& other) : NewTextLabel(other) {}
NewTextInput::~NewTextInput() = default;
std::unique_ptr<InterfaceElement> NewTextInput::clone() const {
    return std::make_unique<NewTextInput>(*this);
}
void NewTextInput::draw(UIPoint origin, const UIBox& clip) {}
void NewTextInput::onMousePressed(UIPoint point, std::int32_t button) {}
void NewTextInput::onUpdate(std::int32_t elapsedMs) {
    static_cast<void>(m_blinkTimer);
}
void NewTextInput::onFocusChanged(bool gained) {}
void NewTextInput::onKeyPressed(std::uint8_t key, std::int32_t modifiers) {}
void NewTextInput::onKeyReleased(std::uint8_t key, std::int32_t modifiers) {}
void NewTextInput::onKeyRepeat(std::uint8_t key, std::int32_t modifiers) {}
void NewTextInput::setText(std::u16string_view text, bool fancy) {}
ListenerId NewTextInput::addAcceptListener(Listeners::Function listener) {
    return m_acceptListeners.add(std::move(listener));
}
ListenerId NewTextInput::addCancelListener(Listeners::Function listener) {
    return m_cancelListeners.add(std::move(listener));
}
ListenerId NewTextInput::addKeyListener(Listeners::Function listener) {
    return m_otherKeyListeners.add(std::move(listener));
}
ListenerId NewTextInput::addEditListener(Listeners::Function listener) {
    return m_editListeners.add(std::move(listener));
}
ListenerId NewTextInput::addAnyKeyListener(Listeners::Function listener) {
    return m_anyKeyListeners.add(std::move(listener));
}
void NewTextInput::handleEditKey(std::uint8_t key, std::int32_t modifiers) {}
void NewTextInput::clearText() {}
void NewTextInput::setCursor(std::int32_t index) {}
void NewTextInput::moveCursorToEnd() {}
void NewTextInput::releaseFocus() {}
void NewTextInput::copyTextInputFrom(const NewTextInput& other) {}
void NewTextInput::refreshShownText() {}
const NewTextInput::KeyCharacters& NewTextInput::keyCharacters(std::uint8_t key) {
    static const KeyCharacters none;
    return none;
}

}  // namespace UI
