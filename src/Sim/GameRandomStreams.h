#pragma once

#include "Sim/RandomStream.h"
#include "Sim/Save/Saveable.h"

#include <array>
#include <optional>

/// Every random number of the game comes from one of these. They are kept apart so that a draw for a spark or a sound
/// can never shift the simulation's sequence.
class GameRandomStreams final : public Saveable {
public:
    /// Null while the application is not running.
    static GameRandomStreams* instance();

    // The application's module.
    static bool startup();
    static bool shutdown();

    // The game's module; resetForGame() is both its start and its stop.
    static bool resetForGame();
    static bool saveModule(SaveGameData& data, SaveMode mode);
    static bool loadModule(SaveGameData& data);

    /// Puts this value in the place of the clock, for matches that must be repeatable. Lasts until shutdown().
    void setFixedSeed(std::optional<int> seed) { m_fixedSeed = seed; }
    /// For whatever is seeded from the clock: the fixed seed; else, while the clock is driven by hand, the milliseconds
    /// it has been driven (so a played file seeds alike on every run); else the time.
    int getClockSeed() const;

    void resetAll();
    void seedAll(int seed);

    /// Draws from each of the simulation's streams, so every machine must call it at the same moments.
    std::uint32_t computeChecksum();

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

    // For the simulation, and nothing else.
    RandomStream m_randyDamage;
    RandomStream m_randyBattle;
    RandomStream m_randyStatic;
    RandomStream m_randyGame;
    RandomStream m_randyCommands;
    RandomStream m_randyWeapon;
    RandomStream m_randyMissile;
    RandomStream m_randySob;
    RandomStream m_randyAttackStyle;
    RandomStream m_randyPath;
    RandomStream m_randyLua;
    RandomStream m_syncRandom;

    // For what happens on this machine only.
    RandomStream m_randyAIPlayer;
    RandomStream m_randyParticleStream;
    RandomStream m_randyETG;
    RandomStream m_randySound;
    RandomStream m_randyTrails;
    RandomStream m_randyRender;

private:
    std::array<RandomStream*, 12> deterministicStreams();
    std::array<RandomStream*, 6> localStreams();
    void setAll(const RandomStream& stream);

    std::uint32_t m_lastChecksum = 0;
    std::optional<int> m_fixedSeed;
};

/// Short for *GameRandomStreams::instance(): `gameRandom().m_randyWeapon.randFloat()`.
inline GameRandomStreams& gameRandom() {
    return *GameRandomStreams::instance();
}
