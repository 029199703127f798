/*
 * Loads a script under a data budget and builds a texture for each entry of its "icons" table
 * whose key is listed, stored at that name's index.
 */
#include "UI/IconTable.h"

#include "Scriptory/Scriptory.h"
#include "UI/UIGraphicTexture2D.h"
#include "Util/Text.h"

#include <algorithm>

IconTable::IconTable() = default;
IconTable::~IconTable() = default;

bool IconTable::load(std::string_view path, std::span<const std::string_view> names) {
    clear();
    Scriptory lua{{}, Scriptory::DataBudget};
    if (!lua.LoadFile(path))
        return false;
    // Sized before the walk, so a name the script lacks keeps a null slot.
    m_icons.resize(names.size());
    const auto icons = lua.Enter("icons");
    lua.ForEachTable([&](const std::string& key) {
        const auto name = std::ranges::find_if(names, [&](std::string_view n) { return strEqualNoCase(n, key); });
        if (name != names.end())
            m_icons[name - names.begin()] = std::make_unique<UIGraphicTexture2D>(lua);
    });
    return true;
}

void IconTable::clear() {
    m_icons.clear();
}
