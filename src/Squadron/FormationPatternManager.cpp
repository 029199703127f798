/*
 * Turns a formation's name into its slots, running the Lua script of that name on the first
 * request and answering later ones from a map.
 */
#include "Squadron/FormationPatternManager.h"

#include "Debug/Debug.h"
#include "Orvask/FilePath.h"
#include "Scriptory/Scriptory.h"

FormationPatternManager& FormationPatternManager::instance() {
    static FormationPatternManager manager;
    return manager;
}

bool FormationPatternManager::startup() {
    return true;  // scripts are read on first use
}

bool FormationPatternManager::shutdown() {
    instance().m_patterns.clear();
    return true;
}

const FormationPattern* FormationPatternManager::find(std::string_view name) {
    const auto found = m_patterns.find(name);
    return found != m_patterns.end() ? &found->second : loadPattern(std::string(name));
}

const FormationPattern* FormationPatternManager::loadPattern(const std::string& name) {
    const std::string path = "data:scripts\\formations\\" + name + ".lua";
    // A missing script is not remembered, so each request for it checks the file again.
    if (!FilePath::FileExists(path))
        return nullptr;

    FormationPattern pattern;
    Scriptory lua{{}, Scriptory::DataBudget};
    // The script's formationSlot calls fill this local through its address, so it moves only after
    // the script has run.
    lua.bind("formationSlot", &pattern, &FormationPattern::addSlot);
    if (!lua.LoadFile(path))
        dbFatalf("FormationPatternManager::loadPattern :  Cannot load formation script %s.lua!", name.c_str());
    if (pattern.getSlots().empty())
        dbFatalf("FormationPatternManager::loadPattern :  No formations in script file %s.lua!", name.c_str());
    // Map nodes stay put as others are added, so formations can keep this pointer until shutdown()
    // clears the map.
    return &m_patterns.emplace(name, std::move(pattern)).first->second;
}
