#pragma once

#include "Command/Dock/DockQueue.h"
#include "Sim/Save/SaveObject.h"

class DockPathStatic;
class Ship;

/// One path into or out of one carrier. A squadron waits in its queue until it is not busy, and then reserves it.
class DockPath final : public SaveObject {
public:
    DockPath(Ship& owner, const DockPathStatic& data) : m_owner(&owner), m_static(&data) {}
    /// An empty path for a saved game to fill; the hold gives it its static.
    DockPath() = default;

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

    Ship* getOwner() const { return m_owner; }
    const DockPathStatic& getStatic() const { return *m_static; }
    void setStatic(const DockPathStatic& data) { m_static = &data; }
    DockQueue& getQueue() { return m_dockQueue; }
    const DockQueue& getQueue() const { return m_dockQueue; }

    void reserve() { m_reserved = true; }
    /// Also shuts the door.
    void release();
    bool isReserved() const { return m_reserved; }
    /// It is in use, or a linked path is. A path through the door also waits for the door to be free and shut.
    bool isBusy() const;
    /// Busy for a carrier that wants to leave: a ship flies on it, or on a linked path, or the door is in use. A
    /// squadron parked on the hull keeps its path reserved, but holds nobody up.
    bool isInUse() const;

    /// Asks for the door to open, if the path has one.
    void openDoor();
    /// False while the path's door is not fully open.
    bool isOpen() const;

private:
    /// A ship sits on the hull at its end. One that is about to launch has given up its reservation already.
    bool isOccupied() const;
    /// A docked squadron sits at the end of this hull path, and it is what keeps the path reserved.
    bool isParkedOn() const;

    DockQueue m_dockQueue;
    bool m_reserved = false;
    Ship* m_owner = nullptr;
    const DockPathStatic* m_static = nullptr;
};
