// An archive may hold the texts of several languages; only one of them is ever mapped.
#pragma once

#include "Orvask/ArchiveManager.h"

/// The archive's locale table for the option "locale", else its English one, else null.
const TOCProxy* chooseLocaleTOC(const Archive& archive);
/// Maps all of the archive but the other languages. Returns whether it has a locale table to use.
bool mapArchiveWithLocale(ArchiveID id, int priority);
/// Maps that table alone.
bool mapArchiveLocaleOnly(ArchiveID id, int priority);
