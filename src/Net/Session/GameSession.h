#pragma once

#include <memory>

namespace Net {

class Session;

// The session of the next or the running game between machines. The staging area hands it over when the game
// starts; the game's settings hold it until the running game takes it, and give it back when that game ends. The
// settings read the local machine's id from it while either holds it.

void holdGameSession(std::unique_ptr<Session> session);
/// The running game takes it; null without one.
std::unique_ptr<Session> takeGameSession();
/// While a game runs on it, so that the settings still know the local machine.
void setRunningSession(Session* session);
/// The held or the running session; null without one.
Session* gameSession();

}  // namespace Net
