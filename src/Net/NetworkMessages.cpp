/*
 * Passes the network's messages and wait notices to handlers that the shell installs, and writes
 * their text to the log while none is set.
 */
#include "Net/NetworkMessages.h"

#include "Debug/Debug.h"
#include "Localizer/Localizer.h"

namespace Net {

namespace {

MessageHandler g_handler;
WaitHandler g_wait;

}  // namespace

void setMessageHandler(MessageHandler handler) {
    g_handler = std::move(handler);
}

void showMessage(const NetworkMessage& message) {
    if (g_handler)
        return g_handler(message);
    const std::string text =
        Localizer::LocString2String(Localizer::ConvertLocIDToLocalized(Localizer::LocID(message.textId)));
    dbWarningf("Network: %d %s", message.textId, text.c_str());
}

void setWaitHandler(WaitHandler handler) {
    g_wait = std::move(handler);
}

void showWait(int textId, std::function<void()> onCancel) {
    // Only a handler receives onCancel. On the way to the log it is discarded uncalled, so the
    // wait cannot be cancelled there.
    if (g_wait.show)
        return g_wait.show(textId, std::move(onCancel));
    const std::string text = Localizer::LocString2String(Localizer::ConvertLocIDToLocalized(Localizer::LocID(textId)));
    dbWarningf("WaitMessage screen does not exist in screen manager. Using dbWarning instead: %s", text.c_str());
}

void hideWait() {
    if (g_wait.hide)
        g_wait.hide();
}

}  // namespace Net
