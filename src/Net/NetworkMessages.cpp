#include "Net/NetworkMessages.h"

#include "Debug/Debug.h"
#include "Localizer/Localizer.h"

namespace Net {

namespace {

MessageHandler g_handler;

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

}  // namespace Net
