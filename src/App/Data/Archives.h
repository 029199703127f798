// Mounting ".big" archives.
#pragma once

#include "Orvask/ArchiveManager.h"
#include "Sim/Setup/ArchiveLocale.h"

/// Where an archive is looked for first.
enum class ArchiveFolder { Data, Workshop };

/// These two follow the option "classic".
const char* mainArchiveName();
std::string editionArchiveName(std::string_view stem);

/// A name that is not in the folder is tried as a path of its own. A failure is only traced.
ArchiveID mountArchive(const std::string& name, int priority, ArchiveFolder folder = ArchiveFolder::Data);
/// For the archives that the game looks for on its own, which an installation of the data as folders does not have: an
/// archive that is in neither place is passed over without a word.
ArchiveID mountArchiveIfPresent(const std::string& name, int priority);
/// For the archives that a player names (-mod, -workshopmod, a mod list): one that is in neither place is also told in
/// a warning that names it, since the game would otherwise run without it and leave the modder guessing.
ArchiveID mountModArchive(const std::string& name, int priority, ArchiveFolder folder = ArchiveFolder::Data);
/// Mounts the archives that the file "@name" lists, one to a line, at rising priorities. Returns the next free one.
int mountModList(const std::string& token, int firstPriority);
/// Mounts a downloaded campaign, then its texts, speech and music up to the first that is missing. Returns the last
/// try.
ArchiveID mountCampaignArchives(const std::string& name, const std::string& language);
void mountSoundArchives(const std::string& language);
