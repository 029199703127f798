#pragma once

#include "Math/Vector.h"

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

/// Lets one name stand for effects of less and less detail. art/fxlod/<name>.lod says which to play up to what
/// distance from the camera; a name without such a file plays itself.
class FxLodManager {
public:
    static bool startUp();
    static bool shutDown();
    static FxLodManager* instance();

    /// Empty when nothing is to be played that far away. Good until flush().
    std::string_view getLodEffect(std::string_view name, const vector3& position);
    void preload(std::string_view name);
    void setForceFull(bool full) { m_forceFull = full; }
    /// Has the files read again.
    void flush() { m_tables.clear(); }

private:
    using FxLodTable = std::multimap<float, std::string>;

    const FxLodTable& tableOf(std::string_view name);
    static FxLodTable loadTable(const std::string& name);

    std::map<std::string, FxLodTable, std::less<>> m_tables;
    bool m_forceFull = false;
};

/// What shouldCreateEffect() decided since the counts were last cleared; they are cleared once a second while the
/// game runs, for the effects' information screen.
struct EffectCullCounts {
    std::size_t passed = 0;
    std::size_t refused = 0;
};

/// Whether a one-off effect is worth starting: short ones far from the camera are not.
bool shouldCreateEffect(std::string_view name, const vector3& position);
const EffectCullCounts& getEffectCullCounts();
