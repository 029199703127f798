/*
 * Records drawing into one renderer list and replays it on demand, with an id of 0 meaning that no
 * list is held.
 */
#include "Objects/Mesh/DisplayList.h"

#include "Lumenor/rndTable.h"
#include "Objects/Core/Core.h"

bool DisplayList::record(const std::function<void()>& draw) {
    reset();
    const rndTable& gl = *Core::getTable();
    m_id = gl.createLists(1);
    if (m_id == 0)
        return false;
    gl.beginList(m_id);
    draw();
    gl.endList();
    return true;
}

void DisplayList::call() const {
    Core::getTable()->callList(m_id);
}

void DisplayList::reset() {
    // The id is zeroed as the list is deleted, so a second reset does nothing.
    if (m_id != 0)
        Core::getTable()->deleteLists(std::exchange(m_id, 0), 1);
}
