// Entering, walking, reading and writing tables.
#include "Debug/Debug.h"
#include "Scriptory/Language/Runtime.h"
#include "Scriptory/ScriptoryPrivate.h"
#include "Util/Text.h"
#include "Util/WideText.h"

#include <algorithm>

namespace {

/// Reads a text and keeps at most `maxLength` of its characters.
template <class Text>
bool getCut(const Scriptory& lua, const LuaKey& key, Text& out, std::size_t maxLength) {
    if (!lua.Get(key, out))
        return false;
    // Without the min, resize would pad a shorter text with zero characters: with a limit of 4,
    // "abcdef" becomes "abcd" but "ab" stays "ab".
    out.resize(std::min(out.size(), maxLength));
    return true;
}

/// The number that a key names, if it is written just as Entries() would write it.
std::optional<double> keyNumber(const std::string& key) {
    if (key.empty() || !(isAsciiDigit(key.front()) || key.front() == '-'))
        return std::nullopt;
    const std::optional<double> number = tryParseDouble(key);
    // The round trip rejects other spellings of a number. "12" gives 12 and then "12" again, so it
    // is a number; "012" also gives 12 but does not match, so it stays a text key.
    return number && luaNumberText(*number) == key ? number : std::nullopt;
}

/// Pushes the key as the table on top of the stack has it: a number, unless only the text is there.
void pushKey(lua_State* lua, const std::string& key) {
    // Expects the candidate key on top and the table just below it, and leaves both there. The
    // lookup consumes a copy of the key.
    const auto isPresent = [lua] {
        lua_pushvalue(lua, -1);
        lua_rawget(lua, -3);
        const bool present = !lua_isnil(lua, -1);
        lua_pop(lua, 1);
        return present;
    };
    const std::optional<double> number = keyNumber(key);
    if (number) {
        lua_pushnumber(lua, *number);
        if (isPresent())
            return;
        lua_pop(lua, 1);
    }
    luaPushText(lua, key);
    // Neither form is there, so the number wins and a new entry under "3" is created as t[3]. If
    // both forms exist, the number was already chosen above.
    if (number && !isPresent()) {
        lua_pop(lua, 1);
        lua_pushnumber(lua, *number);
    }
}

/// Reads the value on top of the stack, which must be of just that type.
template <class T>
bool readTop(lua_State* lua, T& out) {
    // The exact type is compared because lua_isstring also accepts numbers and lua_isnumber
    // accepts texts such as "5". Every T but std::string, bool included, is read from a number.
    constexpr int kType = std::is_same_v<T, std::string> ? LUA_TSTRING : LUA_TNUMBER;
    return lua_type(lua, -1) == kType && LuaBinding::getArg(lua, -1, out);
}

// Reads a list from index 1 up to the first element that is missing or of another type. For
// numbers, {4, 5, "x", 7} gives 4 and 5 and still counts as success, as does an empty table. If
// the value is no table, `out` keeps its contents.
template <class T>
bool readTop(lua_State* lua, std::vector<T>& out) {
    if (!lua_istable(lua, -1))
        return false;
    out.clear();
    for (T element{}; lua_rawgeti(lua, -1, static_cast<int>(out.size()) + 1), readTop(lua, element); lua_pop(lua, 1))
        out.push_back(element);
    // The element that ended the loop is still on the stack, since the loop's own pop runs only
    // after an element was accepted.
    lua_pop(lua, 1);
    return true;
}

// Pops the value whether or not it could be read, so a caller that pushed one entry needs no stack
// guard.
template <class T>
bool pop(lua_State* lua, T& out) {
    const bool found = readTop(lua, out);
    lua_pop(lua, 1);
    return found;
}

/// Whether the value on top of the stack is there and, if a number, not 0; popped.
bool popIsTrue(lua_State* lua) {
    // This answer stands for everything but numbers: pop() overwrites it only when the value is a
    // number, so a text or a table stays true and nil stays false.
    bool isTrue = !lua_isnil(lua, -1);
    pop(lua, isTrue);
    return isTrue;
}

// Fills the front of `out` and returns how many elements were written; the rest keeps its old
// contents. Five numbers read into room for three give 3, and a value that is no table gives 0.
template <class T>
std::size_t popArray(lua_State* lua, std::span<T> out) {
    std::vector<T> values;
    pop(lua, values);
    const std::size_t count = std::min(values.size(), out.size());
    std::copy_n(values.begin(), count, out.begin());
    return count;
}

// A short list is accepted: {1, 2} read into three components sets the first two, leaves the third
// as it was and returns true. Only a list without a leading number fails.
bool popComponents(lua_State* lua, std::initializer_list<float*> components) {
    std::vector<float> values;
    pop(lua, values);
    for (std::size_t index = 0; index < std::min(values.size(), components.size()); ++index)
        *components.begin()[index] = values[index];
    return !values.empty();
}

// Leaves a new table on the stack with the values at 1, 2, 3 and so on, the numbering that
// readTop() expects when it reads a list back.
template <class T>
void pushList(lua_State* lua, std::span<const T> values) {
    lua_createtable(lua, static_cast<int>(values.size()), 0);
    int index = 0;
    for (const T& value : values) {
        LuaBinding::pushResult(lua, value);
        lua_rawseti(lua, -2, ++index);
    }
}

}  // namespace

