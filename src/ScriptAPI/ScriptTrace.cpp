/*
 * Builds one trace line from the caller's lower-cased file name, its line number, the formatted
 * message and the Lua traceback of the state last given to setScriptTraceState.
 */
#include "ScriptAPI/ScriptTrace.h"

#include "Orvask/FilePath.h"
#include "Scriptory/LuaStack.h"
#include "Scriptory/Scriptory.h"
#include "Util/Text.h"

namespace {

constexpr std::size_t kMaxMessageLength = 1023;

const Scriptory* s_missionState = nullptr;

}  // namespace

void ScriptTraceAux(const char* file, int line, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::string message = strFormatV(format, arguments).substr(0, kMaxMessageLength);
    va_end(arguments);
    // A message of nothing but line ends and spaces becomes empty, because npos + 1 wraps to 0.
    message.erase(message.find_last_not_of("\n\r ") + 1);

    dbTracef("%s %d:  %s%s", toLower(FilePath::SplitPath(file).name).c_str(), line, message.c_str(),
             missionScriptCalls().c_str());
}

void setScriptTraceState(const Scriptory* state) {
    s_missionState = state;
}

std::string missionScriptCalls() {
    return s_missionState ? luaTraceback(s_missionState->GetState()) : "";
}
