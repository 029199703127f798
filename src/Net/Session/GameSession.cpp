/*
 * Keeps track of the one game session across its change of owner: the held pointer owns it, while
 * the running pointer only refers to it and takes precedence when both are set.
 */
#include "Net/Session/GameSession.h"

#include "Net/Session/Session.h"
#include "Sim/Setup/GameSettings.h"

namespace Net {

namespace {

std::unique_ptr<Session> g_held;
Session* g_running = nullptr;

int localMachineId() {
    const Session* session = gameSession();
    return session ? static_cast<int>(session->getLocalPlayerId()) : 0;
}

}  // namespace

void holdGameSession(std::unique_ptr<Session> session) {
    g_held = std::move(session);
    GameSettings::setLocalMachineSource(&localMachineId);
}

std::unique_ptr<Session> takeGameSession() {
    return std::move(g_held);
}

void setRunningSession(Session* session) {
    // Not owned, so pass null before the session is destroyed.
    g_running = session;
    GameSettings::setLocalMachineSource(&localMachineId);
}

Session* gameSession() {
    return g_running ? g_running : g_held.get();
}

}  // namespace Net