// Leaves exactly one value on the stack, nil if the entry is missing; the caller must pop it or
// hold a guard. The table has to be pushed before the key, because pushKey() looks into it to
// choose between number and text.
void Scriptory::pushEntry(const LuaKey& key) const {
    lua_rawgeti(m_lua, LUA_REGISTRYINDEX, m_private->levels.back().table);
    pushKey(m_lua, key.text());
    lua_gettable(m_lua, -2);
    lua_remove(m_lua, -2);
}

// The globals, the first level, are the state's own table: they need no reference.
void Scriptory::pushEntry(KeptName name) const {
    if (m_private->levels.size() == 1) {
        lua_rawgeti(m_lua, LUA_REGISTRYINDEX, name.m_reference);
        lua_gettable(m_lua, LUA_GLOBALSINDEX);
        return;
    }
    lua_rawgeti(m_lua, LUA_REGISTRYINDEX, m_private->levels.back().table);
    lua_rawgeti(m_lua, LUA_REGISTRYINDEX, name.m_reference);
    lua_gettable(m_lua, -2);
    lua_remove(m_lua, -2);
}

// Holds the text in the registry, so that later lookups push it by reference instead of building
// the string again. Each call takes a new registry slot, even for the same name, so keep the
// result rather than calling this per lookup.
Scriptory::KeptName Scriptory::KeepName(std::string_view name) {
    luaPushText(m_lua, name);
    return KeptName(luaL_ref(m_lua, LUA_REGISTRYINDEX));
}

// Takes the value from the top of the stack and stores it in the current table. The value lies
// below the table and key pushed here, so a copy is stored and the original is popped along with
// the table. Storing nil removes the entry.
void Scriptory::popIntoEntry(const LuaKey& key) {
    lua_rawgeti(m_lua, LUA_REGISTRYINDEX, m_private->levels.back().table);
    pushKey(m_lua, key.text());
    lua_pushvalue(m_lua, -3);
    lua_settable(m_lua, -3);
    lua_pop(m_lua, 2);
}

// Takes the table from the top of the stack. The registry reference keeps it from being collected
// while it is entered, even if a script drops it meanwhile. The new level starts with a fresh
// walk.
void Scriptory::popIntoCurrentTable() {
    m_private->levels.push_back({luaL_ref(m_lua, LUA_REGISTRYINDEX)});
}

// Adds a level in either case. If the key holds no table, an empty one that is attached to nothing
// is entered: reads find nothing there, and writes do not reach the outer table.
Scriptory::TableScope Scriptory::Enter(const LuaKey& key) {
    const bool found = PushTable(key);
    if (!found) {
        lua_newtable(m_lua);
        popIntoCurrentTable();
    }
    return {*this, found};
}

Scriptory::TableScope Scriptory::EnterOrCreate(const LuaKey& key) {
    PushTableEx(key);
    return {*this, true};
}

// Adds no level when it returns false, so only a successful call is to be matched by PopTable().
bool Scriptory::PushTable(const LuaKey& key) {
    const LuaStackGuard guard(m_lua);
    pushEntry(key);
    if (!lua_istable(m_lua, -1))
        return false;
    popIntoCurrentTable();
    return true;
}

