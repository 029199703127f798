#pragma once

#include "Sim/Save/Saveable.h"

#include <string_view>

class Player;

/// What one player may build.
class BuildManager final : public Saveable {
public:
    explicit BuildManager(Player& player) {}

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

    // PENDING(Rules/Production): all but these entry points
    void loadBuildFile(std::string_view path) {}
};
