/*
 * Finds ship types' build icons by name and keeps each one in a single table that lives from
 * startModule to stopModule. A name is turned to upper case before it serves as the key, so
 * spellings that differ only in case share one entry, and the search through the loaded types runs
 * only for a name that has no entry yet.
 */
#include "Menus/UIShipIcons.h"

#include "Ship/ShipStatic.h"
#include "Sim/SobType.h"
#include "Sob/Static/SobStatic.h"

#include <cctype>

namespace {

std::unique_ptr<UIShipIcons> s_icons;

}  // namespace

UIShipIcons* UIShipIcons::instance() {
    return s_icons.get();
}

bool UIShipIcons::startModule() {
    if (!s_icons)
        s_icons = std::make_unique<UIShipIcons>();
    return true;
}

bool UIShipIcons::stopModule() {
    s_icons.reset();
    return true;
}

std::shared_ptr<Texture> UIShipIcons::icon(std::string_view shipType) {
    std::string key(shipType);
    for (char& c : key)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (const auto found = m_icons.find(key); found != m_icons.end())
        return found->second;
    const auto* ship = dynamic_cast<const ShipStatic*>(SobStatic::findInTypes(key, sobTypeMask(SobType::Ship)));
    if (!ship)
        return nullptr;  // not kept: the type may load later in the game
    // A type that was found is kept even when its icon is null, so it is not searched for again.
    return m_icons.emplace(std::move(key), ship->buildIcon).first->second;
}
