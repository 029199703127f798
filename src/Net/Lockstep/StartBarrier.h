#pragma once

#include <chrono>
#include <cstdint>
#include <span>

namespace Net {

class Session;

/// What every machine sends once it has loaded the game and is ready to play its first frame.
inline constexpr std::uint8_t kStartMessage[] = {0x60, 0x00};

/// Waits until this machine holds every machine of the game's human slots in its session, or has seen it leave, or
/// the time is up. The host starts once it holds them all, when the last to join may not have reached the others
/// yet: what a machine sends to all before then never reaches that one. True when none is missing.
bool awaitEveryMachine(Session& session, std::chrono::milliseconds timeout);

/// Sends this machine's start message and waits until the machine of every other human slot has sent its own, or
/// has left the session, or the time is up (a machine that never starts lags from the first frame, and the host can
/// drop it). It first waits for every machine to be there (awaitEveryMachine). Only the start message of a machine that
/// is awaited counts; whatever else arrives meanwhile, frames of machines that started before this one among them,
/// stays queued in the session in its order, up to as many messages as the session holds (the comings and goings of
/// machines always stay).
void awaitGameStart(Session& session, std::chrono::milliseconds timeout);

}  // namespace Net
