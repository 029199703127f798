#include "Sim/Universe.h"

// PENDING(Sim/Universe): everything; these are here for the link

Squadron* Universe::findSquadronByID(std::int32_t id) const {
    return nullptr;
}

int Universe::cycleLocalPlayer() {
    return getPlayerCount();
}
