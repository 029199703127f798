#pragma once

#include "Sim/CommandType.h"

#include <string_view>

class UIGraphicTexture2D;

/// The icon of each kind of command.
class CommandIcons {
public:
    /// The application's module.
    static bool startup();
    static bool shutdown();

    /// Null where the icons file has none.
    static UIGraphicTexture2D* getIcon(CommandType type);
    static std::string_view getName(CommandType type);
};
