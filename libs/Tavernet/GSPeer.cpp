/*
 * Keeps the caller's sink and turns a pending chat connection into one failed Connected event.
 */
#include "Tavernet/GSPeer.h"

bool GSPeer::Initialize(const char*, const char*, GSEvent* sink) {
    m_sink = sink;
    return false;
}

void GSPeer::Think() {
    if (m_connectPending && m_sink) {
        // Cleared before the call, so a ChatConnect made from within the event stays pending for
        // the next Think.
        m_connectPending = false;
        m_sink->Connected(0, 0);  // nobody answers
    }
}
