/*
 * Reads key and text pairs from a Lua data file into a map that serves lookups for as long as the
 * single instance lives. startup creates the instance and loads the file; each text is localised,
 * cut to the limit and handed to add, which keeps the first text of a key. Problems in the file
 * are traced or warned about and skipped, so a table may exist with few entries or none.
 */
#include "UI/StringTable.h"

#include "Debug/Debug.h"
#include "Localizer/Localizer.h"
#include "Scriptory/Scriptory.h"

#include <memory>

namespace {

std::unique_ptr<StringTable> s_instance;

// Applied after localising, because the limit concerns the text that is shown and not its
// identifier.
std::u16string limited(std::u16string text) {
    if (text.size() > StringTable::kMaxTextLength) {
        text.resize(StringTable::kMaxTextLength);
    }
    return text;
}

}  // namespace

bool StringTable::startup() {
    if (s_instance) {
        return true;
    }
    // load reports failure only through warnings, so the start succeeds with an empty table even
    // if the file is missing.
    s_instance = std::make_unique<StringTable>();
    s_instance->load(kFile, kSection);
    return true;
}

bool StringTable::shutdown() {
    s_instance.reset();
    return true;
}

StringTable* StringTable::instance() {
    return s_instance.get();
}

bool StringTable::lookup(std::string_view key, std::u16string& out) const {
    const auto found = m_texts.find(key);
    if (found == m_texts.end()) {
        dbTracef("%s does not exist in the string table", std::string(key).c_str());
        return false;
    }
    out = found->second;
    return true;
}

bool StringTable::add(std::string_view key, std::u16string_view text) {
    const auto [where, added] = m_texts.try_emplace(std::string(key), text);
    // try_emplace leaves an existing entry alone and points `where` at it, so the trace shows the
    // text that stays.
    if (!added) {
        dbTracef("%s already exists in string table, it is mapped to %s", where->first.c_str(),
                 Localizer::LocString2String(where->second).c_str());
    }
    return added;
}

void StringTable::load(std::string_view file, std::string_view section) {
    const std::string fileName(file);
    const std::string sectionName(section);
    Scriptory lua{"StringTable", Scriptory::kDataBudget};
    if (!lua.LoadFile(file)) {
        dbWarningf("Failed to load string table from file %s, check syntax", fileName.c_str());
        return;
    }
    const auto entries = lua.Enter(sectionName);
    if (!entries) {
        dbWarningf("section %s does not exists in lua file %s", sectionName.c_str(), fileName.c_str());
        return;
    }
    for (const Scriptory::Entry& entry : lua.Entries()) {
        if (entry.type != LuaType::Table) {
            dbTracef("invalid name for entry %s in string table", entry.key.c_str());
            continue;
        }
        const auto text = lua.Enter(entry.key);
        std::string name;
        // The type is tested first so that a number is refused as a name and not converted to
        // text.
        if (lua.GetType("name") != LuaType::String || !lua.GetString("name", name)) {
            dbTracef("invalid name for entry %s in string table", entry.key.c_str());
            continue;
        }
        // The Lua type selects the lookup: a string goes through the localiser as identifier or
        // plain text, a number as a LocID.
        switch (lua.GetType("string")) {
        case LuaType::String: {
            std::string identifier;
            lua.GetString("string", identifier);
            add(name, limited(Localizer::ConvertLocIDToLocalized(identifier)));
            break;
        }
        case LuaType::Number: {
            int number = 0;
            lua.GetInt("string", number);
            add(name, limited(Localizer::ConvertLocIDToLocalized(static_cast<Localizer::LocID>(number))));
            break;
        }
        default: dbTracef("invalid type for string in string table"); break;
        }
    }
}
