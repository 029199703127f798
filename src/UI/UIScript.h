#pragma once

#include <string>
#include <string_view>

namespace UI {

/// Runs a handler string of an element, a screen or a dialog in the application's script state. An empty text does
/// nothing; the result is ignored and a script error is traced, never fatal. The state has the sandbox of every other
/// script (no os, io, package, debug or bytecode; files only through aliases), and a text is compiled once and its
/// chunk kept, so a handler run every frame costs one call.
void runUIScript(std::string_view text);

/// Substitutes a text into a format that comes from data or a script: only "%s" (once) and "%%" are understood,
/// anything else is copied literally, so a stray directive can never read an argument that is not there.
std::u16string formatDataText(std::u16string_view format, std::u16string_view argument);

}  // namespace UI
