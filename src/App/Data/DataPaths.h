// Finds the game's data and gives the path aliases their sources. Of two files with one name, the one whose source has
// the higher priority is used.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace DataPriority {

constexpr int LanguageArchive = 50;  ///< also speech and music
constexpr int CampaignLanguageArchive = 51;
constexpr int DataFolder = 99;
constexpr int MainArchive = 100;
constexpr int UserFolder = 100;
constexpr int LocaleFolder = 101;
constexpr int CampaignArchive = 101;
constexpr int FirstMod = 102;  ///< each further mod archive is one higher
constexpr int PersistFolder = 200;
constexpr int OverridingDataFolder = 1000;  ///< the data folder, with -overrideBigFile

}  // namespace DataPriority

/// The folder of the player's own files (profiles, saves, logs, screenshots): the option "userfolder"; else, for a
/// program started in a working folder called "run" (as the tests and tools start one, and as earlier versions were
/// started), the folder above it; else the standard one. Ends with a slash.
std::string userFolder();
/// $XDG_DATA_HOME/velkaris2, by default ~/.local/share/velkaris2. Ends with a slash.
std::string standardUserFolder();
/// A file or folder inside the user folder.
std::string userPath(std::string_view relative);
/// The folder of the logs: the option "logfiles", else "LogFiles" in the user folder.
std::string logFolder();
/// Creates the user folder and the log folder. When it is the standard one, files that earlier versions kept in its
/// sub-folder "bin" are moved up, unless the same name is already there, so that a player's profiles and saves are not
/// lost.
bool prepareUserFolder();

/// The nearest folder called `subFolder` that holds the marker file, looking in the working folder and then in each
/// folder above it. With an empty `subFolder` those folders themselves are the candidates.
std::optional<std::string> findUpward(std::string_view subFolder, std::string_view marker);

/// The option "datapath"; else a folder "data" here or above; else the one installed beside the program
/// (share/velkaris2/data of its prefix) or built beside it (../data).
std::optional<std::string> findDataFolder();

/// The option "locale", else Steam's language if it is one that the game is translated into, else "English".
std::string chooseLanguage();

/// Adds every alias but those of the profiles, and mounts the main, language, mod and campaign archives.
bool setupPathAliases(const std::string& dataFolder, const std::string& language);
