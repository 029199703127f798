// Every native function that a script can reach is called with arguments that name nothing, players that do not exist
// and values of the wrong types. None may bring the game down: each traces, answers neutrally or raises a script error.
#include "App/AppObj.h"
#include "App/Session/GameObj.h"
#include "CPUPlayer/VKRCpuPlayer.h"
#include "Debug/Debug.h"
#include "ScriptAPI/Vorn.h"
#include "Scriptory/LuaLibrary.h"
#include "Scriptory/Scriptory.h"
#include "Support/Game/TestGame.h"
#include "Util/NameLists.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <algorithm>
#include <map>
#include <memory>
#include <set>

namespace {

using Function = LuaBinding::Function;
using Kind = LuaBinding::Kind;

/// A function, the state in which scripts call it, and what its binding table says of it (null if nothing).
struct Reachable {
    Scriptory* state = nullptr;
    std::string name;
    const Function* binding = nullptr;
};

bool isNativeFunction(Scriptory& state, const std::string& name) {
    lua_State* lua = state.GetState();
    lua_getglobal(lua, name.c_str());
    const bool native = lua_iscfunction(lua, -1) != 0;
    lua_pop(lua, 1);
    return native;
}

std::vector<std::string> nativeGlobals(Scriptory& state) {
    std::vector<std::string> names;
    state.PushGlobalTable();
    for (const Scriptory::Entry& entry : state.Entries())
        if (entry.type == LuaType::Function)
            names.push_back(entry.key);
    state.PopTable();
    std::erase_if(names, [&](const std::string& name) { return !isNativeFunction(state, name); });
    return names;
}

std::vector<std::string> parameterNames(const Function& function) {
    std::vector<std::string> names;
    const std::size_t open = function.usage.find('(');
    if (function.usage.starts_with(function.name + '(') && open != std::string::npos)
        names = splitNameList(function.usage.substr(open + 1, function.usage.rfind(')') - open - 1));
    names.resize(function.parameters.size());
    return names;
}

bool isGroup(const std::string& parameter) {
    return parameter == "group" || parameter.ends_with("Group");
}

/// The arguments of one call, as script text.
using Arguments = std::vector<std::string>;

std::string callOf(const std::string& name, const Arguments& arguments) {
    std::string text = name + '(';
    for (std::size_t i = 0; i < arguments.size(); ++i)
        text += (i > 0 ? ", " : "") + arguments[i];
    return text + ')';
}

std::string quoted(const std::string& text) {
    return '"' + text + '"';
}

/// A call that is sound but for its group and its numbers. Texts that a parameter's name does not explain name the
/// group, so that functions whose parameters have no names also meet it.
Arguments soundCall(const Function& function, const std::string& group, const std::string& number,
                    const std::string& volume = "goal") {
    const std::map<std::string, std::string> texts{
        {"shipType", "Kor_Scout"}, {"volume", volume}, {"point", "home"}, {"formation", "Screen"}};
    const std::vector<std::string> names = parameterNames(function);
    Arguments arguments;
    for (std::size_t i = 0; i < names.size(); ++i) {
        switch (function.parameters[i].kind) {
        case Kind::Text:
        case Kind::WideText:
            arguments.push_back(quoted(names[i].empty() || isGroup(names[i]) ? group
                                       : texts.contains(names[i])            ? texts.at(names[i])
                                                                             : "nothing"));
            break;
        case Kind::Vector3: arguments.push_back("{1, 1, 1}"); break;
        case Kind::Vector4: arguments.push_back("{1, 1, 1, 1}"); break;
        default: arguments.push_back(number); break;
        }
    }
    return arguments;
}

/// For functions that read the stack themselves, or that no table describes.
std::vector<Arguments> guessedCalls(const std::string& group, const std::string& number) {
    const std::string name = quoted(group);
    return {{name}, {number}, {name, number}, {number, name}, {name, name, number}, {number, name, name, number}};
}

const char* const kBadNumbers[] = {"-1", "99"};
const char* const kWrongValues[] = {"{}", "\"x\"", "nil"};

/// Whether the function must refuse this value in that place: texts take numbers, and a last parameter may be
/// optional.
bool mustRefuse(const LuaBinding::Parameter& parameter, const std::string& value) {
    if (value == "nil")
        return !parameter.optional;
    if (value == "\"x\"")
        return parameter.kind != Kind::Text && parameter.kind != Kind::WideText;
    return true;
}

/// Player 1 is a computer. Player 0 has the group "fleet" of a ship of every kind of work; "out" is empty.
class ScriptFunctionSweep : public testing::Test {
protected:
    void SetUp() override {
        game.setup.humans = 1;
        game.start(R"lua(
            addPoint("home", {0, 0, 0}, {0, 0, 0})
            addPoint("far", {0, 0, 15000}, {0, 0, 0})
            addSphere("goal", {2000, 0, 3000}, 600))lua");
        mission().RunString(R"lua(
            SobGroup_Create("fleet")
            SobGroup_SpawnNewShipInSobGroup(0, "Kor_Carrier", "carrier", "fleet", "home")
            SobGroup_SpawnNewShipInSobGroup(0, "Kor_Scout", "scouts", "fleet", "home")
            SobGroup_SpawnNewShipInSobGroup(0, "Kor_Fighter", "fighters", "fleet", "home")
            SobGroup_SpawnNewShipInSobGroup(0, "Kor_Mothership", "mothership", "fleet", "home")
            SobGroup_SpawnNewShipInSobGroup(0, "Kor_MineLayer", "minelayer", "fleet", "home")
            SobGroup_SpawnNewShipInSobGroup(0, "Kor_GateShip", "gateship", "fleet", "home")
            SobGroup_SpawnNewShipInSobGroup(0, "Kor_BoardingFrigate", "boarders", "fleet", "home")
            SobGroup_SpawnNewShipInSobGroup(0, "Kor_Collector", "collector", "fleet", "home")
            SobGroup_Create("enemy")
            SobGroup_SpawnNewShipInSobGroup(1, "Drk_Collector", "enemy", "enemy", "far")
            SobGroup_Create("out"))lua");
        game.step();
    }

