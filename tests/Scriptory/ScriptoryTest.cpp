/*
 * Exercises Scriptory from the host's side: reading and writing variables, binding functions,
 * libraries, references, saved globals and data files. The fixture gives each test a new state
 * with the default libraries, and a test usually runs a line of Lua, then reads the result back or
 * asserts it in Lua. Enter returns a guard, and while it lives, names are looked up in that table
 * instead of the globals, which is why many tests open a block for it. Each test must leave the
 * Lua stack empty.
 */
#include "Scriptory/Scriptory.h"

#include "Debug/Debug.h"
#include "Debug/ReportCapture.h"
#include "Scriptory/FieldReader.h"
#include "Scriptory/LuaBinding.h"
#include "Scriptory/LuaLibrary.h"
#include "Scriptory/LuaStack.h"
#include "Support/TempFolder.h"

#include <gmock/gmock.h>

using testing::ElementsAre;

namespace {

// Members are destroyed in reverse order, so the state goes first, while the report capture and
// the folder still exist.
class ScriptoryTest : public testing::Test {
protected:
    ScriptoryTest() { lua.RegisterDefaultLibs(Scriptory::AllLibs); }
    // Runs before the members are destroyed, when the guards of the test body are already gone. A
    // call that leaves a value on the stack, or takes one too many, fails the test that made it.
    ~ScriptoryTest() override { EXPECT_EQ(lua_gettop(lua.GetState()), 0); }

    // The condition is Lua source. A false one makes the script's assert raise an error, which
    // RunString returns as false.
    bool holds(const std::string& condition) { return lua.RunString("assert(" + condition + ")"); }

    ReportCapture reports;
    TempFolder files{"data"};
    Scriptory lua;
};

}  // namespace

TEST_F(ScriptoryTest, ReadsLeaveTheDefaultForWhatIsMissingOrOfAnotherType) {
    // The comparison `1 > 2` yields nil in Lua 4, so `no` counts as missing, and reading it
    // further down gives the default, true.
    lua.RunString("t = {'first'; n = -2.9, s = '12', v = {1, 2}, list = {'a', 'b', 3}, ['2'] = 'text key'} no = 1 > 2");
    {
        const auto table = lua.Enter("t");
        // Converting to int cuts towards zero: -2.9 becomes -2, not -3.
        EXPECT_EQ(lua.GetOr("n", 0), -2);
        // The text '12' is not turned into a number, so the default stays.
        EXPECT_EQ(lua.GetOr("s", 7), 7);
        EXPECT_EQ(lua.GetOr("n", "none"), "none");
        // Names and indices stand for each other: "1" finds the entry at number 1, and below, 2
        // finds the one under the text '2'.
        EXPECT_EQ(lua.GetOr("1", ""), "first");
        EXPECT_EQ(lua.GetOr(2, ""), "text key");
        // The list has two numbers, so x and y come from it and z keeps the default's 9.
        EXPECT_EQ(lua.GetOr("v", vector3(9, 9, 9)), vector3(1, 2, 9));
        EXPECT_THAT(lua.GetOr("list", std::vector<std::string>()), ElementsAre("a", "b"));
        // Room for one number while the list has two: the returned count is what was stored.
        float one[1] = {};
        EXPECT_EQ(lua.GetFloatArray("v", one), 1u);

        // An Enter that finds no table still opens a level, an empty one. The entry `n` of the
        // table around it is therefore not seen.
        const auto missing = lua.Enter("missing");
        EXPECT_FALSE(missing);
        EXPECT_FALSE(lua.DoesExist("n"));
    }
    EXPECT_TRUE(lua.GetOr("no", true));
    EXPECT_FALSE(lua.IsTrue("no"));
    EXPECT_TRUE(lua.IsTrue("t"));
}

