#pragma once

#include "Scriptory/LuaBinding.h"

/// A table of functions and constants that script states can be given, and that tools can list.
///
///     LuaLibrary makePingLibrary() {
///         LuaLibrary lib("luaping");
///         lib.constant("PING_Anomaly", PingType::Anomaly);
///         lib.bind("Ping_Remove", &pingRemove);
///         return lib;
///     }
///
/// A library that states ask for by name is handed to LuaLibMan. An object that offers its own member functions keeps a
/// nameless library as a member and calls Register itself. A library that dies takes its functions out of every state.
class LuaLibrary {
public:
    /// What bind() hands back, so that the line that binds a function also says what it does:
    ///
    ///     lib.bind("Ping_Remove", &pingRemove).does("Takes the ping off the sensors.");
    class Described {
    public:
        explicit Described(LuaBinding::Function& function) : m_function(function) {}
        /// One line for the script reference.
        void does(std::string_view summary) { m_function.summary = summary; }

    private:
        LuaBinding::Function& m_function;
    };

    struct Constant {
        std::string name;
        double value = 0;
    };

    explicit LuaLibrary(std::string_view name = {});
    LuaLibrary(LuaLibrary&&) noexcept;
    LuaLibrary& operator=(LuaLibrary&&) noexcept;
    ~LuaLibrary();

    /// Adds a free function or a lambda. LuaBinding.h lists the types that it may take and return.
    template <class Callable>
    Described bind(std::string_view name, Callable callable, std::string_view usage = {}) {
        return add(LuaBinding::makeFunction(name, std::move(callable), usage));
    }

    template <class Object, class Member>
    requires std::is_member_function_pointer_v<Member> Described bind(std::string_view name, Object* object,
                                                                      Member member, std::string_view usage = {}) {
        return add(LuaBinding::makeFunction(name, object, member, usage));
    }

    /// Adds a function that reads the stack itself; `usage` is all that describes its arguments.
    Described bindRaw(std::string_view name, std::function<int(lua_State*)> function, std::string_view usage = {});

    /// Puts a condition before each function bound so far whose name `picked` accepts: a call goes through only when
    /// `allowed`, asked with the function's name and the state that calls it, says yes, and otherwise does nothing and
    /// returns nothing. For functions that some of the states that hold the library may call and others not. Guard a
    /// library before it is registered with any state.
    void guard(const std::function<bool(std::string_view name)>& picked,
               std::function<bool(std::string_view name, lua_State* caller)> allowed);

    /// Adds a number or an enumerator.
    template <class Number>
    void constant(std::string_view name, Number value) {
        m_constants.push_back({std::string(name), static_cast<double>(value)});
    }

    const std::string& name() const { return m_name; }
    const std::vector<std::shared_ptr<const LuaBinding::Function>>& functions() const { return m_functions; }
    const std::vector<Constant>& constants() const { return m_constants; }

    /// Makes the constants, then the functions, globals of the state.
    bool Register(Scriptory& state);
    /// Takes the functions out again; the constants stay.
    bool Unregister(Scriptory& state);

private:
    Described add(LuaBinding::Function function);

    std::string m_name;
    std::vector<std::shared_ptr<const LuaBinding::Function>> m_functions;
    std::vector<Constant> m_constants;
    std::vector<LuaBinding::Obj> m_bindings;  // of all states
};

/// The libraries that Scriptory::RegisterLibrary finds by name.
namespace LuaLibMan {

/// Replaces an earlier library of the same name.
void AddLibrary(LuaLibrary library);
void RemLibrary(std::string_view name);
LuaLibrary* FindLibrary(std::string_view name);
/// Sorted by name.
std::vector<const LuaLibrary*> Libraries();

}  // namespace LuaLibMan
