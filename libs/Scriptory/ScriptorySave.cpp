// Writing globals as Lua source, and reading that back without running any code.
#include "Orvask/FilePath.h"
#include "Scriptory/Language/Runtime.h"
#include "Scriptory/ScriptoryPrivate.h"
#include "Util/Text.h"
#include "Util/WideText.h"

#include <map>
#include <set>

namespace {

constexpr int kExactDigits = 17;
constexpr int kMaxInlineDepth = 24;
constexpr int kStackSlotsPerLevel = 8;
constexpr std::string_view kSharedTables = "_SHARED";

std::string numberLiteral(double number) {
    if (std::isnan(number))
        return "0/0";
    if (std::isinf(number))
        return number > 0 ? "1e999" : "-1e999";
    return formatNumber(number, kExactDigits);
}

bool isSaveable(lua_State* lua, int index) {
    std::u16string_view wide;
    return lua_isstring(lua, index) || lua_istable(lua, index) || LuaBinding::getArg(lua, index, wide);
}

/// The globals that the standard libraries bring are not a script's data.
bool isLibraryValue(lua_State* lua, int key) {
    if (lua_type(lua, key) != LUA_TSTRING)
        return false;
    const std::string_view name = *luaToText(lua, key);
    return name == "_VERSION" || name == "PI";
}

/// Calls `visit` with each saveable key and value on top of the stack, in sorted order.
template <class Visit>
void forEachSaveable(lua_State* lua, int table, Visit visit) {
    luaL_checkstack(lua, kStackSlotsPerLevel, "saving");
    table = Lua4::absoluteIndex(lua, table);
    const LuaStackGuard guard(lua);
    const int count = Lua4::pushSortedKeys(lua, table);
    for (int index = 1; index <= count; ++index) {
        const LuaStackGuard entryGuard(lua);
        lua_rawgeti(lua, -1, index);
        lua_pushvalue(lua, -1);
        lua_rawget(lua, table);
        if (isSaveable(lua, -2) && isSaveable(lua, -1))
            visit();
    }
}

/// Turns the entries of one table into assignments to globals. Most tables are written where they are used. Those that
/// are reached twice, or lie very deep, are created first in a local list and filled last, which keeps cycles intact.
class SourceWriter {
public:
    /// The variables to write are in the table on top of the stack.
    explicit SourceWriter(lua_State* lua) : m_lua(lua), m_guard(lua), m_variables(lua_gettop(lua)) {
        lua_newtable(lua);
        m_tableList = lua_gettop(lua);
        findTables();
    }

    std::string write() {
        if (!m_shared.empty())
            m_text += "local " + std::string(kSharedTables) + " = {}\n";
        for (const int number : m_shared)
            m_text += sharedName(number) + " = {}\n";
        writeAssignments(m_variables, Lua4::kGlobalsName);
        for (const int number : m_shared) {
            lua_rawgeti(m_lua, m_tableList, number);
            writeAssignments(-1, sharedName(number));
            lua_pop(m_lua, 1);
        }
        return std::move(m_text);
    }

private:
    static std::string sharedName(int number) { return std::string(kSharedTables) + strFormat("[%d]", number); }

    // Breadth first, since a script can chain tables deeper than any stack.
    void findTables() {
        findTablesIn(m_variables, 1);
        for (std::size_t done = 0; done < m_depths.size(); ++done) {
            lua_rawgeti(m_lua, m_tableList, static_cast<int>(done) + 1);
            findTablesIn(-1, m_depths[done] + 1);
            lua_pop(m_lua, 1);
        }
    }

    void findTablesIn(int table, int depth) {
        forEachSaveable(m_lua, table, [&] {
            noteTable(-2, depth);
            noteTable(-1, depth);
        });
    }