TEST_F(ScriptoryTest, ATestIsTrueForAnyValueButNilAndZeroAlsoInATableOrThroughSwitchedGlobals) {
    lua.RunString("zero, one, half, text, empty, list = 0, 1, 0.5, '0', '', {} t = {zero = 0, text = 'x'}");
    const std::pair<const char*, bool> cases[] = {{"zero", false}, {"one", true},  {"half", true},    {"text", true},
                                                  {"empty", true}, {"list", true}, {"missing", false}};
    for (const auto& [name, isTrue] : cases)
        EXPECT_EQ(lua.IsTrue(name), isTrue) << name;
    {
        const auto table = lua.Enter("t");
        EXPECT_FALSE(lua.IsTrue("zero"));
        EXPECT_TRUE(lua.IsTrue("text"));
        // `one` is a global but not in t; a lookup in an entered table does not fall back to the
        // globals.
        EXPECT_FALSE(lua.IsTrue("one"));
    }
    // After globals(own) the assignment goes to the new table, so `zero` is 1 there while the old
    // globals still hold 0. The host has to read the new one.
    ASSERT_TRUE(lua.RunString("local own = {one = 1} globals(own) zero = 1"));
    EXPECT_TRUE(lua.IsTrue("zero"));
    EXPECT_TRUE(lua.IsTrue("one"));
}

TEST_F(ScriptoryTest, AKeptNameReadsWhatItsTextReadsWhereverAndWhateverTheEntryNowHolds) {
    const char* const names[] = {"zero", "half", "big", "negative", "text", "number_text", "list", "missing"};
    // Names are kept before any of the variables exist, so a kept name cannot depend on a value
    // found at that time.
    std::vector<Scriptory::KeptName> kept;
    for (const char* name : names)
        kept.push_back(lua.KeepName(name));
    // Reads each name by its text and by its kept form, as four number types and as a test. Both
    // the returned flags and the variables are compared, and each pair starts from the same
    // default, so a failed read that changed one of them would show.
    const auto expectSameReads = [&](const std::string& where) {
        for (std::size_t i = 0; i < kept.size(); ++i) {
            double byText = 0.25, byKept = 0.25;
            float floatByText = 0.5f, floatByKept = 0.5f;
            std::int32_t intByText = 7, intByKept = 7;
            std::uint32_t unsignedByText = 9, unsignedByKept = 9;
            EXPECT_EQ(lua.Get(kept[i], byKept), lua.Get(names[i], byText)) << where << names[i];
            EXPECT_EQ(lua.Get(kept[i], floatByKept), lua.Get(names[i], floatByText)) << where << names[i];
            EXPECT_EQ(lua.Get(kept[i], intByKept), lua.Get(names[i], intByText)) << where << names[i];
            EXPECT_EQ(lua.Get(kept[i], unsignedByKept), lua.Get(names[i], unsignedByText)) << where << names[i];
            EXPECT_EQ(byKept, byText) << where << names[i];
            EXPECT_EQ(floatByKept, floatByText) << where << names[i];
            EXPECT_EQ(intByKept, intByText) << where << names[i];
            EXPECT_EQ(unsignedByKept, unsignedByText) << where << names[i];
            EXPECT_EQ(lua.IsTrue(kept[i]), lua.IsTrue(names[i])) << where << names[i];
        }
    };
    // 3e9 is beyond a signed 32-bit integer but fits an unsigned one, and -2.75 is negative and
    // has a fraction. In t, `half` is a text and `missing` exists, so both forms must follow the
    // entered table.
    ASSERT_TRUE(lua.RunString("zero, half, big, negative, text, number_text, list = 0, 0.5, 3e9, -2.75, 'x', '12', {}"
                              "t = {zero = 1, half = 'half', missing = 4}"));
    expectSameReads("globals: ");
    {
        const auto table = lua.Enter("t");
        expectSameReads("table: ");
    }
    // A value goes away, another appears and a third changes, all after the names were kept.
    ASSERT_TRUE(lua.RunString("zero, text, missing = 2, nil, 0"));
    expectSameReads("changed: ");
    ASSERT_TRUE(lua.RunString("local own = {half = 1.5, list = 0} globals(own)"));
    expectSameReads("switched globals: ");
    // The comparisons above would also pass if both forms failed alike, so one value is checked
    // outright: kept[1] is "half", 1.5 in the switched globals.
    float half = 0.0f;
    EXPECT_TRUE(lua.Get(kept[1], half));
    EXPECT_EQ(half, 1.5f);
}

