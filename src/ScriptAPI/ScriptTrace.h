#pragma once

#include "Debug/Debug.h"

#include <string>

/// How a script function says that it was given something that does not exist. It then returns its neutral result, and
/// the script goes on. The trace names the caller's source file and line, and is followed by the mission script's
/// calls.
#define ScriptTrace(...) ScriptTraceAux(__FILE__, __LINE__, __VA_ARGS__)

void ScriptTraceAux(const char* file, int line, const char* format, ...) VKR_PRINTF(3, 4);

class Scriptory;

/// The mission host names its state here for as long as it lives, and null afterwards.
void setScriptTraceState(const Scriptory* state);
/// The mission script's calls that are running, as a trace ends with them; empty outside a mission.
std::string missionScriptCalls();
