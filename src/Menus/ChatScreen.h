#pragma once

#include "UI/NewUIScreen.h"

#include <cstdint>

namespace UI {

/// The chat line of a multiplayer game: the last lines of the history above a field in which the player writes. Enter
/// sends the line to everyone, or to the players of the sender's team (as the game's set-up made the teams) while the
/// team button is down, as a chat order; Escape closes it unsent. A line too long for the window takes as many rows as
/// it needs.
class ChatScreenView : public NewUIScreen {
public:
    explicit ChatScreenView(std::string_view name);
    ~ChatScreenView() override;

    static ChatScreenView* instance();

    void bindElements() override;
    void onShown(bool shown) override;
    void draw() override;

    /// What the chat key does while the screen is shown: send what is written, or close an empty line.
    void keyAction();
    /// Sends the written line; false when it is empty.
    bool send();
    void refreshHistory();

private:
    bool m_toTeam = false;
    std::uint32_t m_laidOutFor = 0;  // the display whose fonts measured the rows of the wrapped lines
};

namespace ChatScreen {
/// What the chat key does while the screen is shown.
void keyAction();
}  // namespace ChatScreen

}  // namespace UI
