/*
 * Runs Lua source in the program's script states and checks both what the script sees and what
 * reaches the C++ variables and objects behind it. Each test makes a state current, by a push or a
 * ScriptStateScope, binds what it needs and then runs text in whichever state is current. Failures
 * come back as a false result, a captured report or a FatalError. The states are shared by the
 * whole program, so the fixture shuts scripting down after each test.
 */
#include "Script/ScriptState.h"

#include "Debug/Debug.h"
#include "Debug/ReportCapture.h"
#include "Script/ScriptClass.h"
#include "Script/ScriptGlobals.h"
#include "Script/ScriptVectors.h"
#include "Scriptory/LuaStack.h"
#include "Scriptory/Scriptory.h"
#include "Support/TempFolder.h"

#include <gmock/gmock.h>

using testing::HasSubstr;

namespace {

class ScriptStateTest : public testing::Test {
protected:
    // The destructor's body runs before the members are destroyed, so the report capture and the
    // data folder still exist while the states close.
    ~ScriptStateTest() override { scriptingShutdown(); }

    static bool run(const char* source) { return sctScriptory().RunString(source); }

    // The fallback text makes a script that runs through fail the caller's substring check with a
    // readable message.
    static std::string fatalOf(const char* source) {
        try {
            run(source);
        } catch (const FatalError& error) {
            return error.what();
        }
        return "no fatal error";
    }

    ReportCapture reports;
    TempFolder files{"data"};
};

struct Named {
    std::string name;
};
struct Hull {
    float health = 0;
};
// Hull is the second base, so its address inside a Frigate differs from the Frigate's own. A field
// access through Hull works only if the pointer is adjusted.
struct Frigate : Named, Hull {
    int slots[2] = {};
};

}  // namespace

TEST_F(ScriptStateTest, StatesOpenOnceAndNest) {
    // Counts its own runs: runs stays 1 below although Objects is entered more than once.
    files.write("data/scripts/utilityfunctions.lua", "runs = (runs or 0) + 1");
    EXPECT_TRUE(sctPushState(ScriptStateID::Objects));
    lua_State* objects = sctLua();
    // Left on the Lua stack on purpose: it must still be there after the nested states, and be
    // gone after the last pop.
    lua_pushnumber(objects, 5);
    {
        const ScriptStateScope weapons(ScriptStateID::Weapons);
        EXPECT_NE(sctLua(), objects);
        EXPECT_TRUE(sctForceState(objects));
        sctPopState();
        // False means that the state was already open; the push still counts and needs its own
        // pop.
        EXPECT_FALSE(sctPushState(ScriptStateID::Objects));
        sctPopState();
    }
    EXPECT_EQ(sctToInt(1), 5);
    EXPECT_TRUE(run("assert(runs == 1 and VKR_FullPath == 1 and ClassTable._generated_ and not Vector3 and not sin)"));
    sctPopState();
    EXPECT_EQ(sctLua(), nullptr);
    EXPECT_EQ(lua_gettop(objects), 0);
}

TEST_F(ScriptStateTest, ABrokenTweakFileStopsTheStartAndIsNamed) {
    files.write("data/ui/ui.lua", "\nx = = 1");
    EXPECT_THROW(scriptingStartup(), FatalError);
    EXPECT_TRUE(reports.contains("LUA_ERRSYNTAX") && reports.contains("data:ui/ui.lua:2:"));

    const ScriptStateScope general(ScriptStateID::General);
    EXPECT_FALSE(sctDoFile("ui\\ui.lua"));
    EXPECT_FALSE(sctDoFile("missing.lua", true));
}

