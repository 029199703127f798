// Texts, lists and table walks as Lua 4.0 has them, and the helpers that translated scripts call.
#include "Math/Scalar.h"
#include "Scriptory/Language/Runtime.h"
#include "Util/Text.h"

#include <algorithm>
#include <compare>
#include <vector>

namespace Lua4 {
namespace {

constexpr int kPrintedDigits = 16;
// Registry name of the table in which nextSorted keeps the sorted key list of a table it is
// walking.
constexpr const char* kWalkCache = "Scriptory.walks";

/// A table key in the form that decides its place in a walk. The table keeps the text alive.
struct SortKey {
    // Members are compared in the order they are declared, so rank decides first: keys "b", 10,
    // "a" and 2 walk as 2, 10, "a", "b". Fields that do not apply keep their defaults and compare
    // equal; objects go by address.
    enum Rank { Number, Text, Other };

    Rank rank = Other;
    double number = 0;
    std::string_view text;
    const void* object = nullptr;

    SortKey(lua_State* lua, int index) {
        if (lua_type(lua, index) == LUA_TNUMBER) {
            rank = Number;
            number = lua_tonumber(lua, index);
        } else if (lua_type(lua, index) == LUA_TSTRING) {
            rank = Text;
            text = *luaToText(lua, index);
        } else {
            object = lua_topointer(lua, index);
        }
    }