// A value of another type under the key, such as a number, is replaced by a new table.
void Scriptory::PushTableEx(const LuaKey& key) {
    if (!PushTable(key))
        AddTable(key);
}

void Scriptory::AddTable(const LuaKey& key) {
    lua_newtable(m_lua);
    // Two copies are needed, as each of the next two calls consumes one. The entry must be stored
    // first: once the new table is the current one, it would be stored inside itself.
    lua_pushvalue(m_lua, -1);
    popIntoEntry(key);
    popIntoCurrentTable();
}

void Scriptory::PushGlobalTable() {
    lua_pushvalue(m_lua, LUA_GLOBALSINDEX);
    popIntoCurrentTable();
}

void Scriptory::PopTable() {
    // The globals always stay as the first level, so levels.back() remains valid however often
    // this is called.
    if (m_private->levels.size() == 1)
        return;
    RemoveRef(m_private->levels.back().table);
    m_private->levels.pop_back();
}

// Returns a copy in sorted key order, so the table may be changed while the result is being used.
// Keys that have no text form are left out, and CountEntry() does not count them either.
std::vector<Scriptory::Entry> Scriptory::Entries() const {
    const LuaStackGuard guard(m_lua);
    lua_rawgeti(m_lua, LUA_REGISTRYINDEX, m_private->levels.back().table);
    const int table = lua_gettop(m_lua);
    const int count = Lua4::pushSortedKeys(m_lua, table);
    std::vector<Entry> entries;
    for (int index = 1; index <= count; ++index) {
        lua_rawgeti(m_lua, -1, index);
        lua_pushvalue(m_lua, -1);
        lua_rawget(m_lua, table);
        if (const auto key = luaToText(m_lua, -2))
            entries.push_back({std::string(*key), luaTypeOf(m_lua, -1)});
        lua_pop(m_lua, 2);
    }
    return entries;
}

int Scriptory::CountEntry() const {
    return static_cast<int>(Entries().size());
}

// Uses the walk stored in the current level, so entering another table and walking it does not
// disturb the one outside. At the end `key` and `type` keep their last values.
bool Scriptory::NextEntry(std::string& key, LuaType& type) {
    Iterator& walk = m_private->levels.back().walk;
    if (!NextEntry(walk))
        return false;
    key = walk.key;
    type = walk.type;
    return true;
}

bool Scriptory::NextEntry(Iterator& iterator) const {
    auto& remaining = iterator.m_remaining;
    if (!remaining)
        std::ranges::reverse(remaining.emplace(Entries()));
    if (remaining->empty()) {
        // Dropping the used-up list makes the next call start over with the entries of the table
        // that is current then.
        remaining.reset();
        return false;
    }
    static_cast<Entry&>(iterator) = std::move(remaining->back());
    remaining->pop_back();
    return true;
}

void Scriptory::ForEachTable(const std::function<void(const std::string& key)>& visit) {
    for (const Entry& entry : Entries()) {
        // The visited table is the current one during the call, so `visit` can read its fields
        // directly. Entries that are no tables are skipped.
        if (const TableScope table = Enter(entry.key))
            visit(entry.key);
    }
}

LuaType Scriptory::GetType(const LuaKey& key) const {
    const LuaStackGuard guard(m_lua);
    pushEntry(key);
    return luaTypeOf(m_lua, -1);
}

bool Scriptory::Get(const LuaKey& key, std::u16string& out) const {
    const LuaStackGuard guard(m_lua);
    pushEntry(key);
    std::string text;
    if (!readTop(m_lua, text))
        return LuaBinding::getArg(m_lua, -1, out);
    out = toWide(text);
    return true;
}

bool Scriptory::GetString(const LuaKey& key, std::string& out, std::size_t maxLength) const {
    return getCut(*this, key, out, maxLength);
}

bool Scriptory::GetWString(const LuaKey& key, std::u16string& out, std::size_t maxLength) const {
    return getCut(*this, key, out, maxLength);
}

// A text that looks like a number, such as "5", is refused.
bool Scriptory::Get(const LuaKey& key, double& out) const {
    pushEntry(key);
    return pop(m_lua, out);
}

bool Scriptory::Get(const LuaKey& key, float& out) const {
    pushEntry(key);
    return pop(m_lua, out);
}

