#pragma once

#include "UI/UIDialog.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace UI {

/// "ErrorMessage": tells the player something and waits for the answer. Messages that arrive while one shows wait
/// their turn. A message given with a key is skipped when the profile asked not to see it again, and then offers
/// "Do not show this again".
class ErrorMessage : public UIDialog {
public:
    /// The buttons that a message offers; without any it gets the first.
    static constexpr int kOkButton = 1;
    static constexpr int kCancelButton = 2;

    using Callback = std::function<void(bool accepted)>;
    using UIDialog::UIDialog;
    ~ErrorMessage() override;

    /// Without the screen, the warning "ErrorMessage screen does not exist in screen manager. Using dbWarning
    /// instead. Error:" and the text.
    static void showMessage(std::u16string_view text, int buttons, std::optional<std::string> key = std::nullopt);
    static void showMessage(std::string_view text, int buttons, std::optional<std::string> key = std::nullopt);
    /// Runs when the message shown now, or the last one queued, is answered.
    static void addCallback(Callback callback);
    /// Forgets every callback not yet called.
    static void clearCallbacks();

    void bindElements() override;
    void onShown(bool shown) override;
    void onAccept() override { answer(true); }
    void onCancel() override { answer(false); }

private:
    struct Message {
        std::u16string text;
        int buttons = kOkButton;
        std::optional<std::string> key;
        std::vector<Callback> callbacks;
    };
    static ErrorMessage* instance();
    void present(const Message& message);
    void answer(bool accepted);

    std::deque<Message> m_queue;  ///< the first is shown
    bool m_dontShowAgain = false;
};

}  // namespace UI