TEST_F(ScriptoryTest, EachEnteredTableHasItsOwnSortedWalk) {
    lua.RunString("t = {b = {x = 1}, a = 1, [10] = 1, [2] = {y = 1}}");
    const auto table = lua.Enter("t");
    std::string seen, key;
    // The inner walk overwrites `key`, yet the outer one goes on correctly, because the place is
    // kept with each entered table. Numbers come first by value, then text: 2, 10, a, b.
    for (LuaType type; lua.NextEntry(key, type);) {
        seen += key + " ";
        // The guard lives until the end of this `if`, so the next turn of the loop reads the outer
        // table again. For 10 and a, which hold numbers, Enter gives false.
        if (const auto inner = lua.Enter(key)) {
            while (lua.NextEntry(key, type))
                seen += key + " ";
        }
    }
    EXPECT_EQ(seen, "2 y 10 a b x ");
}

TEST_F(ScriptoryTest, FieldReaderTracesWhatItReplaces) {
    lua.RunString("big = 500");
    const FieldReader read(lua, "Docking");
    // 500 lies above the upper bound, so it is cut to 100 and traced; a field that is missing is
    // traced with another text.
    EXPECT_EQ(read.clamped("big", 1.0f, 100.0f), 100.0f);
    EXPECT_EQ(read.orDefault("gone", 4), 4);
    EXPECT_THAT(reports.traces, ElementsAre("Docking field 'big' is out of bounds, clipping to valid range",
                                            "Docking field 'gone' is missing, setting to default"));
}

TEST_F(ScriptoryTest, BoundFunctionsConvertAndCheckTheirArguments) {
    lua.bind("int", [](int x) { return x; });
    lua.bind("number", [](double x) { return x; });
    lua.bind("unsigned", [](unsigned x) { return x; });
    lua.bind(
        "bool", [](bool x) { return x; }, "bool(flag)");
    lua.bind("text", [](const char* x) { return std::string(x); });
    // A vector takes a table of up to three numbers, and the optional last argument may be left
    // out: {1, 1, 1} with 1 adds to 4.
    lua.bind("sum", [](const vector3& v, std::optional<float> w) { return v.x + v.y + v.z + w.value_or(0); });
    lua.bind("wide", [] { return u"\u00e9t\u00e9"; });
    lua.bind("wideLength", [](std::u16string_view x) { return x.size(); });

    // A bool comes back as 1 or 0, and unsigned(-1) wraps to 4294967295. '-0' keeps its sign, as 1
    // divided by it is below zero. In {1, 'x', 3} the text counts as 0, so the sum is 4.
    for (const char* good :
         {"int(-2.9) == -2", "int('3') == 3", "int(0) == 0", "int('0') == 0", "int(' 0x0 ') == 0",
          "unsigned(-1) == 4294967295", "bool(2) == 1", "bool(0) == 0", "bool('0') == 0", "1 / number('-0') < 0",
          "number(0 / 0) ~= number(0 / 0)", "number(' 0x10 ') == 16", "text(5) == '5'", "sum({1, 'x', 3}) == 4",
          "sum({1, 1, 1}, 1) == 4", "wideLength(wide()) == 3"})
        EXPECT_TRUE(holds(good)) << good;
    // Too few and too many arguments are errors too, as is a vector of four numbers.
    for (const char* bad : {"int()", "int(1, 2)", "int('x')", "int(nil)", "int({})", "int('')", "int(wide())",
                            "text({})", "sum({1, 2, 3, 4})", "wideLength('x')", "bool(nil)"})
        EXPECT_FALSE(lua.RunString(bad)) << bad;
    // The last bad call was bool(nil), so its error is the usage text given when it was bound.
    EXPECT_THAT(lua.GetLastError(), testing::EndsWith(":1: bool(flag)"));
}

TEST_F(ScriptoryTest, AFatalErrorPassesThroughScriptsThatTryToCatchIt) {
    lua.bind("fail", [] { dbFatalf("bad data"); });
    // `call` catches script errors, but the C++ exception has to reach the host, and nothing after
    // it may run.
    EXPECT_THROW(lua.RunString("call(dostring, {'fail()'}, 'x', nil) survived = 1"), FatalError);
    EXPECT_TRUE(holds("not survived"));
    // The state must still work after the exception has passed through: an ordinary script error
    // is again returned as false and reported.
    EXPECT_FALSE(lua.RunString("error('later')"));
    EXPECT_TRUE(reports.contains("later"));
}

