/*
 * Holds the table of races, which loadAll fills from a Lua script and the lookups then search by
 * place or name. Each load or clear destroys the old entries, so a pointer from get must not be
 * kept across one.
 */
#include "Rules/Players/Race.h"

#include "Debug/Debug.h"
#include "Localizer/Localizer.h"
#include "Scriptory/Scriptory.h"
#include "Util/Text.h"

#include <algorithm>
#include <vector>

namespace {

constexpr const char* RaceFile = "data:scripts/race.lua";
constexpr std::size_t TagLength = 4;

std::vector<Race> s_races;

// Reads the fields by position, 1 to 7, and stops at the first that Get refuses; the caller treats
// false as fatal.
bool readRace(const Scriptory& lua, Race& race) {
    std::string displayName, tag;
    if (!(lua.Get(1, race.name) && lua.Get(2, displayName) && lua.Get(3, race.hyperspaceEffectV) &&
          lua.Get(4, race.hyperspaceEffectA) && lua.Get(5, race.hyperspaceTime) && lua.Get(6, race.selectable) &&
          lua.Get(7, tag)))
        return false;
    race.displayName = Localizer::ConvertLocIDToLocalized(displayName);
    race.tag = Race::makeTag(tag);
    return true;
}

}  // namespace

void Race::loadAll() {
    clearAll();
    Scriptory lua{{}, Scriptory::DataBudget};
    if (!lua.LoadFile(RaceFile))
        dbFatalf("Error: Could not find or load race def file (%s)", RaceFile);

    const auto races = lua.Enter("races");
    lua.ForEachTable([&](const std::string&) {
        // The entry is appended before it is read, so count() in the message is the place of the
        // faulty one, counted from 1.
        if (!readRace(lua, s_races.emplace_back()))
            dbFatalf("Error: File has error in race definition file(%s) entry(%d)", RaceFile, count());
    });
}

void Race::clearAll() {
    s_races.clear();
}

int Race::count() {
    return static_cast<int>(s_races.size());
}

const Race* Race::get(int index) {
    return index >= 0 && index < count() ? &s_races[index] : nullptr;
}

int Race::findIndex(std::string_view name) {
    const auto found = std::ranges::find(s_races, name, &Race::name);
    return found == s_races.end() ? 0 : static_cast<int>(found - s_races.begin());
}

std::uint32_t Race::makeTag(std::string_view text) {
    if (text.size() < TagLength)
        return 0;
    std::uint32_t tag = 0;
    // Each character pushes the earlier ones up a byte: "abcd" gives 0x41424344. The cast keeps a
    // negative char from setting the higher bits.
    for (const char c : text.substr(0, TagLength))
        tag = tag << 8 | static_cast<unsigned char>(asciiUpper(c));
    return tag;
}
