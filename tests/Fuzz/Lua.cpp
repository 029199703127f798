// Scripts and data files in the Lua 4.0 language, through the translator that loads them, then through the
// interpreter's compiler (which does not run them).

#include "Scriptory/Language/Translator.h"

#include <lua.hpp>

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static lua_State* const lua = luaL_newstate();
    const std::string_view source(reinterpret_cast<const char*>(data), size);
    for (const Lua4::Dialect dialect : {Lua4::Dialect::Full, Lua4::Dialect::DataOnly}) {
        try {
            const std::string chunk = Lua4::translate(source, dialect);
            luaL_loadbuffer(lua, chunk.data(), chunk.size(), "fuzz");
            lua_pop(lua, 1);  // the function, or the error
        } catch (const Lua4::SyntaxError&) {
        }
    }
    return 0;
}
