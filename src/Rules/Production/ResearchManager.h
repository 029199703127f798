#pragma once

#include "Sim/Save/Saveable.h"

#include <string_view>

class Player;
class ResearchData;
class Ship;

/// One player's research: what is locked, available, queued and done.
class ResearchManager final : public Saveable {
public:
    explicit ResearchManager(Player& player) {}

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

    // PENDING(Rules/Production): all but these entry points
    void loadResearchFile(std::string_view path) {}
    void update(float dt) {}
    void cancelAllResearch() {}
    void checkLockedResearch() {}
    void checkPendingResearch() {}
    void recheckResearch() {}
    void applyDoneResearch(Ship& ship) {}
    void collectUpgradesFor(const Ship& ship, std::vector<const ResearchData*>& out) const {}
};
