#pragma once

#include "Net/Orders/ChatMessage.h"

/// The history of chat messages.
class ChatMsg {
public:
    // PENDING(Menus): all but these entry points
    static void add(const ChatMessage& message) {}
    static bool shutdown() { return true; }
};
