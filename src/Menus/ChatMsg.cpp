#include "Menus/ChatMsg.h"

ChatMsg& ChatMsg::i() {
    static ChatMsg s_history;
    return s_history;
}

void ChatMsg::add(const ChatMessage& message) {
    ChatMsg& history = i();
    history.m_messages.push_back(message);
    while (history.m_messages.size() > kCapacity)
        history.m_messages.pop_front();
    if (history.m_listener)
        history.m_listener();
}

bool ChatMsg::shutdown() {
    i().m_messages.clear();
    i().m_listener = nullptr;
    return true;
}
