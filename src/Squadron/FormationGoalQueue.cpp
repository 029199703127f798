#include "Squadron/FormationGoalQueue.h"

#include "Sim/Parallel/SideBySideTurn.h"

#include <utility>

namespace {

/// Enough for the formations that a step of orders drops and makes, at a few goals' room each.
constexpr std::size_t kMostSpareRooms = 256;

/// The emptied blocks of queues gone, the latest last.
std::vector<std::vector<FormationTargetInfo>>& spareRooms() {
    static auto* rooms = [] {
        auto* kept = new std::vector<std::vector<FormationTargetInfo>>;  // never destroyed: statics may hold formations
        kept->reserve(kMostSpareRooms);
        return kept;
    }();
    return *rooms;
}

}  // namespace

FormationGoalQueue::~FormationGoalQueue() {
    std::vector<std::vector<FormationTargetInfo>>& rooms = spareRooms();
    if (m_goals.capacity() == 0 || rooms.size() == kMostSpareRooms)
        return;
    m_goals.clear();
    rooms.push_back(std::move(m_goals));
}

// The blocks kept are the stepping thread's: a queue that first takes a goal within a side-by-side turn, beside
// others that may, makes room of its own.
void FormationGoalQueue::takeSpareRoom() {
    if (SideBySideTurn::open())
        return;
    std::vector<std::vector<FormationTargetInfo>>& rooms = spareRooms();
    if (rooms.empty())
        return;
    m_goals = std::move(rooms.back());
    rooms.pop_back();
}
