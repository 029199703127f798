#pragma once

#include "Math/Vector.h"

/// The health bars and labels that are drawn over objects.
class ATI {
public:
    struct RelationColours {
        vector4 friendly{0.2f, 0.9f, 0.3f, 1.0f};
        vector4 allied{0.9f, 0.9f, 0.2f, 1.0f};
        vector4 enemy{0.9f, 0.2f, 0.2f, 1.0f};
    };

    // PENDING(MainUI): all but this entry point, whose colours come from "data:UI\ATI\ATI.lua"
    static RelationColours getRelationColours() { return {}; }
    /// Whether the overlay draws its elements at all.
    static void setEnabled(bool enabled) {}
};
