/*
 * Keeps the chat history in one object made on first use, logging each line before storing it and
 * then telling the listener.
 */
#include "Menus/ChatMsg.h"

#include "Debug/Debug.h"
#include "Util/WideText.h"

ChatMsg& ChatMsg::i() {
    static ChatMsg s_history;
    return s_history;
}

void ChatMsg::add(const ChatMessage& message) {
    ChatMsg& history = i();
    // The log keeps what was said, as the set-up's chat does.
    dbTracef("Chat in the game: player %d%s: %s", int(message.sender), toAllies(message) ? " to the team" : "",
             wideToMultibyte(message.text).c_str());
    history.m_messages.push_back(message);
    while (history.m_messages.size() > kCapacity)
        history.m_messages.pop_front();
    // Told last, so the listener reads a history already cut to kCapacity.
    if (history.m_listener)
        history.m_listener();
}

bool ChatMsg::shutdown() {
    i().m_messages.clear();
    i().m_listener = nullptr;
    return true;
}
