#pragma once

#include "Rules/GameStats.h"
#include "Sim/Save/Saveable.h"

#include <memory>

class StatLoggingInternal;

/// Every player's statistics of the game in progress, or of the last one. They are part of the simulation: bounties are
/// paid from here, and computer players go by the counts.
class StatLogging final : public Saveable {
public:
    static bool startup();
    static bool shutdown();
    /// Null while the application is not running.
    static StatLogging* i();

    // Hooks of the game's modules. A game that has been loaded goes on with its saved counts.
    static void startRecording();
    static void stopRecording();
    static bool saveModule(SaveGameData& data, SaveMode mode);
    static bool loadModule(SaveGameData& data);

    StatLogging();
    ~StatLogging() override;

    /// Once a step.
    void updateTime();
    GameStats& getStats() { return m_stats; }

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

private:
    GameStats m_stats;
    std::unique_ptr<StatLoggingInternal> m_internal;  // while a game is being recorded
};
