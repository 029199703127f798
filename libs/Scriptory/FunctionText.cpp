/*
 * Gives a function's heading and its type text; the latter relies on the signature beginning with
 * the name.
 */
#include "Scriptory/FunctionText.h"

namespace LuaBinding {

std::string heading(const Function& function) {
    return function.usage.starts_with(function.name + '(') ? function.usage : function.name;
}

std::string types(const Function& function) {
    return function.raw ? std::string() : function.signature().substr(function.name.size());
}

}  // namespace LuaBinding
