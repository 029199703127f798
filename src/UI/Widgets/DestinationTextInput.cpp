#include "UI/Widgets/DestinationTextInput.h"

namespace UI {

// PENDING(UI): the hooks, completion of a destination, and finding it at Enter
DestinationTextInput::DestinationTextInput(Scriptory& layout) : NewTextInput(layout) {}
DestinationTextInput::DestinationTextInput(const DestinationTextInput& other) : NewTextInput(other) {}
DestinationTextInput::~DestinationTextInput() = default;
std::unique_ptr<InterfaceElement> DestinationTextInput::clone() const {
    return std::make_unique<DestinationTextInput>(*this);
}
ListenerId DestinationTextInput::addAcceptListener(Listeners::Function listener) {
    return m_ownAcceptListeners.add(std::move(listener));
}
ListenerId DestinationTextInput::addKeyListener(Listeners::Function listener) {
    return m_ownKeyListeners.add(std::move(listener));
}
ListenerId DestinationTextInput::addAnyKeyListener(Listeners::Function listener) {
    return m_ownAnyKeyListeners.add(std::move(listener));
}
void DestinationTextInput::onAccepted() {}
void DestinationTextInput::onOtherKey() {}
void DestinationTextInput::onAnyKey() {}

}  // namespace UI
