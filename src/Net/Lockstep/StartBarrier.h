#pragma once

#include <chrono>
#include <cstdint>
#include <span>

namespace Net {

class Session;

/// What every machine sends once it has loaded the game and is ready to play its first frame.
inline constexpr std::uint8_t kStartMessage[] = {0x60, 0x00};

/// Sends this machine's start message and waits until the machine of every other human slot has sent its own, or
/// has left the session, or the time is up (a machine that never starts lags from the first frame, and the host can
/// drop it). Only the start message of a machine that is awaited counts; whatever else arrives meanwhile, frames of
/// machines that started before this one among them, stays queued in the session in its order.
void awaitGameStart(Session& session, std::chrono::milliseconds timeout);

}  // namespace Net
