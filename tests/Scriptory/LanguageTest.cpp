/*
 * Runs Lua 4 source through Scriptory states and compares what it prints, or the error it ends
 * with, to expected text. Most tests go through one helper that builds a new state for each
 * script, so no global or error carries over from case to case. Tests that need the host's side,
 * such as budgets, held reports or files behind an alias, build the state themselves and look at
 * the captured warnings too. Script files are written to a temporary folder and reached as
 * "data:".
 */
#include "Debug/ReportCapture.h"
#include "Orvask/FilePath.h"
#include "Scriptory/Scriptory.h"
#include "Support/BuildPaths.h"
#include "Support/TempFolder.h"

#include <gmock/gmock.h>

#include <chrono>

using testing::HasSubstr;

namespace {

/// What the script prints, a line each; after an error, its message.
std::string run(std::string_view source) {
    // Declared before the state, so it is destroyed after it and captures reports for the state's
    // whole life.
    ReportCapture reports;
    Scriptory lua;
    lua.RegisterDefaultLibs(Scriptory::AllLibs);
    // The buffer's name is what error messages start with, hence the "test.lua:" in the expected
    // texts below.
    if (!lua.RunBuffer(source, "test.lua"))
        return lua.GetLastError();
    std::string output;
    // The newline goes between lines and not after the last: two prints of 1 and 2 give "1\n2".
    for (const std::string& line : reports.traces)
        output += (output.empty() ? "" : "\n") + line;
    return output;
}

// Both members are bare pointers, so text built at run time must outlive the case that points to
// it. Some tests compare `expected` with the whole result, others look for it as a part.
struct Case {
    const char* source;
    const char* expected;
};

}  // namespace

TEST(Lua4, SampleProgramsPrintWhatTheyShould) {
    for (const char* name : {"functions", "libraries", "tables", "values"}) {
        const std::string path = (sourceFolder() / "tests/Scriptory/Programs" / name).string();
        // The joined output lacks a final newline, which the expected file has, so one is added
        // before comparing.
        EXPECT_EQ(run(FilePath::ReadTextFile(path + ".lua").value()) + "\n",
                  FilePath::ReadTextFile(path + ".expected").value());
    }
}

TEST(Lua4, TheLanguageDiffersFromItsSuccessors) {
    // In the first case `and` and `or` bind equally and group from the left, so `1 or nil and nil`
    // is `(1 or nil) and nil`, which is nil, and a true comparison yields 1. In the second,
    // parentheses do not cut a call to one value, yet an operator takes just the first: `f() ..
    // f()` is 11. The `until x` case ends because the condition sees the global x, not the block's
    // local; otherwise it would loop for ever. Walking a table goes by sorted key, numbers before
    // text, which gives "-112az".
    const Case cases[] = {
        {"print(1 or nil and nil, nil and 1 or 2, 1 < 2 == 1, - - 2, 2 ^ -1, 1 .. 2 + 3)", "nil\t2\t1\t2\t0.5\t15"},
        {"function f() return 1, 2 end print((f())) print(f() .. f(), 2 ^ f())", "1\t2\n11\t2"},
        {"local t = {1, 2; [1] = 'x'} local u = {a = 1; 7, 8,} print(t[1], t[2], u[2])", "x\t2\t8"},
        {"x = 1 repeat local x = nil until x print('left')", "left"},
        {"local t = {} function f() %t.n = 5 end f() print(t.n)", "5"},
        {"local a = 1 function f() local a = %a + 1 return function() return %a end end print(f()())", "2"},
        {"local true, L4_concat = 3, 4 in = {} function in:false(x) return x end print(true .. L4_concat, in:false(5))",
         "34\t5"},
        {"print\n(1)\nprint 'a' print(getn{1, 2})", "1\na\n2"},
        {"for k, v in {3, 2; z = 1, a = 1, [-1] = 0} do s = (s or '') .. k end print(s)", "-112az"},
        {"t = {a = 1, b = 2, c = 3} k = next(t) while k do s = (s or '') .. k t[k] = nil k = next(t, k) end print(s)",
         "abc"},
        {"t = {a = 1, b = 2} for k, v in t do t.b = nil print(k) end", "a"},
        {"t = {3, 1, 2, 0; n = 3} sort(t) print(t[1], t[3], t[4], tremove({}))", "1\t3\t0"},
        {"print(strlen(1 / 3), format('%s %2$05.1f %1$d%%', 7.9, 2), format('%5.2s|', 'abc'))",
         "18\t7.9 002.0 7%\t   ab|"},
        {"print(gsub('abc', 'b', function(...) print(arg.n) end))", "0\nac\t1"},
        {"print(call(error, {'mine'}, 'x', print))", "mine\nnil"},
        {"call(function() nothing() end, {}, 'x', print)", "attempt to call global `nothing' (a nil value)"},
        {"print(dostring('x ='), dostring('x = x + 1')) print(type(dostring('')))",
         "nil\tnil\trun-time error\nuserdata"},
        {"x = 1 local old = globals({print = print, tostring = tostring, globals = globals}) print(x) x = 2 "
         "globals(old) print(x)",
         "nil\n1"},
        {"randomseed(4) a = random(1000) randomseed(4) print(a == random(1000), random(3, 3), log10(1000))", "1\t3\t3"},
    };
    // The whole output must match, so a stray value or line fails the case too. The source is
    // added to the failure message, as the loop alone would not tell which case broke.
    for (const Case& each : cases)
        EXPECT_EQ(run(each.source), each.expected) << each.source;
}

