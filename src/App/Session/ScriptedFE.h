#pragma once

#include "App/Session/FrontEndFlow.h"
#include "Scriptory/Scriptory.h"

#include <string>
#include <string_view>
#include <vector>

/// A front end that is a script (the option "Init"), for games that start without a player. It sets one game up after
/// another, and the program ends as soon as the script says so (exit code 0) or fails (exit code 1, the reason on the
/// log):
///
///     SCRIPT_Before() -> SCRIPT_Connect() -> SCRIPT_GameStart() -> the game -> SCRIPT_After() -> SCRIPT_Before() ...
class ScriptedFE {
public:
    /// The script is looked for beside the working folder.
    static void create(std::string_view script);
    static void destroy();
    static ScriptedFE* get();
    static bool exists() { return get() != nullptr; }

    explicit ScriptedFE(std::string_view script);

    void run(FrontEndEntry entry);
    void end();

private:
    bool initialise();
    void bindGameFunctions();
    void bindPlayerFunctions();

    /// Each returns whether a game follows.
    bool beforeGame();
    bool afterGame();
    /// A function that is missing, fails or does not answer with a number is reported, and counts as a no.
    bool ask(const char* function);
    /// Traces the failure; the program that it ends then exits with a failure's code.
    bool reportFailure(const char* function);

    void setGameType(const std::string& rulesName);
    void requestLoad(const std::string& saveFile);

    std::string m_scriptPath;
    bool m_initialised = false;
    bool m_loadRequested = false;
    bool m_failed = false;
    Scriptory m_lua{"ScriptedFE", Scriptory::kDataBudget};
    std::vector<std::string> m_scenarios;
};