TEST_F(ScriptStateTest, TypedGlobalsAreTheProgramsVariables) {
    const ScriptStateScope general(ScriptStateID::General);
    std::uint32_t count = 0;
    std::int32_t offset = 0;
    float size = 1.5f;
    bool shown = true;
    std::string texture;
    vector4 tint;
    sctBindGlobalVar("count", count);
    sctBindGlobalVar("offset", offset);
    sctBindGlobalVar("size", size);
    sctBindGlobalVar("shown", shown);
    sctBindGlobalVar("texture", texture);
    sctBindGlobalVar("tint", tint);

    // 1e10 wraps to 1410065408 (1e10 - 2 * 2^32), -3.9 is cut to -3, and '1' is added as a number.
    // In the colour 255 becomes 1 and 51 becomes 0.2, while 0.5 stays and components not given are
    // 0.
    EXPECT_TRUE(
        run("count = 1e10 offset = -3.9 size = size + '1' shown = false texture = 12 tint = {255, 0.5} tint.a = 51"));
    EXPECT_EQ(std::tuple(count, offset, size, shown, texture), std::tuple(1410065408u, -3, 2.5f, false, "12"));
    EXPECT_EQ(tint, vector4(1, 0.5f, 0, 0.2f));
    // A false bool reads as nil, because Lua would take a 0 as true in a condition.
    EXPECT_TRUE(run("assert(true == 1 and shown == nil) TRUE = 0 assert(not true)"));
    EXPECT_THAT(fatalOf("size = 'abc'"), HasSubstr("setReal32: incorrect type for size"));
    EXPECT_THAT(fatalOf("shown = {}"), HasSubstr("setBool: incorrect type for shown"));
}

TEST_F(ScriptStateTest, VectorsComputeAndKeepTheirIdentity) {
    const ScriptStateScope general(ScriptStateID::General);
    vector3 read;
    sctScriptory().bind("read", [&](double) { read = sctGetVector3(1); });
    // Once v holds a vector, assigning to it writes into that vector, so same sees the 3 as well.
    // A table that is too short is filled with zeros: 3 - 0 leaves t[3] at 3.
    EXPECT_TRUE(run(R"(v = 1 v = Vector2(1, 2) local same = v v = {3, 4} assert(same.x == 3 and v.yaw == 4)
                       local t = Vector3(1, 2, 3) - {1, 1} assert(t[1] == 0 and t[3] == 3)
                       t = 2 * Colour(1, 1, 1, 1) assert(t[4] == 2) t = {1, 1, 1} + Vector3() assert(t[2] == 1))"));
    EXPECT_THAT(fatalOf("v = nil"), HasSubstr("setVector2: incorrect type for v"));
    EXPECT_THAT(fatalOf("Vector3(1, 2)"), HasSubstr("newVector3: Incorrect type"));
    EXPECT_THAT(fatalOf("x = v[1]"), HasSubstr("getVector2Table: 1 unknown index value"));
    EXPECT_THAT(fatalOf("x = v * v"), HasSubstr("mulVector2: Invalid parameter"));
    EXPECT_THAT(fatalOf("read(1)"), HasSubstr("sctGetVector3: Error with parameter 1"));
}

TEST_F(ScriptStateTest, ClassFieldsResolveAlongTheBases) {
    const ScriptStateScope objects(ScriptStateID::Objects);
    const auto hull = sctCreateClass<Hull>("Hull");
    hull.variable("health", &Hull::health, sctToFloat);
    hull.getter("alive", [](Hull& self) { sctPushBool(self.health > 0); });
    // The comma drops the new health and returns 0, the count of results for Lua.
    hull.method("damage", [](Hull& self) { return self.health -= sctToFloat(1), 0; });
    const auto frigateClass = sctCreateClass<Frigate, Hull>("Frigate");
    frigateClass.variable("name", &Frigate::name, sctToString);
    frigateClass.array([](Frigate& self) { lua_pushnumber(sctLua(), self.slots[sctToInt(kScriptArrayIndex)]); },
                       [](Frigate& self) { self.slots[sctToInt(kScriptArrayIndex)] = sctToInt(kScriptArrayValue); });

    Frigate frigate;
    sctPushObject(&frigate);
    EXPECT_EQ(sctGetObjectPointer<Hull>(-1), &frigate);
    // Named is a C++ base but was not given to sctCreateClass, so the lookup does not find it.
    EXPECT_EQ(sctGetObjectPointer<Named>(-1), nullptr);
    lua_setglobal(sctLua(), "f");
    // Health goes from 10 to 7 by the damage. Clearing Frigate.health hides the field from
    // scripts, but the C++ value stays 7.
    EXPECT_TRUE(run(R"(f.health = 1 f.health = 10 f.damage(3) f.name = 'Oru' f[1] = 4 f.unknown = 1 Frigate.health = 0
                       assert(f.alive and f['1'] == 4 and not f.health and not f.unknown and not f._ptr_))"));
    EXPECT_EQ(std::tuple(frigate.health, frigate.name, frigate.slots[1]), std::tuple(7.0f, "Oru", 4));
}
