/*
 * Identifies a pointer by the id of the object it marks.
 */
#include "Sim/EventPointerManager.h"

#include "Sim/SobID.h"

std::uint32_t EventPointerManager::add(const SobID& sob, const vector4& colour, float radius) {
    return sob.getId();
}
