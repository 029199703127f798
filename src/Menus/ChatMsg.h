#pragma once

#include "Net/Orders/ChatMessage.h"

#include <cstddef>
#include <deque>
#include <functional>

/// The history of chat messages of the running program: a ring of the last kCapacity lines, the oldest dropped first.
/// The chat screen shows it and hears of each new line.
class ChatMsg {
public:
    static ChatMsg& i();

    /// Appends a line; the oldest goes when the ring is full.
    static void add(const ChatMessage& message);
    /// Deletes the history.
    static bool shutdown();
    /// Forgets the lines, as a new game begins; the listener stays.
    void clear() { m_messages.clear(); }

    const std::deque<ChatMessage>& messages() const { return m_messages; }
    /// Called after each new line; one listener, the chat screen.
    void setListener(std::function<void()> listener) { m_listener = std::move(listener); }

    static constexpr std::size_t kCapacity = 100;
    /// Whether the line went to the sender's allies alone: as it arrives, or as its sender keeps it once delivered.
    static bool toAllies(const ChatMessage& message) {
        return message.mode == ChatMessage::Mode::Team ||
               (message.mode == ChatMessage::Mode::Delivered && message.target == kDeliveredToAllies);
    }
    static constexpr std::uint8_t kDeliveredToAllies = ChatMessage::kToAllies;

private:
    std::deque<ChatMessage> m_messages;
    std::function<void()> m_listener;
};
