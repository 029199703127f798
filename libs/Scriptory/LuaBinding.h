// Turns an ordinary C++ function into one that scripts can call. Arguments and results are converted by their types:
//
//   integers, enumerations     a number (or numeric text), truncated toward zero; unsigned types wrap
//   float, double              a number
//   bool                       a number, true unless 0; nil is refused. As a result 1 or 0, and note that 0 is true in
//   Lua const char*, std::string, std::string_view      a text or a number const char16_t*, std::u16string(_view) a
//   wide text, which only native functions make vector3, vector4           a table of exactly three or four numbers
//   std::optional<T>           a last argument that may be left out; as a result, nil when empty
//
// A call with other arguments raises a script error and never reaches the function. Functions are usually bound through
// a LuaLibrary.
#pragma once

#include "Math/Scalar.h"
#include "Math/Vector.h"
#include "Scriptory/LuaType.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

class Scriptory;

namespace LuaBinding {

/// What a parameter or a result looks like to a script.
enum class Kind { Nothing, Integer, Number, Bool, Text, WideText, Vector3, Vector4 };
const char* kindName(Kind kind);

struct Parameter {
    Kind kind = Kind::Nothing;
    bool optional = false;
};

/// A native function with its description. It belongs to no script state, and may be bound into many.
struct Function {
    /// What `call` returns, in place of its number of results, when the arguments do not fit.
    static constexpr int kBadArguments = -1;

    std::string name;
    std::string usage;  ///< the error for arguments that do not fit; when empty, the signature is shown
    std::vector<Parameter> parameters;
    Parameter result;
    bool raw = false;  ///< reads the stack itself, so its parameters are not known
    std::function<int(lua_State*)> call;
    bool usageAsGiven = false;  ///< the usage is the error even when it is empty, as the interface's commands expect
    std::string summary;        ///< what it does, in one line of the script reference

    /// Such as "Player_GetRU(integer) -> number".
    std::string signature() const;
};

/// Keeps one function a global of one script state for as long as it lives. Either may be destroyed first.
class Obj {
public:
    Obj() = default;
    Obj(Scriptory& state, Function function);
    Obj(Scriptory& state, std::shared_ptr<const Function> function);
    Obj(Obj&& other) noexcept;
    Obj& operator=(Obj&& other) noexcept;
    ~Obj();

    /// Null once the state is gone.
    const Scriptory* state() const;

private:
    void release();

