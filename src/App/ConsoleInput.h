// Runs what is typed into the debug console as script, in the application's script state.
#pragma once

#include <string>
#include <string_view>

/// The hooks of the application module "Console Input".
bool consoleInputStartup();
bool consoleInputShutdown();

/// Expands the shorthands: "+f" is f(1), "-f" is f(0), "=x" prints x, "?f" asks for help, and a bare name is called.
std::string consoleTranslateLine(std::string_view line);
