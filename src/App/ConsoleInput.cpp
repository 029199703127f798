/*
 * Connects the debug console to the application's script state. A typed line is expanded from its
 * shorthand into a script call and run at once, with script prints redirected for just that long.
 * The handler is set at startup and cleared at shutdown.
 */
#include "App/ConsoleInput.h"

#include "App/AppObj.h"
#include "Debug/Console.h"
#include "Debug/Debug.h"
#include "Platform/NamedInterface.h"
#include "Scriptory/Scriptory.h"
#include "Util/Text.h"

#include <algorithm>

namespace {

/// What a line typed into the console prints is the answer that its typist waits for: it reaches the console and the
/// log, whatever becomes of the other scripts' prints.
class ConsolePrints {
public:
    ConsolePrints() : m_before(LuaGetPrintFunc()) {
        LuaSetPrintFunc([](const char* text) { dbTracef("%s", text); });
    }
    ~ConsolePrints() { LuaSetPrintFunc(m_before); }
    ConsolePrints(const ConsolePrints&) = delete;
    ConsolePrints& operator=(const ConsolePrints&) = delete;

private:
    LuaOutputFunc m_before = nullptr;
};

bool consoleInputHandler(const std::string& line) {
    // Must be a named object: it lives until the handler returns, so the redirect covers
    // RunString, and its destructor then puts the former print function back.
    const ConsolePrints prints;
    AppObj::i()->getScriptory().RunString(consoleTranslateLine(line));
    return true;
}

bool isBareName(std::string_view text) {
    return std::ranges::all_of(text, [](char c) { return isAsciiLetter(c) || isAsciiDigit(c) || c == '_'; });
}

}  // namespace

bool consoleInputStartup() {
    dbgConsoleInputSet(consoleInputHandler);
    return true;
}

bool consoleInputShutdown() {
    dbgConsoleInputSet(nullptr);
    NamedInterface::i()->remove("conin");
    return true;
}

std::string consoleTranslateLine(std::string_view line) {
    const std::string text(trim(line));
    if (isBareName(text))
        return text + "()";
    // At least one character is left here, which substr(1) and front() need: an empty or blank
    // line counts as a bare name and has already returned. So "+fog" becomes "fog(1)".
    const std::string rest = text.substr(1);
    switch (text.front()) {
    case '+': return rest + "(1)";
    case '-': return rest + "(0)";
    case '=': return "print(" + rest + ")";
    case '?': return "help(\"" + rest + "\")";
    default: return text;
    }
}
