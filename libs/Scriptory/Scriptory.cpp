// Running scripts and giving them functions. Tables are in ScriptoryTables.cpp, saving in ScriptorySave.cpp.
#include "Debug/Debug.h"
#include "Scriptory/LuaLibrary.h"
#include "Scriptory/ScriptoryPrivate.h"
#include "Scriptory/Standard/Standard.h"

#include <utility>

namespace {

constexpr std::size_t kMaxTextInChunkName = 40;

/// The name under which errors in a text given directly show it: its first line, in quotes.
std::string chunkNameOf(std::string_view text) {
    // With no line break find gives npos, so the limit decides: a single line of 60 characters is
    // cut to 40.
    return "\"" + std::string(text.substr(0, std::min(text.find('\n'), kMaxTextInChunkName))) + "\"";
}

/// Pushes a table of the globals that are functions.
void pushGlobalFunctions(lua_State* lua) {
    lua_newtable(lua);
    for (lua_pushnil(lua); lua_next(lua, LUA_GLOBALSINDEX); lua_pop(lua, 1)) {
        // The key's type is tested without converting it, because lua_tostring would turn a number
        // key into text in place and confuse lua_next.
        if (lua_type(lua, -2) == LUA_TSTRING && lua_isfunction(lua, -1)) {
            lua_pushvalue(lua, -2);
            lua_pushvalue(lua, -2);
            // Above the new table lie the walk's key and value and their copies, which puts the
            // table at -5. The copies are consumed; the originals carry the walk on.
            lua_rawset(lua, -5);
        }
    }
}

// Puts back each function of the snapshot, also where the file set the name to nil. Functions that
// the file added under new names stay. `functions` must be an absolute index, since the stack
// grows during the walk.
void restoreGlobalFunctions(lua_State* lua, int functions, std::string_view path) {
    for (lua_pushnil(lua); lua_next(lua, functions);) {
        const char* name = lua_tostring(lua, -2);
        lua_getglobal(lua, name);
        if (!lua_rawequal(lua, -1, -2))
            dbTracef("%s may not replace the function '%s'", std::string(path).c_str(), name);
        lua_pop(lua, 1);
        lua_setglobal(lua, name);
    }
}

}  // namespace

Scriptory::Scriptory(std::string_view name, std::uint64_t instructionBudget)
    : m_lua(Lua4::openState()), m_private(std::make_unique<Private>()) {
    m_private->name = name;
    SetInstructionBudget(instructionBudget);
    m_private->self = std::make_shared<Scriptory*>(this);
    PushGlobalTable();
}

Scriptory::~Scriptory() {
    // The weak pointers in the bindings expire here, before the state closes. ownBindings is
    // destroyed only after this body, when m_lua can no longer be used.
    m_private->self.reset();
    if (m_private->saveFile)
        m_private->saveFile->Discard();
    Lua4::closeState(m_lua);
}

const std::string& Scriptory::GetName() const {
    return m_private->name;
}

const std::string& Scriptory::GetLastError() const {
    return Lua4::contextOf(m_lua).lastError;
}

void Scriptory::HoldErrorReports(bool on) {
    Lua4::Context& context = Lua4::contextOf(m_lua);
    context.holdsReports = on;
    // Reports are held for runs started from the present depth: turned on at depth 0, this holds
    // those at depth 1, while what they start in turn lies deeper.
    context.heldDepth = context.callDepth + 1;
}

void Scriptory::ReportHeldError() {
    // The text is taken out before it is reported, so a second call finds it empty and does
    // nothing.
    if (std::string held = std::exchange(Lua4::contextOf(m_lua).heldReport, {}); !held.empty())
        Lua4::reportError(held);
}

void Scriptory::SetInstructionBudget(std::uint64_t instructions) {
    Lua4::setBudget(m_lua, instructions);
}

bool Scriptory::LoadFile(std::string_view path) {
    if (!m_private->protectsFunctions)
        return luaRunFile(m_lua, path) == LuaStatus::Ok;

    const LuaStackGuard guard(m_lua);
    pushGlobalFunctions(m_lua);
    const LuaStatus status = luaRunFile(m_lua, path);
    // The run leaves no results, so the snapshot is on top. This happens after a failed run too,
    // as the file may have replaced functions before its error.
    restoreGlobalFunctions(m_lua, lua_gettop(m_lua), path);
    return status == LuaStatus::Ok;
}

bool Scriptory::RunString(std::string_view text, bool fatal) {
    if (RunBuffer(text, chunkNameOf(text)))
        return true;
    if (fatal)
        dbFatalf("Script error: %s", GetLastError().c_str());
    return false;
}

bool Scriptory::RunBuffer(std::string_view text, std::string_view name) {
    return luaRunText(m_lua, text, name) == LuaStatus::Ok;
}

