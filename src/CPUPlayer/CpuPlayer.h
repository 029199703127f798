#pragma once

#include "Sim/Save/Saveable.h"

#include <memory>
#include <span>
#include <string_view>

class CpuTurn;
class SimProxy;

/// A computer opponent, as the running game sees it. It runs on one machine only and acts through orders alone.
class CpuPlayer {
public:
    /// Still to be given its player by init().
    static std::unique_ptr<CpuPlayer> create();

    virtual ~CpuPlayer() = default;

    /// An empty path stands for the default script.
    virtual bool init(int playerIndex, std::string_view scriptPath) = 0;
    virtual bool shutdown() = 0;
    virtual void setEnabled(bool enabled) = 0;
    virtual bool isEnabled() const = 0;
    /// Ticks each in their order, as one turn, in which what they read of the game is the same for all of them.
    static void tickAll(std::span<const std::unique_ptr<CpuPlayer>> players, float dt);
    virtual void tick(float dt, CpuTurn& turn) = 0;
    virtual int getPlayerIndex() const = 0;
    virtual SimProxy& getSimProxy() = 0;

    virtual bool save(SaveGameData& data, SaveMode mode) const = 0;
    virtual bool restore(SaveGameData& data) = 0;
};
