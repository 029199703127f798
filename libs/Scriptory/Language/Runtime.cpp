// Opening interpreters, compiling, calling, and the way of errors.
#include "Scriptory/Language/Runtime.h"

#include "Orvask/FilePath.h"
#include "Scriptory/Scriptory.h"
#include "Util/Text.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace Lua4 {
namespace {

constexpr std::size_t kMemoryLimit = std::size_t{512} << 20;  // for each state, so that a runaway script only fails
constexpr int kMaxTracebackLines = 12;
// The budget is counted in steps of this many instructions: a step costs one call of a hook, which is nothing beside
// the step's own work, and lets a call run at most this much past its budget.
constexpr int kInstructionsPerCount = 1000;

LuaOutputFunc s_errorFunc = nullptr;
LuaOutputFunc s_printFunc = nullptr;

void* allocate(void* owner, void* block, std::size_t oldSize, std::size_t newSize) {
    std::size_t& bytesInUse = static_cast<Context*>(owner)->bytesInUse;
    if (newSize > oldSize && newSize - oldSize > kMemoryLimit - bytesInUse)
        return nullptr;
    void* resized = nullptr;
    if (newSize == 0)
        std::free(block);
    else if (!(resized = std::realloc(block, newSize)))
        return nullptr;
    bytesInUse += newSize - oldSize;
    return resized;
}

void rethrowPending(lua_State* lua) {
    if (const std::exception_ptr pending = std::exchange(contextOf(lua).pendingException, nullptr))
        std::rethrow_exception(pending);
}

int panic(lua_State* lua) {
    rethrowPending(lua);
    dbFatalf("Script error: %s", luaToText(lua, -1).value_or("").data());
}

int callFirstUpvalue(lua_State* lua) {
    return lua_tocfunction(lua, lua_upvalueindex(1))(lua);
}

constexpr LuaCFunction callGuarded = guarded<callFirstUpvalue>;

constexpr std::size_t kShownWidth = LUA_IDSIZE - sizeof(" '...' ");  // what Lua leaves a file's name
// Lua's compiler gives a file's name more room in its messages than its run time does; its headers do not say how much.
constexpr std::size_t kCompilerSourceSize = 80;
constexpr std::size_t kCompilerWidth = kCompilerSourceSize - sizeof(" '...' ");

/// A file as Lua's compiler names it in its messages: a long name by its last characters, wherever they begin.
std::string compilerName(std::string_view file) {
    return file.size() <= kCompilerWidth ? std::string(file)
                                         : "..." + std::string(file.substr(file.size() - kCompilerWidth));
}

/// A file as traces name it: Lua's own short form, in the same width, but cut where a folder begins, so that the names
/// left are whole.
std::string shownName(std::string_view file) {
    if (file.size() <= kShownWidth)
        return std::string(file);
    std::string_view tail = file.substr(file.size() - kShownWidth);
    if (const std::size_t folder = tail.find_first_of("/\\"); folder != std::string_view::npos)
        tail.remove_prefix(folder + 1);
    return "..." + std::string(tail);
}

std::string shownSource(const lua_Debug& frame) {
    const std::string_view source = frame.source ? frame.source : "";
    return source.starts_with('@') ? shownName(source.substr(1)) : frame.short_src;
}

/// "file:line: " of the innermost script function, as traces name the file or, with `asLua`, as Lua's own messages do.
std::string scriptPosition(lua_State* lua, bool asLua = false) {
    lua_Debug frame;
    for (int level = 0; lua_getstack(lua, level, &frame); ++level) {
        lua_getinfo(lua, "Sl", &frame);
        if (frame.currentline > 0)
            return strFormat("%s:%d: ", asLua ? frame.short_src : shownSource(frame).c_str(), frame.currentline);
    }
    return {};
}

/// The message as Lua 4.0 words it: with no position, and names quoted `like this'.
std::string bareMessage(lua_State* lua, std::string message) {
    const std::string position = scriptPosition(lua, true);  // the position that Lua put before its message
    if (position.empty() || !message.starts_with(position))
        return message;
    message.erase(0, position.size());
    if (const std::size_t name = message.find(" '"); name != std::string::npos)
        message[name + 1] = '`';
    return message;
}

// Once over its budget, a call fails at the next instruction, wherever it runs, until the call from the host has
// unwound: a script's own protected calls cannot keep it going. The error is reported once, at the first.
void countInstructions(lua_State* lua, lua_Debug*) {
    Context& context = contextOf(lua);
    if (context.overBudget) {
        context.errorHandled = true;
    } else {
        context.spent += kInstructionsPerCount;
        if (context.spent <= context.budget)
            return;
        context.overBudget = true;
        lua_sethook(lua, countInstructions, LUA_MASKCOUNT, 1);
    }
    lua_pushstring(
        lua,
        strFormat("ran past its budget of %llu instructions", static_cast<unsigned long long>(context.budget)).c_str());
    lua_error(lua);
}

/// Counts the calls that are running; the outermost starts and ends the budget of a call from the host.
class CallScope {
public:
    explicit CallScope(lua_State* lua) : m_lua(lua), m_context(contextOf(lua)) {
        if (++m_context.callDepth == m_context.heldDepth)
            m_context.heldReport.clear();
        if (m_context.callDepth == 1 && m_context.budget)
            restartBudget();
    }
    CallScope(const CallScope&) = delete;
    ~CallScope() {
        if (--m_context.callDepth == 0 && m_context.overBudget)
            restartBudget();
    }

private:
    void restartBudget() {
        m_context.spent = 0;
        m_context.overBudget = false;
        lua_sethook(m_lua, countInstructions, LUA_MASKCOUNT, kInstructionsPerCount);
    }

