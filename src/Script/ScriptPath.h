#pragma once

#include <string_view>

/// Which files a script may open by name.
///
/// A script that came with data (a level, a rule, a mission, a definition, a mod, a computer player) reads only the
/// game's data: its path starts with one of the data aliases and has no ".." among its pieces. The player's own folders
/// (the profile, the log, saved games and recordings) are reached only through the functions that save and load, which
/// confine their paths themselves.
bool isDataScriptPath(std::string_view path);

/// isDataScriptPath(), with a trace that names the function and the path it refuses: a script that asks for another
/// file goes on without it, as it does for a file that is missing.
bool mayOpenDataScriptPath(std::string_view function, std::string_view path);

/// For a function that takes the name of a file in a folder of the data (a sound patch, the folder of speech): a name
/// with no alias lies in that folder, and one with an alias must be a path of the data, as for
/// mayOpenDataScriptPath, which traces the refusal.
bool mayNameDataFile(std::string_view function, std::string_view name);

/// Makes `dofile` and `dofilepath` of every state keep to isDataScriptPath.
void confineScriptFiles();
