/*
 * Holds the start of a game until the other machines are there and have loaded it. Both waits poll
 * the session against a steady clock and tend the lobby client meanwhile. awaitGameStart first
 * uses awaitEveryMachine, then sends its own start message and ticks the others off a set, while
 * events that are not for it are kept aside and put back at the end for the next reader.
 */
#include "Net/Lockstep/StartBarrier.h"

#include "Net/LobbyClient.h"
#include "Net/Session/Session.h"
#include "Sim/Setup/GameSettings.h"

#include <algorithm>
#include <set>
#include <thread>

namespace Net {

namespace {

// A machine that is not in the session is left out, as no start message can come from it. The set
// holds a machine once even if it has several slots.
std::set<std::uint32_t> awaitedMachines(const Session& session) {
    std::vector<std::uint32_t> present;
    session.getPlayerIds(present);
    std::set<std::uint32_t> awaited;
    const GameSettings& settings = *GameSettings::i();
    for (int slot = 0; slot < settings.getPlayerCount(); ++slot) {
        const GamePlayerInfo& info = *settings.getPlayerInfo(slot);
        const auto machine = static_cast<std::uint32_t>(info.machineId);
        if (info.type == PlayerType::Human && info.machineId > 0 && machine != session.getLocalPlayerId() &&
            std::ranges::find(present, machine) != present.end())
            awaited.insert(machine);
    }
    return awaited;
}

bool anyMachineMissing(const Session& session) {
    std::vector<std::uint32_t> present;
    session.getPlayerIds(present);
    const GameSettings& settings = *GameSettings::i();
    for (int slot = 0; slot < settings.getPlayerCount(); ++slot) {
        const GamePlayerInfo& info = *settings.getPlayerInfo(slot);
        const auto machine = static_cast<std::uint32_t>(info.machineId);
        // A machine that was seen to leave does not count as missing, or the wait would run to its
        // end for nothing.
        if (info.type == PlayerType::Human && info.machineId > 0 &&
            std::ranges::find(present, machine) == present.end() && !session.hasLeft(machine))
            return true;
    }
    return false;
}

}  // namespace

bool awaitEveryMachine(Session& session, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        session.pump();  // what arrives stays queued for whoever reads the session next
        // Tested before the clock, so even a timeout of 0 gives one pump and one look, and can
        // still return true.
        if (!anyMachineMissing(session))
            return true;
        if (std::chrono::steady_clock::now() >= end)
            return false;
        if (LobbyClient* lobby = LobbyClient::current())
            lobby->think();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void awaitGameStart(Session& session, std::chrono::milliseconds timeout) {
    const auto started = std::chrono::steady_clock::now();
    awaitEveryMachine(session, timeout);
    // Both waits share one allowance: of 30000 ms with 12000 spent above, 18000 remain. If nothing
    // is left, the start message still goes out and the loop below does not run.
    timeout -= std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    session.sendToAll(kStartMessage, sizeof kStartMessage, 0, 1);
    std::set<std::uint32_t> awaited = awaitedMachines(session);
    std::vector<SessionEvent> keep;
    std::size_t keptBytes = 0;
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!awaited.empty() && std::chrono::steady_clock::now() < end) {
        SessionEvent event;
        if (!session.poll(event)) {
            if (LobbyClient* lobby = LobbyClient::current())
                lobby->think();  // its service keeps the connection only while it is tended
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        // The match must be exact, byte for byte. A second start message from the same machine is
        // no longer awaited and is treated like any other event.
        const bool isStart = event.kind == SessionEventKind::Received &&
                             std::ranges::equal(event.data, std::span(kStartMessage)) &&
                             awaited.count(event.playerId) != 0;
        if (isStart) {
            awaited.erase(event.playerId);
            continue;
        }
        // The departure ends the wait for that machine, but the event is still kept, because the
        // game's network has to hear of it too.
        if (event.kind == SessionEventKind::PlayerDestroyed)
            awaited.erase(event.playerId);
        // As many as the session itself holds, so that a machine that floods the wait cannot make it grow without end.
        if (mayQueue(keep.size(), keptBytes, event)) {
            // The size is read before the move, which may leave the event's data empty.
            keptBytes += event.data.size();
            keep.push_back(std::move(event));
        }
    }
    // Put back only after the loop; done earlier, the next poll could return the same events
    // again.
    session.putBack(std::move(keep));
}

}  // namespace Net