bool Scriptory::Get(KeptName name, double& out) const {
    pushEntry(name);
    return pop(m_lua, out);
}

bool Scriptory::Get(KeptName name, float& out) const {
    pushEntry(name);
    return pop(m_lua, out);
}

// Stricter than IsTrue(): only a number is accepted, so a text or table returns false and leaves
// `out` alone.
bool Scriptory::Get(const LuaKey& key, bool& out) const {
    pushEntry(key);
    return pop(m_lua, out);
}

// A number is true unless 0; any other value that is there is true. Asking twice gave the same value twice, so one
// lookup serves for both questions.
bool Scriptory::IsTrue(const LuaKey& key) const {
    pushEntry(key);
    return popIsTrue(m_lua);
}

bool Scriptory::IsTrue(KeptName name) const {
    pushEntry(name);
    return popIsTrue(m_lua);
}

bool Scriptory::Get(const LuaKey& key, std::string& out) const {
    pushEntry(key);
    return pop(m_lua, out);
}

bool Scriptory::Get(const LuaKey& key, std::vector<double>& out) const {
    pushEntry(key);
    return pop(m_lua, out);
}

bool Scriptory::Get(const LuaKey& key, std::vector<float>& out) const {
    pushEntry(key);
    return pop(m_lua, out);
}

bool Scriptory::Get(const LuaKey& key, std::vector<int>& out) const {
    pushEntry(key);
    return pop(m_lua, out);
}

bool Scriptory::Get(const LuaKey& key, std::vector<std::string>& out) const {
    pushEntry(key);
    return pop(m_lua, out);
}

bool Scriptory::Get(const LuaKey& key, vector2& out) const {
    pushEntry(key);
    return popComponents(m_lua, {&out.x, &out.y});
}

bool Scriptory::Get(const LuaKey& key, vector3& out) const {
    pushEntry(key);
    return popComponents(m_lua, {&out.x, &out.y, &out.z});
}

bool Scriptory::Get(const LuaKey& key, vector4& out) const {
    pushEntry(key);
    return popComponents(m_lua, {&out.x, &out.y, &out.z, &out.w});
}

std::size_t Scriptory::GetFloatArray(const LuaKey& key, std::span<float> out) const {
    pushEntry(key);
    return popArray(m_lua, out);
}

std::size_t Scriptory::GetIntArray(const LuaKey& key, std::span<int> out) const {
    pushEntry(key);
    return popArray(m_lua, out);
}

std::size_t Scriptory::GetByteArray(const LuaKey& key, std::span<std::uint8_t> out) const {
    pushEntry(key);
    return popArray(m_lua, out);
}

void Scriptory::SetNumber(const LuaKey& key, double value) {
    lua_pushnumber(m_lua, value);
    popIntoEntry(key);
}

void Scriptory::SetString(const LuaKey& key, std::string_view text) {
    luaPushText(m_lua, text);
    popIntoEntry(key);
}

// Stored as an ordinary Lua string, so GetString() can read it too.
void Scriptory::SetWString(const LuaKey& key, std::u16string_view text) {
    luaPushText(m_lua, wideToMultibyte(text));
    popIntoEntry(key);
}

// Puts a new table under the key, so nothing of a longer earlier list remains.
void Scriptory::SetNumberArray(const LuaKey& key, std::span<const double> values) {
    pushList(m_lua, values);
    popIntoEntry(key);
}

void Scriptory::SetNumberArray(const LuaKey& key, std::span<const float> values) {
    pushList(m_lua, values);
    popIntoEntry(key);
}

void Scriptory::SetIntArray(const LuaKey& key, std::span<const int> values) {
    pushList(m_lua, values);
    popIntoEntry(key);
}

void Scriptory::SetByteArray(const LuaKey& key, std::span<const std::uint8_t> values) {
    pushList(m_lua, values);
    popIntoEntry(key);
}

void Scriptory::SetStringArray(const LuaKey& key, std::span<const std::string> values) {
    pushList(m_lua, values);
    popIntoEntry(key);
}

// Assigning nil is how Lua removes a key; if the key is absent, nothing changes.
void Scriptory::ClearVariable(const LuaKey& key) {
    lua_pushnil(m_lua);
    popIntoEntry(key);
}