TEST_F(ScriptoryTest, AFatalErrorFromAStandardFunctionPassesThroughToo) {
    // Here the exception starts inside print, a function that was not bound by the test, and has
    // to cross it as well.
    LuaSetPrintFunc([](const char*) { dbFatalf("no room for the line"); });
    EXPECT_THROW(lua.RunString("print('x') survived = 1"), FatalError);
    EXPECT_THROW(lua.RunString("call(print, {'x'}, 'x', nil) survived = 1"), FatalError);
    // The print function is set without naming a state, so it is put back before another test
    // prints.
    LuaSetPrintFunc(nullptr);
    EXPECT_TRUE(holds("not survived"));
}

TEST_F(ScriptoryTest, ALibraryComesAndGoesInEachStateOnItsOwn) {
    LuaLibrary library("test");
    library.constant("Two", 2);
    library.bind("Twice", [](int x) { return 2 * x; });
    EXPECT_EQ(library.functions()[0]->signature(), "Twice(integer) -> integer");
    // The library is moved away here, so its functions have to be inspected before this.
    LuaLibMan::AddLibrary(std::move(library));

    std::string log;
    lua.SetOnRegister([&](const char* name) { log += std::string("+") + name; });
    lua.SetOnClear([&](const char* name) { log += std::string("-") + name; });
    Scriptory other;
    // A temporary state takes the library and is gone by the end of the statement, which must not
    // disturb the others.
    EXPECT_TRUE(Scriptory().RegisterLibrary("test"));
    EXPECT_TRUE(other.RegisterLibrary("test") && lua.RegisterLibrary("test"));
    EXPECT_TRUE(lua.RunString("kept = Twice assert(kept(Two) == 4)"));

    lua.DeRegisterLibrary("test");
    // The callbacks tell only of lua's own function: neither the constant nor the other states
    // appear in the log.
    EXPECT_EQ(log, "+Twice-Twice");
    EXPECT_FALSE(lua.DoesExist("Twice"));
    // A second variable still refers to the function after its name is cleared; calling it must
    // fail, not reach the library.
    EXPECT_FALSE(lua.RunString("kept(1)"));
    EXPECT_TRUE(other.CallGlobal("Twice", 1));
    // Removing the library from the manager also takes it out of the state that still had it
    // registered.
    LuaLibMan::RemLibrary("test");
    EXPECT_FALSE(other.DoesExist("Twice"));
}

TEST_F(ScriptoryTest, ReferencesAndProtectionKeepAFunction) {
    files.write("data/again.lua", "function f(x) got = -x end");
    lua.RunString("function f(x) got = x end");
    // Refers to the function itself, not to its name, so it still calls this one after the name
    // has been given to another.
    const int first = lua.CreateRef("f");
    lua.FunctionOverwriteProtection(true);
    // The file loads without error, but its `f` does not replace the existing one: 1 gives 1, not
    // -1. With protection off, 2 gives -2 below.
    EXPECT_TRUE(lua.LoadFile("data:again.lua") && lua.CallGlobal("f", 1) && holds("got == 1"));
    lua.FunctionOverwriteProtection(false);
    EXPECT_TRUE(lua.LoadFile("data:again.lua") && lua.CallGlobal("f", 2) && holds("got == -2"));
    EXPECT_TRUE(lua.CallRef(first, 3) && holds("got == 3"));
    EXPECT_FALSE(lua.CallRef(lua.CreateRef("missing")));
}

