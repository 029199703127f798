#pragma once

#include "Math/Vector.h"
#include "Rules/Modifiers/ModifierEffect.h"
#include "Sim/Save/SaveTable.h"

#include <cstddef>

class Sob;

/// The ships that each of a type's modifiers reached when it last looked.
class ModifierTargetCache final : public Saveable {
public:
    // PENDING(Rules/Modifiers): all but these entry points
    explicit ModifierTargetCache(std::size_t effectCount = 0) {}

    static inline const SaveTable s_fields{"ModifierTargetCache", {}};
    const SaveTable& saveTable() const override { return s_fields; }
};

/// Applies each effect to the ships within its influence. Without a cache they are looked for every time.
inline void applyEffects(const ModifierEffects& effects, Sob& source, const vector3& centre, float activity,
                         ModifierTargetCache* cache) {}  // PENDING(Rules/Modifiers): find the ships and apply