    lua_State* m_lua;
    Context& m_context;
};

/// Runs where the error was raised, with the failing functions still on the stack.
int handleError(lua_State* lua) {
    Context& context = contextOf(lua);
    if (context.pendingException || context.errorHandled)
        return 1;
    const std::string message = bareMessage(lua, std::string(luaToText(lua, 1).value_or("error")));
    context.lastError = scriptPosition(lua) + message;

    lua_getglobal(lua, "_ERRORMESSAGE");
    if (lua_isfunction(lua, -1) && !context.overBudget) {  // a script's handler would have no instruction to run
        luaPushText(lua, message);
        lua_call(lua, 1, 0);
    } else {
        reportOrHold(lua, context.lastError + luaTraceback(lua));
    }
    return 1;
}

}  // namespace

lua_State* openState() {
    auto context = std::make_unique<Context>();
    lua_State* lua = lua_newstate(allocate, context.get());
    if (!lua)
        dbFatalf("Not enough memory for a script state");
    context.release();
    lua_atpanic(lua, panic);
    return lua;
}

void closeState(lua_State* lua) {
    const std::unique_ptr<Context> context(&contextOf(lua));
    lua_close(lua);
}

Context& contextOf(lua_State* lua) {
    void* context = nullptr;
    lua_getallocf(lua, &context);
    return *static_cast<Context*>(context);
}

void setBudget(lua_State* lua, std::uint64_t instructions) {
    Context& context = contextOf(lua);
    context.budget = instructions;
    if (instructions)
        lua_sethook(lua, countInstructions, LUA_MASKCOUNT, kInstructionsPerCount);
    else if (!context.overBudget)
        lua_sethook(lua, nullptr, 0, 0);
}

LuaStatus compile(lua_State* lua, std::string_view source, std::string_view name, Dialect dialect) {
    const std::string file(name);
    std::string error;
    try {
        const std::string chunk = translate(source, dialect);
        if (luaL_loadbuffer(lua, chunk.data(), chunk.size(), ("@" + file).c_str()) == 0) {
            lua_call(lua, pushHelpers(lua), 1);
            return LuaStatus::Ok;
        }
        error = lua_tostring(lua, -1);
        lua_pop(lua, 1);
        // Lua's compiler names the file its own way; a run-time error names it as traces do, and so does this one.
        if (const std::string cut = compilerName(file) + ":"; error.starts_with(cut))
            error.replace(0, cut.size(), shownName(file) + ":");
    } catch (const SyntaxError& fault) {
        error = strFormat("%s:%d: %s", shownName(file).c_str(), fault.line, fault.message.c_str());
    }

    // Raising it gives a script's own handler its turn.
    luaPushFunction(lua, lua_error);
    luaPushText(lua, error);
    luaCall(lua, 1, 0);
    return LuaStatus::SyntaxError;
}

int defaultErrorMessage(lua_State* lua) {
    reportOrHold(lua, scriptPosition(lua) + luaL_checkstring(lua, 1) + luaTraceback(lua));
    return 0;
}

