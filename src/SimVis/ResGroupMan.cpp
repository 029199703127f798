/*
 * Keeps each named group as a Selection in a sorted map owned by one shared manager. Adding and
 * finding both go through keyOf, and the walk over the groups uses a single cursor, so a second
 * walk begun inside the first moves it too.
 */
#include "SimVis/ResGroupMan.h"

#include "Sim/Selection.h"
#include "Sob/Resource/Resource.h"
#include "Util/Text.h"

namespace {

constexpr std::size_t kLongestName = 259;

std::unique_ptr<ResGroupMan> s_instance;

}  // namespace

ResGroupMan& ResGroupMan::instance() {
    if (!s_instance)
        s_instance = std::make_unique<ResGroupMan>();
    return *s_instance;
}

void ResGroupMan::destroy() {
    s_instance.reset();
}

bool ResGroupMan::stopModule() {
    destroy();
    return true;
}

// Names that agree in their first 259 characters share one group.
std::string ResGroupMan::keyOf(std::string_view name) {
    return toLower(name.substr(0, kLongestName));
}

Selection* ResGroupMan::addToGroup(Resource* resource, const char* name) {
    if (!resource || !name)
        return nullptr;
    std::unique_ptr<Selection>& group = m_groups[keyOf(name)];
    if (!group)
        group = std::make_unique<Selection>();
    group->add(resource);
    // This bare pointer stays good while the map grows, as the Selection has its own place on the
    // heap.
    resource->setResourceGroup(group.get());
    return group.get();
}

Selection* ResGroupMan::findGroup(const char* name) const {
    if (!name)
        return nullptr;
    const auto found = m_groups.find(keyOf(name));
    return found == m_groups.end() ? nullptr : found->second.get();
}

Selection* ResGroupMan::firstGroup() {
    m_cursor = m_groups.begin();
    return nextGroup();
}

Selection* ResGroupMan::nextGroup() {
    if (m_cursor == m_groups.end())
        return nullptr;
    return (m_cursor++)->second.get();
}