TEST(Lua4, ErrorsNameTheFileAndLine) {
    const Case cases[] = {
        {"a = [[\n\n]]\r\nb = a .. {}", "test.lua:4: attempt to concat a table value"},
        {"t = {\n1,\nnothing(),\n}", "test.lua:3: attempt to call global `nothing'"},
        {"function f()\nerror('mine')\nend\nf()", "test.lua:2: mine"},
        {"\nassert(1 > 2, 'why')", "test.lua:2: assertion failed!  why"},
        {"x = 1\nx = strsub()", "test.lua:2: bad argument #1 to `strsub' (string expected, got no value)"},
        {"local a\nfunction f() return a end", "test.lua:2: cannot access a variable in outer scope"},
        {"if 1 then\n\nx = 1", "test.lua:3: `end' expected (to close `if' at line 1)"},
        {"t = {1, a = 2}", "test.lua:1: `}' expected"},
        {"x = #t", "test.lua:1: <expression> expected"},
        {"x = 'abc\n'", "test.lua:1: unfinished string"},
        {"function f() return f() end f()", "stack overflow"},
        {"call(error, {'inner'}) print('not reached')", "test.lua:1: inner"},
        {"s = strrep('x', 2 ^ 20) while 1 do s = s .. s .. s .. s .. s .. s .. s .. s .. s end",
         "test.lua: not enough memory"},
    };
    // A part is enough here: the case of `nothing' leaves out the "(a nil value)" that follows it
    // in the message.
    for (const Case& each : cases)
        EXPECT_THAT(run(each.source), HasSubstr(each.expected)) << each.source;
    // A hundred thousand open braces must end in an ordinary error, not use up the stack of
    // whatever parses them.
    EXPECT_THAT(run("x = " + std::string(100000, '{')), HasSubstr("nested too deeply"));
}

TEST(Lua4, LongChainsOfOperatorsCompile) {
    // `+` groups from the left and `..` from the right, so the two chains grow deep at opposite
    // ends. Starting from "0" and "''" keeps each a whole expression after every round, and 1000
    // rounds give the sum 1000 and a text of 1000 characters.
    std::string sum = "0", text = "''";
    for (int term = 0; term < 1000; ++term) {
        sum += " + 1";
        text += " .. 'x'";
    }
    EXPECT_EQ(run("print(" + sum + ", strlen(" + text + "))"), "1000\t1000");
}

