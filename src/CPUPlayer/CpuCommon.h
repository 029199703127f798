#pragma once

#include "CPUPlayer/CpuTuning.h"
#include "Debug/Debug.h"
#include "Orvask/LogFile.h"
#include "ScriptAPI/SimProxy.h"
#include "Scriptory/LuaLibrary.h"
#include "Scriptory/Scriptory.h"
#include "Sim/Save/Saveable.h"

#include <memory>

class AllianceAnalysis;
class CpuBuildManager;
class CpuClassifier;
class CpuFleetCommand;
class CpuPlayerQuery;
class CpuResearchManager;
class CpuResourceManager;
class Player;
class RandomStream;

/// The components of one computer player, and what they share. Each reaches the others through this.
class CpuCommon final : public Saveable {
public:
    /// Makes the components, and gives the script state their functions and constants. Nothing of the game is read
    /// until start(), so that the functions can be listed without one.
    explicit CpuCommon(Player& player);
    ~CpuCommon() override;

    /// Takes the level of difficulty from the game's settings, seeds the stream and looks for resources.
    void start();
    /// What the script state has been given by the components, and by this; the player's side gives it more.
    const LuaLibrary& functions() const { return m_functions; }

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }
    bool isDeterministic() const override { return false; }

    /// Call it when the script may have run.
    const CpuTuning& refreshTuning() {
        tuning.read(lua, m_tuningNames);
        return tuning;
    }

    int playerIndex() const;
    bool isAlly(int otherPlayer) const;
    /// Adds a line to the player's log, after the game's time.
    void log(const char* format, ...) VKR_PRINTF(2, 3);

    /// Simulated seconds since the game began.
    static float now();
    /// A stream of this machine alone.
    static RandomStream& random();

    Player& player;
    SimProxy simProxy;
    Scriptory lua{{}, Scriptory::kDataBudget};
    CpuTuning tuning;
    unsigned levelOfDifficulty = 0;

    std::unique_ptr<CpuClassifier> classifier;
    std::unique_ptr<CpuPlayerQuery> playerQuery;
    std::unique_ptr<CpuResourceManager> resourceManager;
    std::unique_ptr<CpuBuildManager> buildManager;
    std::unique_ptr<CpuResearchManager> researchManager;
    std::unique_ptr<CpuFleetCommand> fleetCommand;
    std::unique_ptr<AllianceAnalysis> allianceAnalysis;

private:
    void bindOwnFunctions();
    void saveComponents(SaveGameData& data) const;
    void loadComponents(SaveGameData& data);

    std::vector<Scriptory::KeptName> m_tuningNames = CpuTuning::keepNames(lua);
    LogFile m_log;
    LuaLibrary m_functions;
    LuaLibrary m_sideFunctions;  // of the simulation's proxy
};
