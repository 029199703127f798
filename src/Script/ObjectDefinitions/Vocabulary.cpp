/*
 * Turns the Lua stack of the running native function into checked C++ values, and a wrong one into
 * a fatal error that names its place in the script. An Arguments object walks the stack from left
 * to right, and each read moves it on by one. The forms with a message check the type first and
 * then call the plain forms, which check the size of numbers.
 */
#include "Script/ObjectDefinitions/Vocabulary.h"

#include "Sim/PresentationReaders.h"

#include "Math/Scalar.h"
#include "Script/ScriptModules.h"
#include "Script/ScriptState.h"
#include "Scriptory/LuaStack.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>

void solRegisterObjectLoad() {
    solRegisterClasses();
    solRegisterObjectFunctions();
    solRegisterWeaponFunctions();
    solRegisterAbilityFunctions();
    // The hook is optional and runs last, after the functions of the game itself are in place.
    if (const auto registerMore = presentationReaders().registerScriptFunctions)
        registerMore();
}

void definitionError(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::string message = strFormatV(format, arguments);
    va_end(arguments);
    if (const std::string& field = sctFieldBeingSet(); !field.empty())
        message = "'" + field + "': " + message;
    // The message goes through "%s" because it is already formatted: a percent sign in it must not
    // be read as a format again.
    dbFatalf("%s%s", message.c_str(), luaTraceback(sctLua()).c_str());
}

bool Arguments::atEnd() const {
    return lua_isnoneornil(sctLua(), m_next);
}

bool Arguments::nextIsText() const {
    return sctIsString(m_next);
}

namespace {

// Takes 1e9 and -1e9, but not 1e10, infinity or NaN.
bool isHoldable(double number) {
    return std::isfinite(number) && std::abs(number) <= kLargestDefinitionNumber;
}

}  // namespace

bool sctIsHoldableNumber(int index) {
    return sctIsNumber(index) && isHoldable(lua_tonumber(sctLua(), index));
}

float Arguments::number() {
    checkHoldable(m_next);
    return sctToFloat(m_next++);
}

std::int32_t Arguments::integer() {
    // Checked before the conversion. The limit of 1e9 lies below 2147483647, the largest 32-bit
    // integer, so a number that passes fits.
    checkHoldable(m_next);
    return sctToInt(m_next++);
}

// A value of another type reads as 0, as it always has; a number that the game cannot hold is refused, also when it
// comes as a text of digits, which reads as its number.
void Arguments::checkHoldable(int index) const {
    if (lua_isnumber(sctLua(), index) && !isHoldable(lua_tonumber(sctLua(), index)))
        definitionError("Argument %d: %g is no number that the game can hold (at most %g either way)", index,
                        lua_tonumber(sctLua(), index), kLargestDefinitionNumber);
}

std::string Arguments::text() {
    return sctToString(m_next++);
}

float Arguments::number(std::string_view message) {
    require(sctIsNumber(m_next), message);
    return number();
}

std::int32_t Arguments::integer(std::string_view message) {
    require(sctIsNumber(m_next), message);
    return integer();
}

float Arguments::angle(std::string_view message) {
    return degToRad(number(message));
}

bool Arguments::onOff(std::string_view message) {
    require(sctIsNumberOrNil(m_next), message);
    return number() != 0.0f;
}

std::string Arguments::text(std::string_view message) {
    require(nextIsText(), message);
    return text();
}

std::vector<NamedEntry> Arguments::table() {
    // Kept as a position counted from the bottom of the stack, since the loop pushes keys and
    // values on top.
    const int index = m_next++;
    if (!sctIsTable(index))
        definitionError("Argument %d must be a table, such as {Fighter = 1}", index);

    std::vector<NamedEntry> entries;
    lua_State* lua = sctLua();
    for (lua_pushnil(lua); lua_next(lua, index); lua_pop(lua, 1)) {
        // The key lies at -2 and its value at -1. Skipping an entry still runs the pop in the loop
        // header, which leaves the key for lua_next.
        if (!sctIsString(-2))
            continue;
        if (sctIsNumber(-1) && !sctIsHoldableNumber(-1))
            definitionError("Argument %d: %s = %g is no number that the game can hold", index, sctToString(-2),
                            lua_tonumber(lua, -1));
        entries.push_back({sctToString(-2), sctToFloat(-1), sctToString(-1)});
    }
    // Lua walks a table in no fixed order; sorting makes the result the same on every run.
    std::ranges::sort(entries, {}, &NamedEntry::name);
    return entries;
}

std::vector<NamedEntry> Arguments::remainingEntries() {
    std::vector<NamedEntry> entries;
    while (!atEnd()) {
        // First by name, not as written: {Light = 1, Heavy = 2} yields Heavy. An empty table adds
        // nothing.
        if (const std::vector<NamedEntry> all = table(); !all.empty())
            entries.push_back(all.front());
    }
    return entries;
}

void Arguments::require(bool condition, std::string_view message) const {
    // Copied to a string because a string_view need not end in the zero that "%s" relies on.
    if (!condition)
        definitionError("%s%s", m_prefix.c_str(), std::string(message).c_str());
}
