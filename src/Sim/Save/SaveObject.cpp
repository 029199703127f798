#include "Sim/Save/SaveObject.h"

namespace {

SaveObject* g_firstObject = nullptr;
SaveObject* g_lastObject = nullptr;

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
    m_previousObject = g_lastObject;
    (g_lastObject ? g_lastObject->m_nextObject : g_firstObject) = this;
    g_lastObject = this;
}

void SaveObject::unregisterObject() {
    if (!m_registered)
        return;
    m_registered = false;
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