void keepCaughtException(lua_State* lua) {
    contextOf(lua).pendingException = std::current_exception();
}

int raiseKeptException(lua_State* lua) {
    lua_pushnil(lua);
    return lua_error(lua);
}

void reportOrHold(lua_State* lua, const std::string& message) {
    Context& context = contextOf(lua);
    if (context.holdsReports)
        context.heldReport = message;
    else
        reportError(message);
}

void reportError(const std::string& message) {
    if (s_errorFunc)
        s_errorFunc(message.c_str());
    else
        dbWarningf("%s", message.c_str());
}

void printLine(const std::string& text) {
    if (s_printFunc)
        s_printFunc(text.c_str());
    else
        dbTracef("%s", text.c_str());
}

}  // namespace Lua4

void LuaSetErrorFunc(LuaOutputFunc function) {
    Lua4::s_errorFunc = function;
}

void LuaSetPrintFunc(LuaOutputFunc function) {
    Lua4::s_printFunc = function;
}

LuaOutputFunc LuaGetPrintFunc() {
    return Lua4::s_printFunc;
}

void luaPushFunction(lua_State* lua, LuaCFunction function, int upvalues) {
    lua_pushcfunction(lua, function);
    lua_insert(lua, -upvalues - 1);
    lua_pushcclosure(lua, Lua4::callGuarded, upvalues + 1);
}

LuaStatus luaCall(lua_State* lua, int argumentCount, int resultCount) {
    const Lua4::CallScope scope(lua);
    const int handler = lua_gettop(lua) - argumentCount;
    // Where the function comes from, for the errors that are raised with no script position.
    lua_Debug called;
    lua_pushvalue(lua, handler);
    lua_getinfo(lua, ">S", &called);
    luaPushFunction(lua, Lua4::handleError);
    lua_insert(lua, handler);
    const int code = lua_pcall(lua, argumentCount, resultCount, handler);
    lua_remove(lua, handler);
    if (code == 0)
        return LuaStatus::Ok;

    Lua4::Context& context = Lua4::contextOf(lua);
    lua_pop(lua, 1);
    context.errorHandled = false;
    Lua4::rethrowPending(lua);
    if (code != LUA_ERRRUN) {
        context.lastError = std::string(called.short_src) + ": " +
                            (code == LUA_ERRMEM ? "not enough memory for the script" : "error in error handling");
        Lua4::reportOrHold(lua, context.lastError);
    }
    // A call within the held one may be caught by the script, or be a file that it runs: its error is reported as ever.
    if (context.callDepth > context.heldDepth && !context.heldReport.empty())
        Lua4::reportError(std::exchange(context.heldReport, {}));
    if (code == LUA_ERRRUN)
        return LuaStatus::RunError;
    return code == LUA_ERRMEM ? LuaStatus::MemoryError : LuaStatus::HandlerError;
}

bool luaCallGlobal(lua_State* lua, std::string_view name) {
    const LuaStackGuard guard(lua);
    luaPushText(lua, name);
    lua_gettable(lua, LUA_GLOBALSINDEX);
    return lua_isfunction(lua, -1) && luaCall(lua, 0, 0) == LuaStatus::Ok;
}

LuaStatus luaRunText(lua_State* lua, std::string_view text, std::string_view name, int resultCount) {
    const LuaStatus status = Lua4::compile(lua, text, name, Lua4::Dialect::Full);
    return status == LuaStatus::Ok ? luaCall(lua, 0, resultCount) : status;
}

LuaStatus luaRunFile(lua_State* lua, std::string_view path, int resultCount) {
    const std::optional<std::string> text = FilePath::ReadTextFile(path);
    // Named as the data spells it, so that a trace shows the file as the modder wrote it.
    return text ? luaRunText(lua, *text, FilePath::Spelled(path), resultCount) : LuaStatus::FileError;
}

std::string luaTraceback(lua_State* lua) {
    std::string text;
    int lines = 0;
    lua_Debug frame;
    for (int level = 0; lines < Lua4::kMaxTracebackLines && lua_getstack(lua, level, &frame); ++level) {
        lua_getinfo(lua, "Sln", &frame);
        if (frame.currentline <= 0)
            continue;
        text += strFormat("\n    at %s:%d", Lua4::shownSource(frame).c_str(), frame.currentline);
        if (frame.name)
            text += strFormat(" in %s", frame.name);
        ++lines;
    }
    return text;
}
