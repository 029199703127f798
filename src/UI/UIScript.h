#pragma once

#include <string>
#include <string_view>

class Scriptory;

namespace UI {

/// Runs a handler string of an element, a screen or a dialog in the application's script state. An empty text does
/// nothing; the result is ignored and a script error is traced, never fatal. The state has the sandbox of every other
/// script (no os, io, package, debug or bytecode; files only through aliases), and a text is compiled once and its
/// chunk kept, so a handler run every frame costs one call. Without a state (before the application installs it)
/// nothing runs.
void runUIScript(std::string_view text);

/// The application hands its script state over when the interface starts and takes it back (null) when it stops;
/// the compiled handlers of the previous state are dropped.
void setScriptState(Scriptory* state);
Scriptory* scriptState();

/// Fills a help text with the name of the key bound to a command; installed by the application. The format is data:
/// it must be substituted as formatDataText does, never as a printf format.
using HelpTextFormatter = std::u16string (*)(int commandId, std::u16string_view format);
void setHelpTextFormatter(HelpTextFormatter formatter);
HelpTextFormatter helpTextFormatter();

/// Substitutes a text into a format that comes from data or a script: only "%s" (once) and "%%" are understood,
/// anything else is copied literally, so a stray directive can never read an argument that is not there.
std::u16string formatDataText(std::u16string_view format, std::u16string_view argument);

}  // namespace UI
