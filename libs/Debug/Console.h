// The debug console, which is the terminal that the game was started from.
//
// Once enabled, the console key opens and closes it. While it is open it shows the traces, and each line typed goes to
// the input handler. A line that ends in a tab lists the keywords that start with it instead. Main thread only.
#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

/// The name is the console's title.
void dbgConsoleEnable(std::string_view name);
/// Closes and disables the console, and forgets its handler and keywords.
void dbgConsoleDisable();

/// The console key was pressed.
void dbgConsoleKeypress();
bool dbgConsoleIsOpen();

/// Null for none.
using ConsoleInputHandler = std::function<bool(const std::string& line)>;
void dbgConsoleInputSet(ConsoleInputHandler handler);

/// Hands over the lines typed since the last call. Call it between frames; it never waits.
void dbgConsoleUpdate();

/// Moves the console from the standard streams to a pipe or another terminal, until it is disabled.
void dbgConsoleAttach(int inputDescriptor, std::FILE* output);

// A keyword added twice must be removed twice.
void dbgKeywordAdd(const char* keyword);
void dbgKeywordRmv(const char* keyword);

/// Starts a new log at this native path, creating its folder. An empty path only closes the log.
bool consoleSetLogFile(const std::filesystem::path& path);

/// The output handler that writes the log. Lines that come before there is a log are kept for it.
void consoleWriteFile(const char* line);
