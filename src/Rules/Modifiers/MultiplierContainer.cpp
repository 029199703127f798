#include "Rules/Modifiers/MultiplierContainer.h"

#include "Sim/Save/SaveTable.h"
#include "Sim/Tuning/ITweak.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<MultiplierContainer*> s_containers;  // in no order

}  // namespace

const SaveTable MultiplierContainer::s_fields{
    "MultiplierContainer", {saveField<&MultiplierContainer::m_multipliers>("m_multipliers", Deterministic)}};

MultiplierContainer::MultiplierContainer() : m_registrySlot(s_containers.size()) {
    s_containers.push_back(this);
}

MultiplierContainer::~MultiplierContainer() {
    MultiplierContainer* last = s_containers.back();
    last->m_registrySlot = m_registrySlot;
    s_containers[m_registrySlot] = last;
    s_containers.pop_back();
}

void MultiplierContainer::resetAll() {
    for (MultiplierContainer* container : s_containers)
        container->resetModifierFactors();
}

void MultiplierContainer::applyModifier(MultiplierType type, float factor) {
    float& modifier = m_multipliers[toIndex(type)].modifier;
    modifier = std::min(modifier * factor, ITweak::i()->multiplierCap[toIndex(type)]);
}

void MultiplierContainer::resetModifierFactors() {
    for (Factors& factors : m_multipliers)
        factors.modifier = 1.0f;
}
