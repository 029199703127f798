// Angles are in degrees. Every result, random numbers included, is the same on every machine.
#include "Scriptory/Scriptory.h"
#include "Scriptory/Standard/Standard.h"

#include <numbers>

namespace Lua4 {
namespace {

constexpr double kRadiansPerDegree = std::numbers::pi / 180;

// The function is a template argument, so each instance is a plain C function that can stand in
// the table below.
template <double (*Function)(double)>
int unary(lua_State* lua) {
    return returnNumber(lua, Function(luaL_checknumber(lua, 1)));
}

// Converts before the call: cos(60) passes about 1.047 radians and gives about 0.5.
template <double (*Function)(double)>
int ofAngle(lua_State* lua) {
    return returnNumber(lua, Function(luaL_checknumber(lua, 1) * kRadiansPerDegree));
}

// Converts after the call: asin(1) is half of pi in radians and comes back as 90.
template <double (*Function)(double)>
int toAngle(lua_State* lua) {
    return returnNumber(lua, Function(luaL_checknumber(lua, 1)) / kRadiansPerDegree);
}

// Leaves only the conversion of ofAngle and toAngle, which makes rad and deg.
double unchanged(double x) {
    return x;
}

int arcTangent2(lua_State* lua) {
    // Read in a statement of its own, as C++ does not fix the order in which arguments of one call
    // are evaluated.
    const double y = luaL_checknumber(lua, 1);
    return returnNumber(lua, Math::atan2(y, luaL_checknumber(lua, 2)) / kRadiansPerDegree);
}

int modulo(lua_State* lua) {
    const double dividend = luaL_checknumber(lua, 1);
    // The result takes the sign of the dividend: mod(-7, 3) is -1.
    return returnNumber(lua, std::fmod(dividend, luaL_checknumber(lua, 2)));
}

// frexp(8) gives 0.5 and 4, as 8 is 0.5 times 2 to the 4th; joinExponent reverses it.
int splitExponent(lua_State* lua) {
    int exponent = 0;
    lua_pushnumber(lua, std::frexp(luaL_checknumber(lua, 1), &exponent));
    lua_pushinteger(lua, exponent);
    return 2;
}

int joinExponent(lua_State* lua) {
    const double mantissa = luaL_checknumber(lua, 1);
    return returnNumber(lua, std::ldexp(mantissa, checkInt(lua, 2)));
}

template <class Better>
int extreme(lua_State* lua) {
    double best = luaL_checknumber(lua, 1);
    for (int index = 2; index <= lua_gettop(lua); ++index) {
        // The comparison is strict, so of equal values the first stays.
        if (const double each = luaL_checknumber(lua, index); Better()(each, best))
            best = each;
    }
    return returnNumber(lua, best);
}

/// In [0, 1), from the high bits of a linear congruential generator.
double drawFraction(std::uint64_t& state) {
    constexpr std::uint64_t kMultiplier = 6364136223846793005;
    constexpr std::uint64_t kIncrement = 1442695040888963407;
    constexpr int kBits = 32;
    // Unsigned arithmetic wraps at 64 bits, which the generator relies on.
    state = (state + kIncrement) * kMultiplier;
    // The largest draw is (2^32 - 1) / 2^32, so 1 is never reached.
    return std::ldexp(static_cast<double>(state >> kBits), -kBits);
}

/// random() is a fraction, random(n) one of 1 to n, random(a, b) one of a to b.
int random(lua_State* lua) {
    const int count = lua_gettop(lua);
    if (count > 2)
        return luaL_error(lua, "wrong number of arguments");
    const double fraction = drawFraction(contextOf(lua).randomState);
    if (count == 0)
        return returnNumber(lua, fraction);
    // Held as doubles, since the size of the full int range, 2^32, would overflow an int.
    const double lowest = count == 2 ? checkInt(lua, 1) : 1;
    const double highest = checkInt(lua, count);
    luaL_argcheck(lua, lowest <= highest, count, "interval is empty");
    // For random(3, 5) a fraction of 0.5 gives 3 + floor(1.5), which is 4.
    return returnNumber(lua, lowest + std::floor(fraction * (highest - lowest + 1)));
}

int randomSeed(lua_State* lua) {
    // Replaces the whole state, so equal seeds give equal sequences; -1 becomes 4294967295.
    contextOf(lua).randomState = static_cast<std::uint32_t>(checkInt(lua, 1));
    return 0;
}

// Rounding functions and sqrt have one exact answer under IEEE 754, so std serves; sines,
// logarithms and the like vary between C libraries and come from Math.
constexpr luaL_Reg kFunctions[] = {
    {"abs", unary<std::fabs>},
    {"acos", toAngle<Math::acos>},
    {"asin", toAngle<Math::asin>},
    {"atan", toAngle<Math::atan>},
    {"atan2", arcTangent2},
    {"ceil", unary<std::ceil>},
    {"cos", ofAngle<Math::cos>},
    {"deg", toAngle<unchanged>},
    {"exp", unary<Math::exp>},
    {"floor", unary<std::floor>},
    {"frexp", splitExponent},
    {"ldexp", joinExponent},
    {"log", unary<Math::log>},
    {"log10", unary<Math::log10>},
    {"max", extreme<std::greater<>>},
    {"min", extreme<std::less<>>},
    {"mod", modulo},
    {"rad", ofAngle<unchanged>},
    {"random", random},
    {"randomseed", randomSeed},
    {"sin", ofAngle<Math::sin>},
    {"sqrt", unary<std::sqrt>},
    {"tan", ofAngle<Math::tan>},
};

}  // namespace

void openMathLibrary(lua_State* lua) {
    setGlobalFunctions<kFunctions>(lua);
    // In radians, unlike the angles the functions take: deg(PI) is 180.
    lua_pushnumber(lua, std::numbers::pi);
    lua_setglobal(lua, "PI");
}

}  // namespace Lua4

std::uint64_t Scriptory::GetRandomState() const {
    return Lua4::contextOf(m_lua).randomState;
}

// Putting back a value from GetRandomState resumes the sequence exactly there, which a 32-bit seed
// cannot do in general.
void Scriptory::SetRandomState(std::uint64_t state) {
    Lua4::contextOf(m_lua).randomState = state;
}