namespace {

// On success the function stays on top, ready for arguments to be pushed above it; otherwise the
// stack is back at its earlier height and nothing may be called.
bool keepIfFunction(lua_State* lua) {
    if (lua_isfunction(lua, -1))
        return true;
    lua_pop(lua, 1);
    return false;
}

}  // namespace

bool Scriptory::pushGlobalFunction(std::string_view name) {
    // The name is a view that need not end in a zero, so it is pushed as a value instead of going
    // through lua_getglobal.
    luaPushText(m_lua, name);
    lua_gettable(m_lua, LUA_GLOBALSINDEX);
    return keepIfFunction(m_lua);
}

bool Scriptory::pushReferencedFunction(int reference) {
    lua_rawgeti(m_lua, LUA_REGISTRYINDEX, reference);
    return keepIfFunction(m_lua);
}

bool Scriptory::callPushed(int argumentCount) {
    return luaCall(m_lua, argumentCount, 0) == LuaStatus::Ok;
}

int Scriptory::CreateRef(const LuaKey& key) {
    pushEntry(key);
    const int reference = luaL_ref(m_lua, LUA_REGISTRYINDEX);
    // luaL_ref pops the value, and for nil it takes no registry slot. The kNoRef given instead is
    // harmless later: CallRef finds no function under it, and luaL_unref ignores negative
    // references.
    return reference == LUA_REFNIL ? kNoRef : reference;
}

int Scriptory::CompileRef(std::string_view text) {
    if (Lua4::compile(m_lua, text, chunkNameOf(text), Lua4::Dialect::Full) != LuaStatus::Ok)
        return kNoRef;
    const int reference = luaL_ref(m_lua, LUA_REGISTRYINDEX);
    return reference == LUA_REFNIL ? kNoRef : reference;
}

void Scriptory::RemoveRef(int reference) {
    luaL_unref(m_lua, LUA_REGISTRYINDEX, reference);
}

void Scriptory::FunctionOverwriteProtection(bool on) {
    m_private->protectsFunctions = on;
}

void Scriptory::EnableGarbageCollect(bool on) {
    Lua4::contextOf(m_lua).collectsAutomatically = on;
    lua_gc(m_lua, on ? LUA_GCRESTART : LUA_GCSTOP, 0);
}

// Hosts call this on every update; a full collection is only worth its time once the state has grown by a quarter.
void Scriptory::GarbageCollect() {
    const Lua4::Context& context = Lua4::contextOf(m_lua);
    // After a collection that left 800 KB in use, calls return here until 1000 KB are reached.
    if (context.bytesInUse < m_private->bytesAfterCollection + m_private->bytesAfterCollection / 4)
        return;
    lua_gc(m_lua, LUA_GCCOLLECT, 0);
    // `context` is a reference, so this reads the count as the collection left it.
    m_private->bytesAfterCollection = context.bytesInUse;
    // In Lua 5.1 a full collection sets the threshold anew, which would quietly restart a
    // collector that EnableGarbageCollect had stopped.
    if (!context.collectsAutomatically)
        lua_gc(m_lua, LUA_GCSTOP, 0);
}

void Scriptory::RegisterDefaultLibs(unsigned mask) {
    // The bits are tested one by one: AllLibs, 15, opens both groups, while 12 opens nothing.
    if (mask & BaseLib) {
        Lua4::openBaseLibrary(m_lua);
        Lua4::openTableLibrary(m_lua);
        Lua4::openStringLibrary(m_lua);
    }
    if (mask & MathLib)
        Lua4::openMathLibrary(m_lua);
}

bool Scriptory::RegisterLibrary(std::string_view name) {
    LuaLibrary* library = LuaLibMan::FindLibrary(name);
    // The bindings are kept by the library, not by this state, so removing the library also takes
    // its functions out of here.
    return library && library->Register(*this);
}

bool Scriptory::DeRegisterLibrary(std::string_view name) {
    LuaLibrary* library = LuaLibMan::FindLibrary(name);
    return library && library->Unregister(*this);
}

void Scriptory::RegisterCFunc(std::string_view name, LuaCFunction function) {
    keep(LuaBinding::makeRawFunction(name, function));
}

void Scriptory::keep(LuaBinding::Function function) {
    // Held in the state's own list, the binding lasts until the state is destroyed.
    m_private->ownBindings.emplace_back(*this, std::move(function));
}

void Scriptory::SetOnRegister(NameHook hook) {
    // Only stores the hook: functions bound earlier are not announced, so a host that wants their
    // names sets it before binding.
    m_private->onRegister = std::move(hook);
}

void Scriptory::SetOnClear(NameHook hook) {
    m_private->onClear = std::move(hook);
}
