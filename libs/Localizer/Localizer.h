// The texts that the player reads, by number, in the language of the dictionaries that are loaded.
//
// A dictionary is a UTF-8 file with one text to a line: its number, white space, and the text, in which \n, \t and \\
// stand for a line break, a tab and a backslash. Lines that do not start with a digit are comments. Where two
// dictionaries hold a number, the one loaded later wins, so that mods and campaigns can reword the game.
//
// Data names a text by an identifier: a dollar sign and the number, as in "$1500".
#pragma once

#include "Util/CheckedFormat.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Localizer {

using LocID = std::uint32_t;

// Both forget every dictionary.
bool Initialize();
bool Shutdown();

/// False, quietly, when there is no such file; with a warning when it is malformed. Either way nothing changes.
bool TxtLoad(std::string_view path);
/// The same for a dictionary in little-endian UTF-16.
bool UCSLoad(std::string_view path);
/// Undoes the latest load of that path.
bool ResUnload(std::string_view path);

/// The number of an identifier; nothing for any other text.
std::optional<LocID> ParseLocID(std::string_view text);

/// Null when no dictionary holds the number. Lasts until that dictionary is unloaded.
const std::u16string* FindText(LocID id);

/// A number that no dictionary holds gives its identifier, so that the gap shows on the screen.
std::u16string ConvertLocIDToLocalized(LocID id);
/// An identifier gives its text, and anything else gives itself.
std::u16string ConvertLocIDToLocalized(std::string_view text);

std::u16string String2LocString(std::string_view text);
std::string LocString2String(std::u16string_view text);

/// Fills the "%s" and "%d" of a localised text. For a format already at hand, call formatChecked.
template <class... Arguments>
std::u16string FormatText(LocID format, const Arguments&... arguments) {
    return formatChecked(ConvertLocIDToLocalized(format), arguments...);
}

}  // namespace Localizer
