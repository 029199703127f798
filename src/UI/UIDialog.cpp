/*
 * Ends a dialog: accept and cancel share one sequence, finish, and differ only in the listeners,
 * script string and virtual they hand to it.
 */
#include "UI/UIDialog.h"

#include "Scriptory/Scriptory.h"
#include "UI/UIScreenManager.h"
#include "UI/UIScript.h"

namespace UI {

UIDialog::UIDialog(std::string_view name) : NewUIScreen(name) {}
UIDialog::~UIDialog() = default;

void UIDialog::afterLoad(Scriptory& state) {
    state.GetString("onAccept", m_onAccept);
    state.GetString("onCancel", m_onCancel);
}

void UIDialog::finish(Listeners& listeners, const std::string& action, void (UIDialog::*operation)()) {
    // With no manager the listeners, script and operation still run; only the hold and the hide
    // are skipped.
    UIScreenManager* manager = UIScreenManager::instance();
    if (manager)
        manager->beginUse(this);
    listeners(rootElement());
    // The copy keeps the running string whole if the script calls setActions on this dialog.
    runUIScript(std::string(action));
    (this->*operation)();
    if (manager) {
        manager->hideScreen(this);
        manager->endUse(this);
    }
}

void UIDialog::accept() {
    finish(m_acceptListeners, m_onAccept, &UIDialog::onAccept);
}

void UIDialog::cancel() {
    finish(m_cancelListeners, m_onCancel, &UIDialog::onCancel);
}

void UIDialog::clearListeners() {
    m_acceptListeners.clear();
    m_cancelListeners.clear();
}

void UIDialog::setActions(std::string_view onAccept, std::string_view onCancel) {
    m_onAccept = onAccept;
    m_onCancel = onCancel;
}

}  // namespace UI
