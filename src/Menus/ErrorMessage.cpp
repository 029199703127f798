/*
 * Shows messages one at a time from m_queue, whose front is the message on the screen. showMessage
 * appends and presents at once only if nothing was waiting; onAccept and onCancel lead to answer,
 * which pops the front and runs its callbacks; the hide that follows reaches onShown, which
 * presents the next. The static functions find the dialog through the screen manager on each call
 * and do nothing to the queue when it isn't there.
 */
#include "Menus/ErrorMessage.h"

#include "Debug/Debug.h"
#include "Menus/FrontEndServices.h"
#include "Menus/ScreenElements.h"
#include "UI/UIScreenManager.h"
#include "UI/Widgets/NewButton.h"
#include "Util/WideText.h"

#include <utility>

namespace UI {

namespace {

constexpr std::string_view kScreenName = "ErrorMessage";

}  // namespace

ErrorMessage::~ErrorMessage() = default;

ErrorMessage* ErrorMessage::instance() {
    UIScreenManager* manager = UIScreenManager::instance();
    return manager ? dynamic_cast<ErrorMessage*>(manager->findScreen(kScreenName, false)) : nullptr;
}

void ErrorMessage::showMessage(std::u16string_view text, int buttons, std::optional<std::string> key) {
    const FrontEndServices& services = frontEndServices();
    if (key && services.shouldShowWarning && !services.shouldShowWarning(*key))
        return;
    ErrorMessage* dialog = instance();
    if (!dialog) {
        // The text is data: an argument, never the format.
        dbWarningf("ErrorMessage screen does not exist in screen manager. Using dbWarning instead. Error:%s",
                   wideToMultibyte(text).c_str());
        return;
    }
    // A message with neither known bit set would offer no way to answer it, so 0 becomes
    // kOkButton.
    if ((buttons & (kOkButton | kCancelButton)) == 0)
        buttons = kOkButton;
    dialog->m_queue.push_back({std::u16string(text), buttons, std::move(key), {}});
    // A size of 1 means that the queue was empty before. At 2 or more another message is on the
    // screen, and this one waits for onShown.
    if (dialog->m_queue.size() == 1)
        dialog->present(dialog->m_queue.front());
}

void ErrorMessage::showMessage(std::string_view text, int buttons, std::optional<std::string> key) {
    showMessage(toWide(text), buttons, std::move(key));
}

void ErrorMessage::addCallback(Callback callback) {
    ErrorMessage* dialog = instance();
    if (dialog && !dialog->m_queue.empty())
        dialog->m_queue.back().callbacks.push_back(std::move(callback));
}

void ErrorMessage::clearCallbacks() {
    if (ErrorMessage* dialog = instance())
        for (Message& message : dialog->m_queue)
            message.callbacks.clear();
}

void ErrorMessage::bindElements() {
    Menus::onClick(*this, "btnOk", [this] { accept(); });
    Menus::onClick(*this, "btnCancel", [this] { cancel(); });
    // The check box is optional in the layout. Its state is copied to m_dontShowAgain at each
    // click, so that answer needn't look for the element.
    if (auto* check = getElement("btnDontShow"))
        if (auto* button = dynamic_cast<NewButton*>(check))
            button->clickListeners().add([this](NewButton* pressed) { m_dontShowAgain = pressed->isPressed(); });
}

/// The dialog hides once it is answered; the next message waits for that, or the hide would take it away again.
void ErrorMessage::onShown(bool shown) {
    if (shown && m_queue.empty())
        Menus::setWrappedText(*this, "lblMessageLine", u"");
    if (!shown && !m_queue.empty())
        present(m_queue.front());
}

void ErrorMessage::present(const Message& message) {
    // Cleared for each message, or a tick meant for the last one would silence this one too.
    m_dontShowAgain = false;
    Menus::setWrappedText(*this, "lblMessageLine", message.text);
    Menus::setVisible(*this, "btnOk", (message.buttons & kOkButton) != 0);
    Menus::setVisible(*this, "btnCancel", (message.buttons & kCancelButton) != 0);
    if (getElement("btnDontShow")) {
        Menus::setVisible(*this, "btnDontShow", message.key.has_value());
        Menus::setPressed(*this, "btnDontShow", false);
    }
    UIScreenManager::instance()->showScreen(this, ScreenTransition::Popup);
}

void ErrorMessage::answer(bool accepted) {
    if (m_queue.empty())
        return;
    Message message = std::move(m_queue.front());
    // The message leaves the queue before its callbacks run, so a callback may call showMessage,
    // addCallback or clearCallbacks without changing the list that is being walked.
    m_queue.pop_front();
    // The tick counts whichever button answered the message, but only for a message with a key.
    if (m_dontShowAgain && message.key && frontEndServices().dontShowWarningAgain)
        frontEndServices().dontShowWarningAgain(*message.key);
    for (const Callback& callback : message.callbacks)
        callback(accepted);
}

}  // namespace UI
