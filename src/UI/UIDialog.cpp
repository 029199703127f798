#include "UI/UIDialog.h"

namespace UI {

UIDialog::UIDialog(std::string_view name) : NewUIScreen(name) {}
UIDialog::~UIDialog() = default;

// PENDING(UI): reading the actions, accepting and cancelling
void UIDialog::afterLoad(Scriptory& state) {}
void UIDialog::accept() {}
void UIDialog::cancel() {}
void UIDialog::clearListeners() {
    m_acceptListeners.clear();
    m_cancelListeners.clear();
}
void UIDialog::setActions(std::string_view onAccept, std::string_view onCancel) {
    m_onAccept = onAccept;
    m_onCancel = onCancel;
}

}  // namespace UI
