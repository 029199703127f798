/*
 * Keeps the record of loaded text dictionaries in a single instance, so that they can be unloaded
 * by path. startup() reads a Lua list, replaces the instance and loads each listed dictionary;
 * text files loaded later are appended behind these. m_listed marks the border between the two
 * groups, which lets a failed startup() drop the later group alone.
 */
#include "Sim/Setup/LocalizerData.h"

#include "Debug/Debug.h"
#include "Localizer/Localizer.h"
#include "Scriptory/Scriptory.h"

#include <memory>

namespace {

constexpr const char* kDictionaryList = "DATA:Locale\\LocaleDat.lua";

std::unique_ptr<LocalizerData> s_instance;

}  // namespace

bool LocalizerData::startup() {
    Scriptory lua{{}, Scriptory::kDataBudget};
    if (!lua.LoadFile(kDictionaryList)) {
        dbTracef("Could not load %s", kDictionaryList);
        if (s_instance)
            s_instance->unloadTextFiles();
        return false;
    }
    // Only now, with the new list read, may the old dictionaries go. Replacing the instance
    // without this would lose their paths while they stay loaded.
    shutdown();
    s_instance = std::make_unique<LocalizerData>();
    const auto dictionaries = lua.Enter("Dictionaries");
    lua.ForEachTable([&](const std::string&) { s_instance->loadDictionary(lua.GetOr("name", "")); });
    // Counts the dictionaries that loaded, not those listed: with five listed and one failing, it
    // is 4.
    s_instance->m_listed = s_instance->m_loaded.size();
    return true;
}

bool LocalizerData::shutdown() {
    if (s_instance)
        s_instance->unloadAll();
    s_instance.reset();
    return true;
}

LocalizerData* LocalizerData::instance() {
    return s_instance.get();
}

// For "ships.dat" this tries LOCALE:ships.dat as text, then LOCALE:ships.ucs. A name without
// ".dat" is skipped, and so, silently, is one where both fail.
void LocalizerData::loadDictionary(const std::string& name) {
    const std::string path = "LOCALE:" + name;
    const std::size_t extension = path.find(".dat");
    if (extension == path.npos || loadTextFile(path))
        return;
    if (const std::string widePath = path.substr(0, extension) + ".ucs"; Localizer::UCSLoad(widePath))
        m_loaded.push_back(widePath);
}

bool LocalizerData::loadTextFile(const std::string& path) {
    if (!Localizer::TxtLoad(path))
        return false;
    m_loaded.push_back(path);
    return true;
}

void LocalizerData::unloadAll() {
    for (const std::string& path : m_loaded)
        unloadDictionary(path);
    m_loaded.clear();
    m_listed = 0;
}

void LocalizerData::unloadTextFiles() {
    for (std::size_t index = m_listed; index < m_loaded.size(); ++index)
        unloadDictionary(m_loaded[index]);
    m_loaded.resize(m_listed);
}

bool unloadDictionary(const std::string& path) {
    return Localizer::ResUnload(path);
}
