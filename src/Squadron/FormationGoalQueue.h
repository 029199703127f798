#pragma once

#include "Memory/Prefetch.h"
#include "Squadron/FormationTargetInfo.h"

#include <cstddef>
#include <vector>

/// A formation's goals in the order in which it flies to them, the current one first.
///
/// A formation plans a path every few seconds and replaces its goals with the plan's, and a step of orders makes
/// hundreds of plans. The goals lie in one block, whose room the goals gone leave to the next: queuing a goal copies
/// it into a kept one, and nothing is freed or walked node by node. Saved as a list of the goals, as it always was.
///
/// A step of orders also makes and drops hundreds of formations, and a block of a few goals is too large for the
/// allocator's quick sizes: the block of a queue that goes is emptied and kept for the next new queue to take.
class FormationGoalQueue {
public:
    using value_type = FormationTargetInfo;
    using iterator = std::vector<FormationTargetInfo>::iterator;
    using const_iterator = std::vector<FormationTargetInfo>::const_iterator;

    FormationGoalQueue() = default;
    FormationGoalQueue(const FormationGoalQueue&) = default;
    FormationGoalQueue& operator=(const FormationGoalQueue&) = default;
    ~FormationGoalQueue();

    bool empty() const { return m_first == m_end; }
    std::size_t size() const { return m_end - m_first; }
    const FormationTargetInfo& front() const { return m_goals[m_first]; }
    const_iterator begin() const { return m_goals.begin() + static_cast<std::ptrdiff_t>(m_first); }
    const_iterator end() const { return m_goals.begin() + static_cast<std::ptrdiff_t>(m_end); }
    iterator begin() { return m_goals.begin() + static_cast<std::ptrdiff_t>(m_first); }
    iterator end() { return m_goals.begin() + static_cast<std::ptrdiff_t>(m_end); }

    /// Appends a copy of the goal and returns it. References to the others may not last.
    FormationTargetInfo& push_back(const FormationTargetInfo& goal) {
        if (m_end < m_goals.size()) {
            m_goals[m_end] = goal;
        } else {
            if (m_goals.capacity() == 0)
                takeSpareRoom();
            m_goals.push_back(goal);
        }
        return m_goals[m_end++];
    }
    void pop_front() {
        if (++m_first == m_end)
            clear();
    }
    /// Keeps the goals' room for the next ones.
    void clear() { m_first = m_end = 0; }

    /// Asks memory early for the room that the next goals will take. Changes nothing.
    void fetchRoomEarly() const {
        prefetchLines(m_goals.data() + m_end, (m_goals.size() - m_end) * sizeof(FormationTargetInfo));
    }

    // For a saved game: the queue is emptied, given room and filled with fresh goals.
    void reserve(std::size_t goals) { m_goals.reserve(goals); }
    FormationTargetInfo& emplace_back() { return push_back(FormationTargetInfo{}); }

private:
    /// Takes the block of a queue gone, if one is kept.
    void takeSpareRoom();

    std::vector<FormationTargetInfo> m_goals;  // those from m_first to m_end are queued; the rest only keep room
    std::size_t m_first = 0;
    std::size_t m_end = 0;
};
