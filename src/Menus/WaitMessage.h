#pragma once

#include "UI/UIDialog.h"

#include <functional>
#include <string>
#include <vector>

namespace UI {

/// "WaitMessage": tells the player what the program waits for, and offers to stop waiting. Cancelling runs every
/// cancel action, once, in the order they were added.
class WaitMessage final : public UIDialog {
public:
    using UIDialog::UIDialog;

    void bindElements() override;
    void onCancel() override;

    const std::u16string& text() const { return m_text; }
    void setText(std::u16string_view text);
    void addCancelAction(std::function<void()> action) { m_cancelActions.push_back(std::move(action)); }
    void clearCancelActions() { m_cancelActions.clear(); }

private:
    std::u16string m_text;
    std::vector<std::function<void()>> m_cancelActions;
};

/// The flag is kept for callers that pass it; the screen shows the same either way.
void showWaitMessage(std::u16string_view text, bool flag);
void addWaitCancelAction(std::function<void()> action);
void clearWaitCancelActions();
void hideWaitMessage();

}  // namespace UI