    std::weak_ptr<Scriptory*> m_state;
    std::shared_ptr<const Function> m_function;
    int m_closure = 0;  // reference in the state's registry
};

/// Reads stack slot `index`; false when it holds nothing acceptable. Views are valid while the slot is.
bool getArg(lua_State* lua, int index, double& out);
bool getArg(lua_State* lua, int index, float& out);
bool getArg(lua_State* lua, int index, bool& out);
bool getArg(lua_State* lua, int index, const char*& out);
bool getArg(lua_State* lua, int index, std::string_view& out);
bool getArg(lua_State* lua, int index, std::string& out);
bool getArg(lua_State* lua, int index, const char16_t*& out);
bool getArg(lua_State* lua, int index, std::u16string_view& out);
bool getArg(lua_State* lua, int index, std::u16string& out);
bool getArg(lua_State* lua, int index, vector3& out);
bool getArg(lua_State* lua, int index, vector4& out);

void pushNil(lua_State* lua);
void pushResult(lua_State* lua, double value);
void pushResult(lua_State* lua, const char* text);
void pushResult(lua_State* lua, std::string_view text);
void pushResult(lua_State* lua, const char16_t* text);
void pushResult(lua_State* lua, std::u16string_view text);
void pushResult(lua_State* lua, const vector3& value);
void pushResult(lua_State* lua, const vector4& value);

bool isNoneOrNil(lua_State* lua, int index);

template <class T>
concept Integer = (std::is_integral_v<T> && !std::is_same_v<T, bool>) || std::is_enum_v<T>;

/// A script's number as an integer: truncated toward zero; signed types saturate and unsigned types wrap.
template <Integer T>
constexpr T toInteger(double number) {
    if constexpr (std::is_enum_v<T>)
        return static_cast<T>(toInteger<std::underlying_type_t<T>>(number));
    else if constexpr (std::is_signed_v<T>)
        return toInt<T>(number);
    else
        return static_cast<T>(toInt<std::int64_t>(number));
}

template <Integer T>
bool getArg(lua_State* lua, int index, T& out) {
    double number = 0;
    if (!getArg(lua, index, number))
        return false;
    out = toInteger<T>(number);
    return true;
}

template <class T>
bool getArg(lua_State* lua, int index, std::optional<T>& out) {
    return isNoneOrNil(lua, index) || getArg(lua, index, out.emplace());
}

template <class T>
requires std::is_enum_v<T>
void pushResult(lua_State* lua, T value) {
    pushResult(lua, static_cast<double>(static_cast<std::underlying_type_t<T>>(value)));
}

template <class T>
void pushResult(lua_State* lua, const std::optional<T>& value) {
    value ? pushResult(lua, *value) : pushNil(lua);
}

template <class T>
constexpr Parameter describe() {
    if constexpr (std::is_void_v<T>)
        return {Kind::Nothing};
    else if constexpr (requires(T value) { value.has_value(); })
        return {describe<typename T::value_type>().kind, true};
    else if constexpr (std::is_same_v<T, bool>)
        return {Kind::Bool};
    else if constexpr (Integer<T>)
        return {Kind::Integer};
    else if constexpr (std::is_floating_point_v<T>)
        return {Kind::Number};
    else if constexpr (std::is_same_v<T, vector3>)
        return {Kind::Vector3};
    else if constexpr (std::is_same_v<T, vector4>)
        return {Kind::Vector4};
    else if constexpr (std::is_convertible_v<T, std::u16string_view>)
        return {Kind::WideText};
    else {
        static_assert(std::is_convertible_v<T, std::string_view>, "this type cannot cross into a script");
        return {Kind::Text};
    }
}

template <class Result, class... Args>
Function makeFunction(std::string_view name, std::function<Result(Args...)> target, std::string_view usage) {
    auto call = [target = std::move(target)](lua_State* lua) -> int {
        std::tuple<std::decay_t<Args>...> arguments{};
        auto read = [lua](auto&... each) {
            [[maybe_unused]] int index = 0;
            static_cast<void>(lua);
            return (getArg(lua, ++index, each) && ...);
        };
        if (!std::apply(read, arguments))
            return Function::kBadArguments;
        if constexpr (std::is_void_v<Result>) {
            std::apply(target, arguments);
            return 0;
        } else {
            pushResult(lua, std::apply(target, arguments));
            return 1;
        }
    };
    return {std::string(name),
            std::string(usage),
            {describe<std::decay_t<Args>>()...},
            describe<std::decay_t<Result>>(),
            false,
            std::move(call)};
}

/// Describes a free function or a lambda.
template <class Callable>
Function makeFunction(std::string_view name, Callable callable, std::string_view usage) {
    return makeFunction(name, std::function(std::move(callable)), usage);
}

/// Describes a member function called on `object`, which must outlive every binding of it.
template <class Object, class Class, class Result, class... Args>
Function makeFunction(std::string_view name, Object* object, Result (Class::*member)(Args...), std::string_view usage) {
    return makeFunction(
        name, [=](Args... each) -> Result { return (object->*member)(each...); }, usage);
}

template <class Object, class Class, class Result, class... Args>
Function makeFunction(std::string_view name, Object* object, Result (Class::*member)(Args...) const,
                      std::string_view usage) {
    return makeFunction(
        name, [=](Args... each) -> Result { return (object->*member)(each...); }, usage);
}

/// Describes a function that reads the stack itself.
Function makeRawFunction(std::string_view name, std::function<int(lua_State*)> function, std::string_view usage = {});

template <class Callable>
[[nodiscard]] Obj bindFree(Scriptory& state, std::string_view name, Callable callable, std::string_view usage = {}) {
    Function function = makeFunction(name, std::move(callable), usage);
    function.usageAsGiven = true;
    return Obj(state, std::move(function));
}

template <class Object, class Member>
[[nodiscard]] Obj bindMember(Scriptory& state, std::string_view name, Object* object, Member member,
                             std::string_view usage = {}) {
    Function function = makeFunction(name, object, member, usage);
    function.usageAsGiven = true;
    return Obj(state, std::move(function));
}

}  // namespace LuaBinding
