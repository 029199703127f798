/*
 * Picks the font names that suit the game resolution from a Lua file and hands them to the font
 * system. The font system holds a pointer to the one map kept here, so startup, resizing and
 * shutdown must all respect that map's lifetime.
 */
#include "App/Render/Fonts.h"

#include "App/Render/Display.h"
#include "Objects/Texture/Font/FontSystem.h"
#include "Scriptory/Scriptory.h"
#include "Util/Text.h"

namespace {
FontSystem::FontNameMap s_fontNames;
}

std::map<std::string, std::string> readFontNameMap(int gameResolution) {
    constexpr std::string_view Prefix = "FontMap";
    Scriptory lua{{}, Scriptory::kDataBudget};
    lua.LoadFile("locale:fontmap.lua");

    std::map<int, std::string> tables;
    for (const Scriptory::Entry& entry : lua.Entries())
        if (entry.type == LuaType::Table && entry.key.starts_with(Prefix))
            if (const auto resolution = tryParseInt(entry.key.substr(Prefix.size())))
                tables[*resolution] = entry.key;
    if (tables.empty())
        return {};

    // With tables for 640, 1024 and 1600, a resolution of 1440 finds 1600 above it and steps back
    // to 1024; 500 has nothing below and takes 640.
    const auto above = tables.upper_bound(gameResolution);
    const auto chosen = lua.Enter((above == tables.begin() ? above : std::prev(above))->second);
    std::map<std::string, std::string> names;
    for (const Scriptory::Entry& entry : lua.Entries())
        if (std::string replacement; lua.Get(entry.key, replacement))
            names[entry.key] = replacement;
    return names;
}

bool fontsStartup() {
    FontSystem& fonts = *FontSystem::instance();
    fonts.setResolution(getScreenWidth(), getScreenHeight());
    s_fontNames = readFontNameMap(getGameResolution());
    // Set before the first font loads, so that the replacements already apply to it.
    fonts.setFontNameMap(&s_fontNames);
    return fonts.loadBitmapFont("default");
}

void fontsFollowScreenSize() {
    FontSystem* fonts = FontSystem::instance();
    if (!fonts)
        return;
    fonts->setResolution(getScreenWidth(), getScreenHeight());
    // The font system keeps a pointer to this map, so it is refilled in place.
    s_fontNames = readFontNameMap(getGameResolution());
    fonts->reloadAllBitmapFonts();
}

bool fontsShutdown() {
    // The pointer is withdrawn before the map is emptied.
    FontSystem::instance()->setFontNameMap(nullptr);
    s_fontNames.clear();
    return true;
}
