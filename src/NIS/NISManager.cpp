#include "NIS/NISManager.h"

// PENDING(NIS): the manager of a running game, loading cinematics and playing them
NISManager* NISManager::instance() {
    return nullptr;
}

bool NISManager::play(NIS* nis, bool keepScreens) {
    return false;
}

bool NISManager::isPlaying(const NIS* nis) const {
    return false;
}
