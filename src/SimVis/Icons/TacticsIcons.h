#pragma once

#include "Squadron/Tactics.h"

class UIGraphicTexture2D;

/// The icon of each stance: the application's module that loads them.
class TacticsIcons {
public:
    static bool startup();
    static bool shutdown();

    /// Null until the module has started.
    static UIGraphicTexture2D* getIcon(TacticsType tactics);
};