    static Scriptory& mission() { return Vorn::i()->getState(); }
    static Scriptory& console() { return AppObj::i()->getScriptory(); }
    static Scriptory& computer() { return static_cast<VKRCpuPlayer*>(GameObj::i()->findCpuPlayer(1))->common().lua; }

    /// Each in a state that has it: a library that no running state has is given a state of its own.
    std::vector<Reachable> everyFunction() {
        std::vector<Reachable> functions;
        for (const LuaLibrary* library : LuaLibMan::Libraries()) {
            Scriptory* state = nullptr;
            for (Scriptory* host : {&mission(), &console()})
                if (!library->functions().empty() && !state &&
                    isNativeFunction(*host, library->functions().front()->name))
                    state = host;
            if (!state) {
                state = m_ownStates.emplace_back(std::make_unique<Scriptory>(library->name())).get();
                state->RegisterLibrary(library->name());
            }
            for (const auto& function : library->functions())
                functions.push_back({state, function->name, function.get()});
        }
        for (const LuaLibrary* host :
             {&Vorn::i()->getRules().functions(), &Vorn::i()->getEvents().functions(), &Vorn::i()->functions()})
            for (const auto& function : host->functions())
                functions.push_back({&mission(), function->name, function.get()});

        // A computer player's own functions are bound by its parts; the state shows them all.
        Scriptory bare;
        bare.RegisterDefaultLibs(Scriptory::BaseLib | Scriptory::MathLib);
        bare.RegisterLibrary("statlogging");
        for (const std::string& name : nativeGlobals(computer()))
            if (!isNativeFunction(bare, name))
                functions.push_back({&computer(), name, nullptr});
        return functions;
    }

    /// Runs the call; a script error is a fair answer, a crash is not.
    bool call(Scriptory& state, const std::string& name, const Arguments& arguments) {
        try {
            return state.RunString(callOf(name, arguments));
        } catch (const FatalError& error) {
            fatal.emplace(name, error.what());
            return false;
        }
    }

