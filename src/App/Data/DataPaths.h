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

/// The nearest folder called `subFolder` that holds the marker file, looking in the working folder and then in each
/// folder above it. With an empty `subFolder` those folders themselves are the candidates.
std::optional<std::string> findUpward(std::string_view subFolder, std::string_view marker);

std::optional<std::string> findDataFolder();

/// The option "locale", else Steam's language if it is one that the game is translated into, else "English".
std::string chooseLanguage();

/// Adds every alias but those of the profiles, and mounts the main, language, mod and campaign archives.
bool setupPathAliases(const std::string& dataFolder, const std::string& language);
