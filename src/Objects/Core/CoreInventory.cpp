/*
 * Collects render objects and releases them together, emptying the list before the first release
 * so that the loop runs over a list of its own.
 */
#include "Objects/Core/CoreInventory.h"

#include "Objects/Core/Core.h"

#include <utility>

void CoreInventory::add(Core* object) {
    if (object)
        m_objects.push_back(object);
}

void CoreInventory::remove(Core* object) {
    std::erase(m_objects, object);
}

void CoreInventory::shutdown() {
    for (Core* object : std::exchange(m_objects, {}))
        object->release();
}