    auto operator<=>(const SortKey&) const = default;
};

/// The position of the first key in a sorted list that comes after `key`.
int positionAfter(lua_State* lua, int list, const SortKey& key) {
    // Binary search over [first, end), which works even if `key` is not in the list. With 2, 10,
    // "a" and key 10: middle 2 is not after it, so first becomes 3; middle 3 is, so end becomes 3,
    // and 3 is returned.
    int first = 1;
    int end = static_cast<int>(lua_objlen(lua, list)) + 1;
    while (first < end) {
        const int middle = first + (end - first) / 2;
        lua_rawgeti(lua, list, middle);
        if (key < SortKey(lua, -1))
            end = middle;
        else
            first = middle + 1;
        lua_pop(lua, 1);
    }
    return first;
}

/// Pushes the first key from `position` on that is still in the table, and its value; moves `position` past it.
bool pushListedEntry(lua_State* lua, int table, int list, int& position) {
    // The list has no holes, so the first nil marks its end. Keys whose value is now nil are
    // skipped. Both indices must be absolute or pseudo, since the pushes here shift relative ones.
    while (lua_rawgeti(lua, list, position++), !lua_isnil(lua, -1)) {
        lua_pushvalue(lua, -1);
        lua_rawget(lua, table);
        if (!lua_isnil(lua, -1))
            return true;
        lua_pop(lua, 2);
    }
    lua_pop(lua, 1);
    return false;
}

int concat(lua_State* lua) {
    const int count = lua_gettop(lua);
    for (int index = 1; index <= count; ++index) {
        // Rewrites a number in place as text, so lua_concat meets only strings and does not apply
        // Lua's own number format.
        if (!luaToText(lua, index))
            return luaL_error(lua, "attempt to concat a %s value", luaL_typename(lua, index));
    }
    lua_concat(lua, count);
    return 1;
}

int raise(lua_State* lua) {
    if (!lua_isnumber(lua, 1) || !lua_isnumber(lua, 2))
        return luaL_error(lua, "attempt to perform arithmetic on a %s value",
                          luaL_typename(lua, lua_isnumber(lua, 1) ? 2 : 1));
    lua_pushnumber(lua, power(lua_tonumber(lua, 1), lua_tonumber(lua, 2)));
    return 1;
}

// Upvalues: the table, its sorted keys, the next position.
int stepWalk(lua_State* lua) {
    int position = static_cast<int>(lua_tointeger(lua, lua_upvalueindex(3)));
    // The loop's own arguments are ignored, as the place is kept in the third upvalue. Returning
    // nothing gives the loop a nil key, which ends it.
    if (!pushListedEntry(lua, lua_upvalueindex(1), lua_upvalueindex(2), position))
        return 0;
    lua_pushinteger(lua, position);
    lua_replace(lua, lua_upvalueindex(3));
    return 2;
}

int startWalk(lua_State* lua) {
    if (!lua_istable(lua, 1))
        return luaL_error(lua, "`for' table must be a table");
    pushSortedKeys(lua, 1);
    lua_pushinteger(lua, 1);
    lua_pushcclosure(lua, stepWalk, 3);
    return 1;
}

int pack(lua_State* lua) {
    const int count = lua_gettop(lua);
    lua_createtable(lua, count, 1);
    // The table goes below the arguments, and lua_rawseti pops the top, so they are stored last to
    // first. For (7, nil) the nil goes to 2, then 7 to 1, and `n` is 2, which still counts the
    // nil.
    lua_insert(lua, 1);
    for (int index = count; index > 0; --index)
        lua_rawseti(lua, 1, index);
    lua_pushinteger(lua, count);
    lua_setfield(lua, 1, "n");
    return 1;
}

}  // namespace

int pushHelpers(lua_State* lua) {
    // The translated chunk takes these in this order, after the globals. As a C function,
    // lua_gettop returns its argument count as the number of results, and so hands back all its
    // arguments.
    constexpr LuaCFunction kHelpers[] = {concat, raise, startWalk, pack, lua_gettop};
    lua_pushvalue(lua, LUA_GLOBALSINDEX);
    for (const LuaCFunction helper : kHelpers)
        lua_pushcfunction(lua, helper);
    return 1 + std::size(kHelpers);
}

int absoluteIndex(lua_State* lua, int index) {
    return index < 0 && index > LUA_REGISTRYINDEX ? lua_gettop(lua) + index + 1 : index;
}

void pushWeakTable(lua_State* lua, const char* name) {
    if (!luaL_newmetatable(lua, name))
        return;
    lua_createtable(lua, 0, 1);
    lua_pushliteral(lua, "k");
    lua_setfield(lua, -2, "__mode");
    lua_setmetatable(lua, -2);
}

int pushSortedKeys(lua_State* lua, int table) {
    table = absoluteIndex(lua, table);
    std::vector<std::pair<SortKey, int>> keys;
    lua_newtable(lua);
    for (lua_pushnil(lua); lua_next(lua, table);) {
        // The key must stay on top for the next lua_next, so a copy of it goes into the list.
        lua_pop(lua, 1);
        keys.emplace_back(SortKey(lua, -1), static_cast<int>(keys.size()) + 1);
        lua_pushvalue(lua, -1);
        lua_rawseti(lua, -3, keys.back().second);
    }
    const int count = static_cast<int>(keys.size());
    const auto before = [](const auto& a, const auto& b) { return a.first < b.first; };
    if (std::ranges::is_sorted(keys, before))
        return count;

    // Each SortKey carries its position in the first list, from which the second is filled. If "b"
    // and "a" came in that order, the sorted pairs are ("a", 2), ("b", 1), and slot 1 takes old
    // slot 2.
    std::ranges::sort(keys, before);
    lua_createtable(lua, count, 0);
    for (int index = 0; index < count; ++index) {
        lua_rawgeti(lua, -2, keys[index].second);
        lua_rawseti(lua, -2, index + 1);
    }
    lua_remove(lua, -2);
    return count;
}

// The keys are sorted when a walk starts, and remembered until it ends.
bool nextSorted(lua_State* lua, int table) {
    table = absoluteIndex(lua, table);
    // Works like lua_next: the key on top is replaced by the next key and its value, or just
    // removed at the end.
    const int key = lua_gettop(lua);
    const int cache = key + 1;
    const int list = key + 2;
    pushWeakTable(lua, kWalkCache);
    lua_pushvalue(lua, table);
    lua_rawget(lua, cache);
    // A nil key always sorts afresh. A list can be missing in mid-walk because another walk of the
    // same table has ended and dropped it; the place is therefore searched from the key, not
    // remembered.
    if (lua_isnil(lua, key) || lua_isnil(lua, list)) {
        lua_pop(lua, 1);
        pushSortedKeys(lua, table);
    }

    int position = lua_isnil(lua, key) ? 1 : positionAfter(lua, list, SortKey(lua, key));
    const bool found = pushListedEntry(lua, table, list, position);
    lua_pushvalue(lua, table);
    found ? lua_pushvalue(lua, list) : lua_pushnil(lua);
    lua_rawset(lua, cache);
    for (int index = list; index >= key; --index)
        lua_remove(lua, index);
    return found;
}

// Whole powers of whole numbers must come out exact, which the general routine does not promise.
double power(double base, double exponent) {
    constexpr int kExactBits = std::numeric_limits<double>::digits;
    constexpr double kExactLimit = std::uint64_t{1} << kExactBits;
    // Up to 2^53 a double holds every whole number, and for bases other than 0, 1 and -1 no
    // exponent above 53 stays within that. For 2 ^ -2 the product is 4 and the result 0.25.
    if (base == std::floor(base) && exponent == std::floor(exponent) && std::abs(exponent) <= kExactBits) {
        double product = 1;
        for (int factor = 0; factor < std::abs(exponent); ++factor)
            product *= base;
        if (std::abs(product) <= kExactLimit)
            return exponent < 0 ? 1 / product : product;
    }
    return exponent == 0.5 && base > 0 ? std::sqrt(base) : Math::pow(base, exponent);
}

}  // namespace Lua4

