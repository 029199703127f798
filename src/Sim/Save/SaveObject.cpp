#include "Sim/Save/SaveObject.h"

#include "Sim/Save/SaveTable.h"

#include <vector>

namespace {

SaveObject* g_firstObject = nullptr;
SaveObject* g_lastObject = nullptr;

/// An entry of the copy of the list. What the hash wants of an object depends only on its class, so it is asked once.
struct CopiedObject {
    enum class Counted : std::uint8_t { NotAskedYet, Yes, No };

    SaveObject* object = nullptr;  // null once it has left the list
    std::uint32_t nameHash = 0;
    Counted counted = Counted::NotAskedYet;
};

/// Gaps are closed once they are at least this many, and half of the copy.
constexpr std::size_t kFewestGapsToClose = 1024;

/// Never destroyed, as objects may leave the list at the very end of the program.
std::vector<CopiedObject>& listCopy() {
    static auto* copy = new std::vector<CopiedObject>;
    return *copy;
}
std::size_t g_gaps = 0;

void closeGaps() {
    std::vector<CopiedObject>& copy = listCopy();
    std::erase_if(copy, [](const CopiedObject& entry) { return !entry.object; });
    g_gaps = 0;
}

}  // namespace

SaveObject::List::Iterator SaveObject::List::begin() const {
    return Iterator(g_firstObject);
}

SaveObject::SaveObject(bool registerNow) {
    if (registerNow)
        registerObject();
}

SaveObject::~SaveObject() {
    unregisterObject();
    if (m_loadSlot)
        *m_loadSlot = nullptr;
}

void SaveObject::registerObject() {
    m_registrationRequested = true;
    if (m_registered)
        return;
    m_registered = true;
    m_copyPlace = static_cast<std::uint32_t>(listCopy().size());
    listCopy().push_back({this});
    m_previousObject = g_lastObject;
    (g_lastObject ? g_lastObject->m_nextObject : g_firstObject) = this;
    g_lastObject = this;
}

void SaveObject::unregisterObject() {
    if (!m_registered)
        return;
    m_registered = false;
    std::vector<CopiedObject>& copy = listCopy();
    copy[m_copyPlace] = {};
    if (++g_gaps == copy.size()) {
        copy.clear();
        g_gaps = 0;
    } else if (g_gaps >= kFewestGapsToClose && 2 * g_gaps > copy.size()) {
        closeGaps();
        for (std::size_t place = 0; place < copy.size(); ++place)
            copy[place].object->m_copyPlace = static_cast<std::uint32_t>(place);
    }
    (m_previousObject ? m_previousObject->m_nextObject : g_firstObject) = m_nextObject;
    (m_nextObject ? m_nextObject->m_previousObject : g_lastObject) = m_previousObject;
    m_previousObject = m_nextObject = nullptr;
}

void SaveObject::moveToEndOfList() {
    unregisterObject();
    registerObject();
}

void SaveObject::withdrawRegistration() {
    unregisterObject();
    m_registrationRequested = false;
}

std::uint32_t SaveObject::hashClassesInOrder() {
    std::uint32_t hash = 0;
    std::uint32_t place = 1;
    for (CopiedObject& entry : listCopy()) {
        if (!entry.object)
            continue;
        if (entry.counted == CopiedObject::Counted::NotAskedYet) {
            const bool counted = entry.object->isDeterministic() && !entry.object->isListedLate();
            entry.counted = counted ? CopiedObject::Counted::Yes : CopiedObject::Counted::No;
            entry.nameHash = entry.object->saveTable().nameHash();
        }
        if (entry.counted == CopiedObject::Counted::Yes)
            hash += entry.nameHash ^ place++;
    }
    return hash;
}