TEST_F(ScriptoryTest, RestoredGlobalsAreThoseThatWereSaved) {
    const char* script = "waiting = 1 tools = {count = 0, use = function() return 'used' end}";
    lua.RunString(script);
    // Collects what is hard to write as text: a value set to nil, a sum that needs all its digits,
    // infinity, a quote, a newline and a zero byte in a string, a reserved word and a table as
    // keys, a table that contains itself, and 5000 nested tables.
    lua.RunString(R"(waiting = nil tools.count = 0.1 + 0.2 odd = {1e999, 'a"\n\0b'; ['end'] = 1, [{}] = 2, [1.5] = 3}
                     ring = {} ring.next = {next = ring} same = ring setglobal('two words', 2) true = 1
                     for i = 1, 5000 do chain = {chain} end)");
    const std::string saved = lua.SaveGlobals();

    Scriptory loaded;
    loaded.RegisterDefaultLibs(Scriptory::AllLibs);
    // The script runs first because it creates the function `tools.use`; restoring then changes
    // the data around it and must leave the function in place.
    loaded.RunString(script);
    ASSERT_TRUE(loaded.RestoreGlobals(saved)) << loaded.GetLastError();
    // Saving again and comparing texts covers every value at once, also those not asserted one by
    // one below.
    EXPECT_EQ(loaded.SaveGlobals(), saved);
    EXPECT_TRUE(loaded.RunString(R"(assert(not waiting and tools.count == 0.1 + 0.2 and tools.use() == 'used' and PI)
                                    assert(same == ring and ring.next.next == ring and getglobal('two words') == 2))"));
}

TEST_F(ScriptoryTest, SavedDataCannotRunCode) {
    lua.RunString("kept = 1");
    // Calls, functions, loops and arithmetic are refused. The last text starts with valid
    // assignments, and still neither of them may take effect: a restore applies as a whole or not
    // at all.
    for (const char* bad :
         {"kept = 2 print(1)", "f = function() end", "while 1 do end", "kept = 2 new = 1 x = nil + 1"}) {
        EXPECT_FALSE(lua.RestoreGlobals(bad)) << bad;
        EXPECT_TRUE(holds("kept == 1 and not new")) << bad;
    }
}

TEST_F(ScriptoryTest, WrittenValuesComeBackFromAFile) {
    {
        const auto table = lua.EnterOrCreate("names");
        // Written under the text "1" but stored at number 1, or getn would not count it below.
        lua.SetWString("1", u"Zo\u00eb");
        lua.SetIntArray("scores", std::vector{3, 4});
    }
    // The guard is gone, so this goes to the globals. Only variables named to SaveVar reach the
    // file, hence the single entry counted after loading.
    lua.SetNumber("unsaved", 1);
    EXPECT_TRUE(holds("getn(names) == 1"));
    ASSERT_TRUE(lua.StartSave("data:out.lua") && lua.SaveVar("names") && lua.EndSave());
    EXPECT_FALSE(lua.StartSave("nowhere:out.lua"));

    // No libraries are registered, since a data file needs none.
    Scriptory loaded;
    ASSERT_TRUE(loaded.LoadDataFile("data:out.lua"));
    EXPECT_EQ(loaded.CountEntry(), 1);
    const auto table = loaded.Enter("names");
    EXPECT_TRUE(loaded.GetOr(1, std::u16string()) == u"Zo\u00eb");
    EXPECT_THAT(loaded.GetOr("scores", std::vector<int>()), ElementsAre(3, 4));
}

// A function bound on its own reports the usage it was given, the empty one too; a library's function, given none,
// names its signature instead.
TEST_F(ScriptoryTest, ArgumentsThatDoNotFitReportTheUsageTextGiven) {
    const LuaBinding::Obj quiet = LuaBinding::bindFree(lua, "Quiet", [](int) {});
    const LuaBinding::Obj told = LuaBinding::bindFree(
        lua, "Told", [](int) {}, "Told(count)");
    LuaLibrary library("test");
    library.bind("Plain", [](int) {});
    // Registered straight into this state, without the manager that the library test above goes
    // through.
    library.Register(lua);
    // Calls through the raw Lua API without a message handler, so the error arrives as the binding
    // raised it, with no position or call trace added.
    auto errorOf = [&](const char* name) {
        lua_State* state = lua.GetState();
        lua_getglobal(state, name);
        lua_pushstring(state, "not a number");
        EXPECT_NE(lua_pcall(state, 1, 0, 0), 0) << name;
        // lua_tostring gives null for an error that is not text, and its pointer need not outlive
        // the pop, so the text is copied first. The pop leaves the stack empty for the fixture's
        // check.
        std::string message = lua_tostring(state, -1) ? lua_tostring(state, -1) : "(none)";
        lua_pop(state, 1);
        return message;
    };
    EXPECT_EQ(errorOf("Quiet"), "");
    EXPECT_EQ(errorOf("Told"), "Told(count)");
    EXPECT_THAT(errorOf("Plain"), testing::HasSubstr("Plain("));
}
