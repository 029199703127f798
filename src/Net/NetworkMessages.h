#pragma once

#include <functional>
#include <string>
#include <vector>

// What the network tells the player: a localised message on the error-message screen, or the table of content that
// differs from the host's. The network cannot reach the screens; the shell gives it a handler. Without one, a message
// becomes a warning in the log.
namespace Net {

struct NetworkMessage {
    int textId = 0;
    /// For the table of content: this machine's names and the host's; empty otherwise.
    std::vector<std::u16string> localNames;
    std::vector<std::u16string> hostNames;
};

using MessageHandler = std::function<void(const NetworkMessage&)>;
/// Null goes back to the log.
void setMessageHandler(MessageHandler handler);
void showMessage(const NetworkMessage& message);
inline void showMessage(int textId) {
    showMessage(NetworkMessage{textId, {}, {}});
}

/// The wait message, which the shell's screens show while the network works: a localised text and what the player's
/// cancel does. Without a handler the text goes to the log.
struct WaitHandler {
    std::function<void(int textId, std::function<void()> onCancel)> show;
    std::function<void()> hide;
};
void setWaitHandler(WaitHandler handler);
void showWait(int textId, std::function<void()> onCancel);
void hideWait();

}  // namespace Net
