/*
 * Keeps a ship's modifier factors and a registry of all containers, so that one call can set them
 * back to 1. Factors build up through applyModifier() until the next reset, and a mark spares
 * untouched containers the work.
 */
#include "Rules/Modifiers/MultiplierContainer.h"

#include "Sim/Save/SaveTable.h"
#include "Sim/Tuning/ITweak.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace {

std::vector<MultiplierContainer*> s_containers;  // in no order

}  // namespace

const SaveTable MultiplierContainer::s_fields{
    "MultiplierContainer", {saveField<&MultiplierContainer::m_multipliers>("m_multipliers", Deterministic)}};

// The slot is the index this container is about to take, which lets the destructor find it without
// a search.
MultiplierContainer::MultiplierContainer() : m_registrySlot(s_containers.size()) {
    s_containers.push_back(this);
}

// Moves the last container into the freed slot and tells it its new index. When this is the last
// one, the assignments change nothing and only the removal counts.
MultiplierContainer::~MultiplierContainer() {
    MultiplierContainer* last = s_containers.back();
    last->m_registrySlot = m_registrySlot;
    s_containers[m_registrySlot] = last;
    s_containers.pop_back();
}

bool MultiplierContainer::load(SaveGameData& data) {
    // Loaded factors may differ from 1, so the container must count as modified or the next reset
    // would skip it.
    m_modified = true;
    m_unseen = kAllReaders;
    return Saveable::load(data);
}

// The containers lie in the objects that hold them, far apart, and each reset is soon over: they are asked for some
// containers ahead, only for the mark, as the factors of nearly all are already 1.
void MultiplierContainer::resetAll() {
    constexpr std::size_t ContainersAhead = 8;
    for (std::size_t i = 0; i < s_containers.size(); ++i) {
        if (i + ContainersAhead < s_containers.size())
            __builtin_prefetch(&s_containers[i + ContainersAhead]->m_modified);
        s_containers[i]->resetModifierFactors();
    }
}

void MultiplierContainer::fetchFactorsEarly() const {
    constexpr std::size_t CacheLine = 64;
    const auto* first = reinterpret_cast<const char*>(m_multipliers.data());
    const auto* last = reinterpret_cast<const char*>(m_multipliers.data() + m_multipliers.size()) - 1;
    for (const char* place = first; place < last; place += CacheLine)
        __builtin_prefetch(place, 1);
    // Steps of 64 from an unaligned start can miss the final line: 100 bytes from offset 60 are
    // touched at 60 and 124, but end at 159, in the line that starts at 128.
    __builtin_prefetch(last, 1);
}

void MultiplierContainer::applyModifier(MultiplierType type, float factor) {
    m_modified = true;
    m_unseen = kAllReaders;
    float& modifier = m_multipliers[toIndex(type)].modifier;
    // The cap applies after each factor, so order can matter: with a cap of 2, factors 4 then 0.5
    // give 1, but 0.5 then 4 give 2.
    modifier = std::min(modifier * factor, ITweak::i()->multiplierCap[toIndex(type)]);
}

void MultiplierContainer::resetModifierFactors() {
    if (!m_modified)
        return;
    for (Factors& factors : m_multipliers)
        factors.modifier = 1.0f;
    m_modified = false;
    // Going back to 1 is a change as well, so readers are told of it just as in applyModifier().
    m_unseen = kAllReaders;
}
