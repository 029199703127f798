/*
 * Reads the list of formation names once, when the single instance is created, and loads each
 * formation's script the first time it is asked for. Loaded formations stay in m_formations as
 * templates, which callers get by pointer.
 */
#include "Squadron/StrikeGroupFormationManager.h"

#include "Debug/Debug.h"
#include "Orvask/FilePath.h"
#include "Scriptory/Scriptory.h"

#include <algorithm>

namespace {

std::unique_ptr<StrikeGroupFormationManager> s_instance;

// The name "Wedge" gives "data:scripts\Strike Groups\Wedge.lua"; the list of names is found in the
// same way.
std::string scriptPath(const std::string& name) {
    return "data:scripts\\Strike Groups\\" + name + ".lua";
}

}  // namespace

StrikeGroupFormationManager& StrikeGroupFormationManager::instance() {
    if (!s_instance)
        s_instance.reset(new StrikeGroupFormationManager);
    return *s_instance;
}

bool StrikeGroupFormationManager::startup() {
    instance();
    return true;
}

bool StrikeGroupFormationManager::shutdown() {
    // Ends the life of all templates, so pointers from getFormation() must not be used afterwards.
    // A later instance() starts anew.
    s_instance.reset();
    return true;
}

StrikeGroupFormationManager::StrikeGroupFormationManager() {
    const std::string path = scriptPath("StrikeGroups");
    // A missing list is fatal, whereas one with errors or without "Groups" only leaves m_names
    // empty.
    if (!FilePath::FileExists(path))
        dbFatalf("Unable to load StrikeGroups.lua, the file does not exist");
    Scriptory lua{{}, Scriptory::DataBudget};
    if (!lua.LoadFile(path))
        dbTracef("Unable to load StrikeGroups.lua, there were errors in the file, see the vkr.log for details");
    else if (const auto groups = lua.Enter("Groups"))
        lua.ForEachTable([&](const std::string&) { m_names.push_back(lua.GetOr("name", "")); });
    else
        dbTracef("Could not find the \"Groups\" table in StrikeGroups.lua, no StrikeGroups loaded");
}

const std::string& StrikeGroupFormationManager::getFormationName(int index) const {
    // The cast turns a negative index into a huge one, so one comparison covers both ends.
    if (static_cast<std::size_t>(index) >= m_names.size())
        dbFatalf("Trying to retrieve strike group name %d, no such strike group.", index);
    return m_names[index];
}

const StrikeGroupFormation* StrikeGroupFormationManager::getFormation(std::string_view name) {
    const auto found = std::ranges::find(m_formations, name, &StrikeGroupFormation::name);
    return found != m_formations.end() ? &*found : loadFormation(std::string(name));
}

const StrikeGroupFormation* StrikeGroupFormationManager::loadFormation(const std::string& name) {
    const std::string path = scriptPath(name);
    if (!FilePath::FileExists(path))
        dbFatalf("StrikeGroupFormationManager::loadFormation :  Cannot find strike group script %s.lua!", name.c_str());
    Scriptory lua{{}, Scriptory::DataBudget};
    if (!lua.LoadFile(path)) {
        dbWarningf("StrikeGroupFormationManager::loadFormation :  Cannot load formation script %s.lua!", name.c_str());
        // Nothing is stored on failure, so the next request tries the script again.
        return nullptr;
    }
    StrikeGroupFormation formation{name, nullptr};
    if (const auto root = lua.Enter("strikegroup"))
        formation.root = std::make_unique<StrikeGroupFormationNode>(lua, nullptr);
    // A script without the table is stored too, with a null root. The returned pointer relies on
    // entries staying put when others are added.
    return &m_formations.emplace_back(std::move(formation));
}
