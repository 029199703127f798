// The ship types' icons for the menus: each type's build icon, found once and kept for the rest of the game.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

class Texture;

/// The game makes the table as it starts, when none exists, and deletes it as it ends, so that no icon of one game's
/// types outlives it.
class UIShipIcons {
public:
    /// Null outside a game.
    static UIShipIcons* instance();
    static bool startModule();
    static bool stopModule();

    /// The build icon of the ship type of that name, in any case; null for a type that has none or is not loaded.
    std::shared_ptr<Texture> icon(std::string_view shipType);
    std::size_t size() const { return m_icons.size(); }

private:
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> m_icons;
};