LuaType luaTypeOf(lua_State* lua, int index) {
    switch (lua_type(lua, index)) {
    case LUA_TNONE: return LuaType::None;
    case LUA_TNIL: return LuaType::Nil;
    case LUA_TNUMBER: return LuaType::Number;
    case LUA_TSTRING: return LuaType::String;
    case LUA_TTABLE: return LuaType::Table;
    case LUA_TFUNCTION: return LuaType::Function;
    // Booleans, light userdata and threads end up here too.
    default: return LuaType::UserData;
    }
}

void* luaTestUserData(lua_State* lua, int index, const char* type) {
    if (lua_type(lua, index) != LUA_TUSERDATA || !lua_getmetatable(lua, index))
        return nullptr;
    luaL_getmetatable(lua, type);
    const bool matches = lua_rawequal(lua, -1, -2);
    lua_pop(lua, 2);
    return matches ? lua_touserdata(lua, index) : nullptr;
}

std::string luaNumberText(double number) {
    return formatNumber(number, Lua4::kPrintedDigits);
}

std::optional<std::string_view> luaToText(lua_State* lua, int index) {
    if (lua_type(lua, index) == LUA_TNUMBER) {
        // The push below would shift a relative index. The slot ends up holding the string, which
        // keeps the returned view alive.
        index = Lua4::absoluteIndex(lua, index);
        luaPushText(lua, luaNumberText(lua_tonumber(lua, index)));
        lua_replace(lua, index);
    }
    std::size_t length = 0;
    const char* text = lua_tolstring(lua, index, &length);
    return text ? std::optional(std::string_view(text, length)) : std::nullopt;
}

void luaPushText(lua_State* lua, std::string_view text) {
    lua_pushlstring(lua, text.empty() ? "" : text.data(), text.size());
}

int luaGetN(lua_State* lua, int index) {
    index = Lua4::absoluteIndex(lua, index);
    const LuaStackGuard guard(lua);
    lua_pushliteral(lua, "n");
    lua_rawget(lua, index);
    // A numeric `n` wins over the keys. Without it the highest numeric key counts, holes or not:
    // keys 1 and 5 give 5.
    if (lua_type(lua, -1) == LUA_TNUMBER)
        return toInt(lua_tonumber(lua, -1));

    double highest = 0;
    for (lua_pushnil(lua); lua_next(lua, index); lua_pop(lua, 1)) {
        if (lua_type(lua, -2) == LUA_TNUMBER)
            highest = std::max(highest, lua_tonumber(lua, -2));
    }
    return toInt(highest);
}