TEST(Lua4, ARunawayScriptFromDataFailsAtItsLine) {
    const Case cases[] = {
        {"x = 1\nwhile 1 do\n  x = x + 1\nend", "test.lua:3: ran past its budget of 10000000 instructions"},
        {"function f(n)\nreturn n + f(n) end\nf(1)", "stack overflow"},
        {"function spin() while 1 do end end\nwhile 1 do\ncall(spin, {}, 'x')\nend", "test.lua:1: ran past its budget"},
        {"_ERRORMESSAGE = function() while 1 do end end\nrepeat until nil", "test.lua:2: ran past its budget"},
        {"print(gsub(strrep('ab', 50), '(.-)', function(s) while 1 do end end))", "test.lua:1: ran past its budget"},
    };
    for (const Case& each : cases) {
        ReportCapture reports;
        // The budget is given at construction here, so it already holds for the first run.
        Scriptory lua{"level", Scriptory::kDataBudget};
        lua.RegisterDefaultLibs(Scriptory::AllLibs);
        EXPECT_FALSE(lua.RunBuffer(each.source, "test.lua"));
        EXPECT_THAT(lua.GetLastError(), HasSubstr(each.expected)) << each.source;
        // One failure makes one warning, even when the error handler runs away as well.
        EXPECT_EQ(reports.warnings.size(), 1u) << each.source;
    }
}

TEST(Lua4, AHostThatHoldsTheReportsTellsAnErrorOnce) {
    TempFolder files{"data"};
    files.write("data/broken.lua", "nothing()");
    ReportCapture reports;
    Scriptory lua;
    lua.RegisterDefaultLibs(Scriptory::AllLibs);
    // Text run by RunString is named by its own source in quotes, which is why the messages below
    // repeat this line. It is defined before reports are held.
    ASSERT_TRUE(lua.RunString("function fail() local x = nil + 1 end"));
    lua.HoldErrorReports(true);
    // One fault while running, one while compiling and one of memory: each must be held alike,
    // while GetLastError still tells it.
    for (const char* source :
         {"x = {} .. 1", "x = = 1", "s = strrep('x', 2 ^ 20) while 1 do s = s .. s .. s .. s end"}) {
        EXPECT_FALSE(lua.RunBuffer(source, "held.lua")) << source;
        EXPECT_THAT(lua.GetLastError(), testing::StartsWith("held.lua:")) << source;
    }
    EXPECT_FALSE(lua.CallGlobal("fail"));
    EXPECT_THAT(lua.GetLastError(),
                testing::StartsWith("\"function fail() local x = nil + 1 end\":1: attempt to perform"));
    EXPECT_THAT(reports.warnings, testing::IsEmpty());

    lua.ReportHeldError();  // as it would have been told, with the calls that led to it
    // The second call has nothing left to tell. Of the four errors held above, only the last, from
    // `fail`, is reported.
    lua.ReportHeldError();
    ASSERT_EQ(reports.warnings.size(), 1u);
    EXPECT_THAT(reports.warnings[0],
                HasSubstr("arithmetic on a nil value\n    at \"function fail() local x = nil + 1 end\":1"));

    // What a held run catches, or a file that it runs, is no error of the run: it is told as ever.
    reports.clear();
    // The run itself succeeds, so it returns true; the two warnings are for the error that `call`
    // caught and for the file that does not compile.
    EXPECT_TRUE(lua.RunBuffer("call(fail, {}, 'x') dofile('data:broken.lua')", "held.lua"));
    EXPECT_EQ(reports.warnings.size(), 2u);
    lua.ReportHeldError();
    EXPECT_EQ(reports.warnings.size(), 2u);

    lua.HoldErrorReports(false);
    reports.clear();
    EXPECT_FALSE(lua.CallGlobal("fail"));
    EXPECT_EQ(reports.warnings.size(), 1u);
}