    void noteTable(int index, int depth) {
        if (!lua_istable(m_lua, index) || lua_rawequal(m_lua, index, LUA_GLOBALSINDEX))
            return;
        const auto [entry, isNew] =
            m_numbers.emplace(lua_topointer(m_lua, index), static_cast<int>(m_depths.size()) + 1);
        if (!isNew || depth % kMaxInlineDepth == 0)
            m_shared.insert(entry->second);
        if (isNew) {
            m_depths.push_back(depth);
            lua_pushvalue(m_lua, index);
            lua_rawseti(m_lua, m_tableList, entry->second);
        }
    }

    /// The key on top of the stack, below its value, if it can be written as a name.
    std::optional<std::string_view> keyName() const {
        const auto name = lua_type(m_lua, -2) == LUA_TSTRING ? luaToText(m_lua, -2) : std::nullopt;
        return name && Lua4::isName(*name) && name != kSharedTables && name != Lua4::kGlobalsName ? name : std::nullopt;
    }

    void writeEntry(int depth) {
        if (const auto name = keyName()) {
            m_text += *name;
        } else {
            m_text += "[";
            writeValue(-2, depth);
            m_text += "]";
        }
        m_text += " = ";
        writeValue(-1, depth);
    }

    void writeAssignments(int table, std::string_view owner) {
        forEachSaveable(m_lua, table, [&] {
            if (!keyName())
                m_text += owner;
            else if (owner != Lua4::kGlobalsName)
                m_text += std::string(owner) + ".";
            writeEntry(0);
            m_text += "\n";
        });
    }

    void writeValue(int index, int depth) {
        std::u16string_view wide;
        if (lua_type(m_lua, index) == LUA_TNUMBER)
            m_text += numberLiteral(lua_tonumber(m_lua, index));
        else if (lua_type(m_lua, index) == LUA_TSTRING)
            m_text += Lua4::quote(*luaToText(m_lua, index));
        else if (LuaBinding::getArg(m_lua, index, wide))
            m_text += Lua4::quote(wideToMultibyte(wide));
        else if (lua_rawequal(m_lua, index, LUA_GLOBALSINDEX))
            m_text += Lua4::kGlobalsName;
        else if (const int number = m_numbers.at(lua_topointer(m_lua, index)); m_shared.contains(number))
            m_text += sharedName(number);
        else
            writeConstructor(index, depth);
    }

    void writeConstructor(int table, int depth) {
        const auto newLine = [this](int indent) { m_text += "\n" + std::string(indent, '\t'); };
        m_text += "{";
        forEachSaveable(m_lua, table, [&] {
            newLine(depth + 1);
            writeEntry(depth + 1);
            m_text += ",";
        });
        if (m_text.back() != '{')
            newLine(depth);
        m_text += "}";
    }

