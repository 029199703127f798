#pragma once

#include "Math/Vector.h"
#include "Rules/Modifiers/ModifierEffect.h"
#include "Sim/Save/Saveable.h"
#include "Sim/SobID.h"

#include <cstddef>
#include <vector>

class Sob;

/// The ships that each of a type's modifiers reached when it last looked.
class ModifierTargetCache final : public Saveable {
public:
    using Targets = std::vector<SobID>;

    explicit ModifierTargetCache(std::size_t effectCount = 0) : m_cache(effectCount) {}

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

    /// Empty for an effect that has not looked yet.
    Targets& targetsOf(std::size_t effect);

private:
    std::vector<Targets> m_cache;
};

/// Applies each effect to the ships within its influence. With a cache they are looked for only every few frames, each
/// source in its own turn.
void applyEffects(const ModifierEffects& effects, Sob& source, const vector3& centre, float activity,
                  ModifierTargetCache* cache);