    void sweep(const Reachable& each);

    TestGame game;
    std::set<std::string> silentAboutGroups;
    /// Functions that ended the game with a fatal report, and the first report of each.
    std::map<std::string, std::string> fatal;

private:
    std::vector<std::unique_ptr<Scriptory>> m_ownStates;
};

}  // namespace

void ScriptFunctionSweep::sweep(const Reachable& each) {
    mission().RunString("SobGroup_Clear('fleet') SobGroup_SobGroupAdd('fleet', 'Player_Ships0')");  // as it was
    Scriptory& state = *each.state;
    call(state, each.name, {});
    if (!each.binding || each.binding->raw) {
        for (const char* number : kBadNumbers)
            for (const char* group : {"nobody", "fleet", "out", "Player_Ships1"})
                for (const Arguments& arguments : guessedCalls(group, number))
                    call(state, each.name, arguments);
        for (const char* value : kWrongValues)
            call(state, each.name, {value, value, value});
        return;
    }
    const Function& function = *each.binding;

    // A group that does not exist is named in a trace, unless the call is refused.
    game.reports.traces.clear();
    const bool ran = call(state, each.name, soundCall(function, "nobody", "0"));
    if (ran && std::ranges::any_of(parameterNames(function), isGroup) && !game.reports.contains("nobody"))
        silentAboutGroups.insert(each.name);

    for (const char* number : kBadNumbers)
        for (const char* group : {"fleet", "out", "Player_Ships1"})
            for (const char* volume : {"goal", "home"})
                call(state, each.name, soundCall(function, group, number, volume));

    for (std::size_t i = 0; i < function.parameters.size(); ++i) {
        for (const char* value : kWrongValues) {
            Arguments arguments = soundCall(function, "fleet", "0");
            arguments[i] = value;
            const bool accepted = call(state, each.name, arguments);
            if (mustRefuse(function.parameters[i], value))
                EXPECT_FALSE(accepted) << callOf(each.name, arguments);
        }
    }
}

// These end the game on purpose, so they come last.
const std::set<std::string> kGameEnders{"setMissionComplete", "setGameOver", "win", "lose", "winLose",
                                        "LoadRecordedGame",   "UI_ExitApp"};

// Where the thing named is a fault of the data (a ship type, family, research or definition file that the game does
// not have), the report is fatal, as it is when a level file names it.
const std::set<std::string> kFatalForUnknownNames{"addAsteroid",
                                                  "addCloud",
                                                  "addDustCloud",
                                                  "addMissile",
                                                  "addNebula",
                                                  "addPath",
                                                  "addPebble",
                                                  "addSalvage",
                                                  "addSquadron",
                                                  "loadBackground",
                                                  "GetResearchName",
                                                  "Research",
                                                  "GetUnitCapFamilyId",
                                                  "SetResourceDockFamily",
                                                  "SobGroup_SpawnNewShipInSobGroup",
                                                  "SobGroup_FillShipsByFamily"};

TEST_F(ScriptFunctionSweep, NoScriptFunctionIsBroughtDownByMissingGroupsBadPlayersOrWrongTypes) {
    const std::vector<Reachable> functions = everyFunction();
    ASSERT_GT(functions.size(), 500u);
    for (const Reachable& each : functions)
        if (!kGameEnders.contains(each.name))
            sweep(each);
    game.reports.clear();
    EXPECT_TRUE(game.step(30)) << "a function that ends the game belongs with the last ones";

    game.saveAndLoad();  // which makes new states
    for (const Reachable& each : everyFunction())
        if (kGameEnders.contains(each.name))
            sweep(each);
    game.reports.clear();

    std::string silent;
    for (const std::string& name : silentAboutGroups)
        silent += ' ' + name;
    EXPECT_TRUE(silentAboutGroups.empty()) << "No trace names the missing group:" << silent;
    for (const auto& [name, report] : fatal)
        EXPECT_TRUE(kFatalForUnknownNames.contains(name)) << name << ": " << report;
}
