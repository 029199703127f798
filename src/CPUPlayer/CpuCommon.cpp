/*
 * Ties together the parts of one computer player: its script state, its log, and the components
 * that classify types, question the game, run the economy and lead the fleet. The constructor lets
 * the components add their script functions to one shared library, then registers that library and
 * the tuning globals in the Lua state. start() comes later, since it reads the game's settings.
 * The components reach one another, the log, the clock and the random stream through this object.
 */
#include "CPUPlayer/CpuCommon.h"

#include "CPUPlayer/AllianceAnalysis.h"
#include "CPUPlayer/CpuClassifier.h"
#include "CPUPlayer/CpuPlayerQuery.h"
#include "CPUPlayer/Economy/CpuBuildManager.h"
#include "CPUPlayer/Economy/CpuResearchManager.h"
#include "CPUPlayer/Economy/CpuResourceManager.h"
#include "CPUPlayer/Fleet/CpuFleetCommand.h"
#include "Rules/Players/AllianceManager.h"
#include "Rules/Players/Player.h"
#include "Rules/Players/Race.h"
#include "Sim/GameRandomStreams.h"
#include "Sim/Save/SaveTable.h"
#include "Sim/Setup/GameSettings.h"
#include "Sim/Universe.h"

#include <cstdarg>

namespace {

constexpr unsigned kHighestSettableDifficulty = 2;

}  // namespace

const SaveTable CpuCommon::s_fields{
    "CpuCommon",
    {saveField<&CpuCommon::levelOfDifficulty>("levelOfDifficulty"),
     saveCustom<&CpuCommon::saveComponents, &CpuCommon::loadComponents>("cpuComponents")}};

CpuCommon::CpuCommon(Player& player) : player(player), simProxy(player) {
    // The log is opened before the components are made, because a constructor may already write to
    // it: the build manager's logs each constant that it binds.
    m_log.Create(strFormat("AILog%d", playerIndex()), ".txt");
    bindOwnFunctions();
    classifier = std::make_unique<CpuClassifier>(*this, m_functions);
    playerQuery = std::make_unique<CpuPlayerQuery>(*this, m_functions);
    resourceManager = std::make_unique<CpuResourceManager>(*this, m_functions);
    buildManager = std::make_unique<CpuBuildManager>(*this, m_functions);
    researchManager = std::make_unique<CpuResearchManager>(*this, m_functions);
    fleetCommand = std::make_unique<CpuFleetCommand>(*this, m_functions);
    allianceAnalysis = std::make_unique<AllianceAnalysis>(*this);

    // Registration waits until the constructors above have bound their functions into the library.
    // Publishing the tuning gives the script's globals their defaults, which the script may then
    // overwrite.
    simProxy.registerLuaFunctions(m_sideFunctions);
    m_sideFunctions.Register(lua);
    m_functions.Register(lua);
    tuning.publish(lua);
}

// Defaulted here, where the component types are complete: the header only declares them, and
// unique_ptr needs the full type to delete one.
CpuCommon::~CpuCommon() = default;

void CpuCommon::start() {
    levelOfDifficulty = static_cast<unsigned>(GameSettings::i()->getPlayerInfo(playerIndex())->cpuLevel);
    const int seed = gameRandom().getClockSeed();
    random().seed(seed);
    log("RandSeed: %d", seed);
    resourceManager->findBlobs();
}

void CpuCommon::bindOwnFunctions() {
    m_functions
        .bind(
            "aitrace", [this](const char* text) { log("%s", text); }, "aitrace(text)")
        .does("Writes the text to the computer player's log.");
    m_functions.bind("getRace", &player, &Player::getRaceID)
        .does("The computer player's race: one of the race constants.");
    m_functions.bind("getLevelOfDifficulty", [this] { return levelOfDifficulty; })
        .does("The computer player's level of difficulty.");
    m_functions
        .bind(
            "setLevelOfDifficulty",
            [this](unsigned level) {
                // Levels 0, 1 and 2 pass; 3 changes neither the member nor the script's global.
                // Both are written together so that g_LOD and getLevelOfDifficulty() agree.
                if (level <= kHighestSettableDifficulty) {
                    levelOfDifficulty = level;
                    lua.SetNumber("g_LOD", level);
                }
            },
            "setLevelOfDifficulty(level)")
        .does(
            "Sets the computer player's level of difficulty, and g_LOD with it; a level above the highest is ignored.");
    m_functions.bind("gameTime", now).does("The seconds of game time since the game began.");
    m_functions
        .bind(
            "RandomRange", [](float min, float max) { return random().getFloat(min, max); }, "RandomRange(min, max)")
        .does("A random number from min to max, the same on every machine of a game.");
    m_functions
        .bind(
            "Rand", [](std::uint32_t limit) { return limit > 0 ? random().next() % limit : 0; }, "Rand(limit)")
        .does("A random whole number from 0 to below the limit, the same on every machine of a game; 0 for a limit of "
              "0.");
    m_functions
        .bind("RemoveLeastNeededItem",
              [this] {
                  // Each step runs only if the one before it reports that it did nothing, so a
                  // call goes no further than the first that succeeds.
                  if (!researchManager->cancelLeastNeeded() && !buildManager->retireNonCriticalSubSystem())
                      buildManager->cancelLeastNeededJob();
              })
        .does("Frees resources: cancels the least needed research, or else retires a module that is not needed, or "
              "else cancels the least needed build.");

    m_functions.constant("LT_TABLE", LuaType::Table);
    m_functions.constant("LT_NUMBER", LuaType::Number);
    m_functions.constant("LT_STRING", LuaType::String);
    m_functions.constant("Race_Korvessan", Race::kKorvessan);
    m_functions.constant("Race_Drakth", Race::kDrakth);
}

int CpuCommon::playerIndex() const {
    return player.getIndex();
}

bool CpuCommon::isAlly(int otherPlayer) const {
    return AllianceManager::areAllied(playerIndex(), otherPlayer);
}

void CpuCommon::log(const char* format, ...) {
    if (!m_log.IsOpen())
        return;
    va_list arguments;
    va_start(arguments, format);
    const std::string message = strFormatV(format, arguments);
    va_end(arguments);

    // Splits whole seconds into hours, minutes and seconds: 3725 gives 1, 62 % 60 = 2 and 3725 %
    // 60 = 5. The finished message goes through %s, so a percent sign in it is not read as a
    // format.
    const int seconds = toInt(now());
    m_log.printf("%2d:%2d:%2d(%d): %s\n", seconds / 3600, seconds / 60 % 60, seconds % 60, playerIndex(),
                 message.c_str());
}

float CpuCommon::now() {
    return Universe::instance().getTotalTime();
}

RandomStream& CpuCommon::random() {
    return gameRandom().m_randyAIPlayer;
}

// The other components are rebuilt from the game and by the script.
void CpuCommon::saveComponents(SaveGameData& data) const {
    // loadComponents() restores the same two objects in the same order; keep both lists in step.
    data.saveObject(*fleetCommand);
    data.saveObject(*resourceManager);
}

void CpuCommon::loadComponents(SaveGameData& data) {
    data.restoreObject(*fleetCommand);
    data.restoreObject(*resourceManager);
}
