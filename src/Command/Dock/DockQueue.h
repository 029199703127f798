#pragma once

#include "Math/Vector.h"
#include "Squadron/SquadronList.h"

/// Squadrons that wait their turn, first come, first served. One that loses its last ship leaves by itself.
class SquadronQueue : public Saveable {
public:
    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

    void push(Squadron& squadron) { m_queue.add(&squadron); }
    void remove(Squadron& squadron) { m_queue.remove(&squadron); }
    bool isFirst(const Squadron& squadron) const { return m_queue.get(0) == &squadron; }
    bool contains(const Squadron& squadron) const { return m_queue.contains(&squadron); }
    bool isEmpty() const { return m_queue.empty(); }
    std::size_t size() const { return m_queue.size(); }
    /// First in line first.
    const SquadronList& getSquadrons() const { return m_queue; }

protected:
    SquadronList m_queue;
};

/// The queue of one dock path. Its squadrons wait in rows, one for each dock family that is present.
class DockQueue final : public SquadronQueue {
public:
    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

    /// Where the squadron waits, in the queue's frame; the origin for one that is not in the queue.
    vector3 getPosition(const Squadron& squadron) const;
};

// The application module that reads the layout of the rows.
bool dockQueueStartup();
bool dockQueueShutdown();
