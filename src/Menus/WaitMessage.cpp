/*
 * Shows a message while the program waits, and runs the registered actions when the player
 * cancels. The free functions look the screen up by name on every call; without it they log a
 * warning and do nothing else.
 */
#include "Menus/WaitMessage.h"

#include "Debug/Debug.h"
#include "Menus/NetworkScreenParts.h"
#include "UI/UIScreenManager.h"
#include "Util/WideText.h"

namespace UI {

namespace {

constexpr const char* kMissing = "WaitMessage screen does not exist in screen manager. Using dbWarning instead";

WaitMessage* screen() {
    UIScreenManager* screens = UIScreenManager::instance();
    return screens ? dynamic_cast<WaitMessage*>(screens->findScreen("WaitMessage", false)) : nullptr;
}

}  // namespace

void WaitMessage::bindElements() {
    onClick(*this, "btnCancel", [this] { cancel(); });
}

void WaitMessage::setText(std::u16string_view text) {
    m_text = text;
    setElementText(*this, "lblMessage", text);
}

void WaitMessage::onCancel() {
    // The list is moved out before it is walked, so an action may add or clear cancel actions
    // without disturbing the loop. One added meanwhile waits for the next cancel.
    std::vector<std::function<void()>> actions = std::move(m_cancelActions);
    m_cancelActions.clear();
    for (const auto& action : actions)
        action();
}

// Only the text is replaced here: cancel actions added earlier stay until they are cleared or run.
void showWaitMessage(std::u16string_view text, bool) {
    WaitMessage* wait = screen();
    if (!wait) {
        dbWarningf("%s: %s", kMissing, wideToMultibyte(text).c_str());
        return;
    }
    wait->setText(text);
    UIScreenManager::instance()->showScreen(wait, ScreenTransition::Popup);
}

void addWaitCancelAction(std::function<void()> action) {
    if (WaitMessage* wait = screen())
        wait->addCancelAction(std::move(action));
    else
        dbWarningf("%s", kMissing);
}

void clearWaitCancelActions() {
    if (WaitMessage* wait = screen())
        wait->clearCancelActions();
    else
        dbWarningf("%s", kMissing);
}

void hideWaitMessage() {
    if (WaitMessage* wait = screen())
        UIScreenManager::instance()->hideScreen(wait);
    else
        dbWarningf("%s", kMissing);
}

}  // namespace UI