    lua_State* m_lua;
    LuaStackGuard m_guard;
    int m_variables;                       // stack index
    int m_tableList = 0;                   // stack index of every table found, by its number
    std::map<const void*, int> m_numbers;  // from 1, in the order found
    std::vector<int> m_depths;
    std::set<int> m_shared;
    std::string m_text;
};

/// Pushes a table of the globals that are a script's data.
void pushScriptData(lua_State* lua) {
    lua_newtable(lua);
    const int data = lua_gettop(lua);
    forEachSaveable(lua, LUA_GLOBALSINDEX, [&] {
        if (!isLibraryValue(lua, -2))
            lua_rawset(lua, data);
    });
}

/// Saved tables lack their functions, so those of each old table are copied to the one that took its place.
void carryFunctionsOver(lua_State* lua, int oldTable, int newTable, std::set<const void*>& visited, int depth = 0) {
    if (depth > kMaxInlineDepth || !visited.insert(lua_topointer(lua, newTable)).second)
        return;
    luaL_checkstack(lua, kStackSlotsPerLevel, "restoring");
    const LuaStackGuard guard(lua);
    const int count = Lua4::pushSortedKeys(lua, oldTable);
    const int key = lua_gettop(lua) + 1;
    const int oldValue = key + 1;
    const int newValue = key + 2;
    for (int index = 1; index <= count; ++index) {
        lua_settop(lua, key - 1);
        lua_rawgeti(lua, -1, index);
        for (const int table : {oldTable, newTable}) {
            lua_pushvalue(lua, key);
            lua_rawget(lua, table);
        }
        if (lua_istable(lua, oldValue) && lua_istable(lua, newValue)) {
            carryFunctionsOver(lua, oldValue, newValue, visited, depth + 1);
        } else if (lua_isfunction(lua, oldValue) && lua_isnil(lua, newValue)) {
            lua_pop(lua, 1);
            lua_rawset(lua, newTable);
        }
    }
}

/// Sets each global named in a table to its value there, or to nil.
void assignGlobals(lua_State* lua, int table, bool clear) {
    forEachSaveable(lua, table, [&] {
        if (clear) {
            lua_pop(lua, 1);
            lua_pushnil(lua);
        }
        lua_rawset(lua, LUA_GLOBALSINDEX);
    });
}

/// Runs saved data over the globals or, with `replace`, in their place. A failure puts the old values back.
bool runData(lua_State* lua, std::string_view text, std::string_view name, bool replace) {
    const LuaStackGuard guard(lua);
    pushScriptData(lua);
    const int before = lua_gettop(lua);
    if (Lua4::compile(lua, text, name, Lua4::Dialect::DataOnly) != LuaStatus::Ok)
        return false;
    if (replace)
        assignGlobals(lua, before, true);
    if (luaCall(lua, 0, 0) != LuaStatus::Ok) {
        pushScriptData(lua);
        assignGlobals(lua, -1, true);
        assignGlobals(lua, before, false);
        return false;
    }
    std::set<const void*> visited;
    carryFunctionsOver(lua, before, LUA_GLOBALSINDEX, visited);
    return true;
}

}  // namespace

bool Scriptory::StartSave(std::string_view path) {
    ByteStreamProxy file = FilePath::OpenStream(path, StreamMode::Write);
    if (!file || !StartSave(*file))
        return false;
    m_private->saveFile = std::move(file);
    return true;
}

bool Scriptory::StartSave(ByteStream& stream) {
    if (const ByteStreamProxy unfinished = std::move(m_private->saveFile))
        unfinished->Discard();
    m_private->saveStream = &stream;
    m_private->saveFailed = false;
    return true;
}

bool Scriptory::SaveVar(std::string_view name) {
    const LuaStackGuard guard(m_lua);
    const std::string global(name);
    lua_newtable(m_lua);
    lua_getglobal(m_lua, global.c_str());
    if (!isSaveable(m_lua, -1))
        return false;
    lua_setfield(m_lua, -2, global.c_str());
    return writeSaved(SourceWriter(m_lua).write());
}

bool Scriptory::SaveAll() {
    return writeSaved(SaveGlobals());
}

bool Scriptory::writeSaved(std::string_view text) {
    const bool written = m_private->saveStream && m_private->saveStream->WriteText(text);
    m_private->saveFailed |= !written;
    return written;
}

bool Scriptory::EndSave() {
    const bool complete = std::exchange(m_private->saveStream, nullptr) && !m_private->saveFailed;
    const ByteStreamProxy file = std::move(m_private->saveFile);
    if (file && !complete)
        file->Discard();
    return complete && (!file || file->Close());
}

std::string Scriptory::SaveGlobals() const {
    const LuaStackGuard guard(m_lua);
    pushScriptData(m_lua);
    return SourceWriter(m_lua).write();
}

bool Scriptory::LoadDataFile(std::string_view path) {
    const std::optional<std::string> text = FilePath::ReadTextFile(path);
    return text && LoadDataText(*text, path);
}

bool Scriptory::LoadDataText(std::string_view text, std::string_view name) {
    return runData(m_lua, text, name, false);
}

bool Scriptory::RestoreGlobals(std::string_view text) {
    return runData(m_lua, text, "saved globals", true);
}
