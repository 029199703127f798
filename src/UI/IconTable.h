#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

class UIGraphicTexture2D;

/// The icons that a script's table "icons" gives to a fixed list of names.
class IconTable {
public:
    IconTable();
    ~IconTable();

    /// Keys ignore case, and those that are not among the names are skipped. False when the script does not load.
    bool load(std::string_view path, std::span<const std::string_view> names);
    void clear();
    /// By the place of its name; null where the script has none.
    UIGraphicTexture2D* get(std::size_t index) const { return index < m_icons.size() ? m_icons[index].get() : nullptr; }

private:
    std::vector<std::unique_ptr<UIGraphicTexture2D>> m_icons;
};
