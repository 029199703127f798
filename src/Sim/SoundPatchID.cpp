/*
 * Gives each new sound patch name the next number and turns numbers back into names, both through
 * one table that is built on first use.
 */
#include "Sim/SoundPatchID.h"

#include <map>
#include <vector>

namespace {

struct Names {
    // Slot 0 is the empty name, so the first real name gets id 1.
    std::vector<std::string> byID{std::string()};
    std::map<std::string, SoundPatchID, std::less<>> ids;
};

Names& names() {
    static Names table;
    return table;
}

}  // namespace

SoundPatchID soundPatchID(std::string_view name) {
    if (name.empty())
        return SoundPatchID::None;
    Names& table = names();
    if (const auto found = table.ids.find(name); found != table.ids.end())
        return found->second;
    const auto id = static_cast<SoundPatchID>(table.byID.size());
    table.byID.emplace_back(name);
    table.ids.emplace(name, id);
    return id;
}

const std::string& soundPatchName(SoundPatchID id) {
    const Names& table = names();
    const auto index = static_cast<std::size_t>(id);
    // An id that was never handed out reads as empty, like None.
    return index < table.byID.size() ? table.byID[index] : table.byID.front();
}