TEST(Lua4, TheBudgetCountsEachCallFromTheHostAnew) {
    ReportCapture reports;
    Scriptory lua;
    lua.RegisterDefaultLibs(Scriptory::AllLibs);
    // The 100 calls below make 500,000 rounds together, far more than 100,000 instructions, so
    // they could not all pass if the count went on from call to call. One call of 1,000,000 rounds
    // exceeds it alone.
    lua.SetInstructionBudget(100'000);
    ASSERT_TRUE(lua.RunString("function work(n) local i = 0 while i < n do i = i + 1 end return 1 end"));
    for (int call = 0; call < 100; ++call)
        EXPECT_TRUE(lua.CallGlobal("work", 5000));
    EXPECT_FALSE(lua.CallGlobal("work", 1000000));
    EXPECT_THAT(lua.GetLastError(), testing::StartsWith("\"function work(n)"));
    EXPECT_TRUE(lua.CallGlobal("work", 5000));  // a failure leaves the next call its whole budget

    lua.SetInstructionBudget(Scriptory::kNoBudget);
    EXPECT_TRUE(lua.CallGlobal("work", 1000000));
}

TEST(Lua4, SearchesAndTranslationsEndSoon) {
    // The first group would take very long by plain backtracking and has to be refused with an
    // error. The rest guard against refusing too much: patterns with odd classes, escapes and
    // anchors still match, as in `^[]x[]+ %%b%b()$`, which covers all 8 characters of its text.
    const Case cases[] = {
        {"print(strfind(strrep('a', 40), 'a*a*a*a*a*a*b'))", "test.lua:1: pattern too complex for a text of 40"},
        {"print(strfind(strrep('a', 30), strrep('a?', 30) .. strrep('a', 30)))", "pattern too complex"},
        {"print(gsub(strrep('a', 100000), 'a-b', ''))", "pattern too complex"},
        {"print(strfind(strrep('a', 100000), '^(a*)%1b'))", "pattern too complex"},
        {"print(strfind(strrep(']^-', 10000), '[]^-]*x'))", "pattern too complex"},
        {"print(strfind(strrep('a', 100000), 'a*b', 1, 1))", "nil"},  // a plain search does not backtrack
        {"print(strfind('key Texture2', 'Texture2?$'), gsub(' a  b ', '%s+', '-'))", "5\t-a-b-\t3"},
        {"print(strfind('[x] %b()', '^[]x[]+ %%b%b()$'))", "1\t8"},
        // Only the text that a pattern could backtrack over counts: here, the longest run of spaces, or of letters.
        {"print(gsub(strrep('word ', 100000), '%s+', ' '))", "\t100000"},
        {"print(strfind(strrep('x', 100000) .. '=1', '^([^=]*)=(%d+)$'))", "1\t100002"},
    };
    for (const Case& each : cases)
        EXPECT_THAT(run(each.source), HasSubstr(each.expected)) << each.source;

    std::string chain = "x = nil";
    for (int term = 0; term < 100000; ++term)
        chain += " or nil and 1";
    // Taken after the chain is built, so only the run counts, with the making of its state. A
    // steady clock does not jump when the system's time is set.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THAT(run(chain), HasSubstr("test.lua:1: expression too complex"));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

TEST(Lua4, ScriptsReachOnlyFilesBehindAliases) {
    TempFolder files{"data"};
    files.write("data/inside.lua", "return 1");
    // Lies beside the "data" folder, so the alias does not cover it; both its full path and a ".."
    // through the alias are tried.
    const std::string outside = files.write("outside.lua", "return 2");
    // Alias and file name are written in another case than on disk and must still be found.
    EXPECT_EQ(run("print(dofilepath('DATA:Inside.lua'))"), "1");
    for (const std::string& path : {outside, std::string("data:../outside.lua")})
        EXPECT_THAT(run("print(dofile('" + path + "'))"), testing::EndsWith("nil\tfile error"));
    // An `or` chain gives nil only if every name in it is nil, so one library or function that is
    // present would show here.
    EXPECT_EQ(run("print(os or io or debug or package or execute or openfile or loadstring or string)"), "nil");
    // The doubled backslash leaves the escape to Lua: the text starts with character 27 and "Lua",
    // the mark of a precompiled chunk, which is refused as a syntax error.
    EXPECT_EQ(run("print(dostring('\\27LuaQ'))"), "nil\tsyntax error");
    EXPECT_THAT(run("s = 'x' s:rep(2)"), HasSubstr("attempt to index"));
}

// A file too long for a trace's width is named once, by its last whole folders, before the message in Lua 4's words,
// as a short one is.
TEST(Lua4, AnErrorInAFileOfALongPathTellsItsPositionOnce) {
    TempFolder files{"data"};
    const std::string folders = "data/leveldata/campaign/averylongcampaignname/mission_fourteen";
    files.write(folders + "/the_mission_of_the_long_name.lua", "local t = nil\nprint(t.x)\n");
    files.write("data/short.lua", "local t = nil\nprint(t.x)\n");
    for (const std::string& path :
         {std::string(
              "data:leveldata/campaign/averylongcampaignname/mission_fourteen/the_mission_of_the_long_name.lua"),
          std::string("data:short.lua")}) {
        SCOPED_TRACE(path);
        ReportCapture reports;
        Scriptory lua;
        lua.RegisterDefaultLibs(Scriptory::AllLibs);
        EXPECT_FALSE(lua.LoadFile(path));
        const std::string error = lua.GetLastError();
        // The two paths have 95 and 14 characters. The shortened name, dots included, has exactly
        // 52, so one more whole folder would not fit in that width.
        const std::string file = path.size() > 52 ? "...mission_fourteen/the_mission_of_the_long_name.lua" : path;
        // Comparing for equality, not for a part, is what shows that the position is not repeated.
        EXPECT_EQ(error, file + ":2: attempt to index local `t' (a nil value)");
    }
}

// The translator finds most faults that keep a file from compiling, Lua's own compiler the rest, such as a function of
// too many locals; each names the file as an error of its run does.
TEST(Lua4, AFileThatDoesNotCompileIsNamedAsAnErrorOfItsRunNamesIt) {
    std::string manyLocals = "function f()\n";
    for (int local = 0; local <= 200; ++local)
        manyLocals += "local v" + std::to_string(local) + " = 1\n";
    manyLocals += "end\n";
    // The second case points into manyLocals, which must not change or go away from here on.
    const Case cases[] = {
        {"x = 1\nfunction f(\n  y = 2\n", ":3: `)' expected; last token read: `='"},
        {manyLocals.c_str(), ":202: function at line 1 has more than 200 local variables"},
    };
    const std::string folders = "data/leveldata/campaign/averylongcampaignname/mission_fourteen";
    const std::string path =
        "data:leveldata/campaign/averylongcampaignname/mission_fourteen/the_mission_of_the_long_name.lua";
    for (const auto& [source, expected] : cases) {
        SCOPED_TRACE(expected);
        TempFolder files{"data"};
        files.write(folders + "/the_mission_of_the_long_name.lua", source);
        ReportCapture reports;
        Scriptory lua;
        lua.RegisterDefaultLibs(Scriptory::AllLibs);
        EXPECT_FALSE(lua.LoadFile(path));
        const std::string named = "...mission_fourteen/the_mission_of_the_long_name.lua" + std::string(expected);
        EXPECT_EQ(lua.GetLastError(), named);
        // Exactly one warning, so the translator and the compiler do not both report the same
        // fault.
        EXPECT_THAT(reports.warnings, testing::ElementsAre(HasSubstr(named)));
    }
}
