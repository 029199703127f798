#pragma once

#include "Sim/Selection.h"

/// What the player at this machine has selected, and that player's control groups.
class UISelection {
public:
    // PENDING(MainUI): all but these entry points
    /// Null without the in-game interface.
    static UISelection* instance() { return nullptr; }

    const Selection& getSelected() const { return m_selected; }
    /// Replaces the selection.
    void select(const Selection& sobs) {}
    void clearSelected() {}
    /// `number` is from 1 to HotkeyGroupCount.
    const Selection& getControlGroup(int number) const { return m_selected; }
    void removeFromAllControlGroups(const Selection& sobs) {}

private:
    Selection m_selected;
};
