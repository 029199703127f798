#pragma once

#include "UI/ListenerList.h"
#include "UI/NewUIScreen.h"

namespace UI {

class InterfaceElement;

/// A screen with accept and cancel actions. Accepting calls the accept listeners with the root element, runs the
/// "onAccept" string, calls onAccept, and only then asks the screen manager to hide the dialog; cancelling likewise.
/// Listeners stay registered until clearListeners.
class UIDialog : public NewUIScreen {
public:
    using Listeners = ListenerList<InterfaceElement*>;

    explicit UIDialog(std::string_view name);
    ~UIDialog() override;

    void onShown(bool shown) override {}
    /// One that takes the pointer waits for its answer.
    bool holdsScreensBelow() const override { return !isClickThrough(); }
    void bindElements() override {}
    /// Reads "onAccept" and "onCancel" from the section.
    void afterLoad(Scriptory& state) override;
    virtual void onAccept() {}
    virtual void onCancel() {}

    void accept();
    void cancel();
    void clearListeners();
    Listeners& acceptListeners() { return m_acceptListeners; }
    Listeners& cancelListeners() { return m_cancelListeners; }
    /// "UI_ShowDialog" replaces both strings before showing the dialog.
    void setActions(std::string_view onAccept, std::string_view onCancel);

private:
    /// Listeners, the action string, the operation, then the hide request; the dialog outlives them all.
    void finish(Listeners& listeners, const std::string& action, void (UIDialog::*operation)());

    Listeners m_acceptListeners;
    Listeners m_cancelListeners;
    std::string m_onAccept;
    std::string m_onCancel;
};

}  // namespace UI
