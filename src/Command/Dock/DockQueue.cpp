/*
 * Lays out the squadrons that wait at a dock path. A Lua script fills a table of rows at startup,
 * one call for each dock family, and a squadron's place follows from that table and its queue
 * order alone. Nothing is stored per squadron, so places shift as others join or leave.
 */
#include "Command/Dock/DockQueue.h"

#include "Debug/Debug.h"
#include "Orvask/FilePath.h"
#include "Rules/Players/FamilyList.h"
#include "Scriptory/Scriptory.h"
#include "Sim/Save/SaveTable.h"
#include "Sim/Tuning/ITweak.h"
#include "Squadron/Squadron.h"

#include <algorithm>

namespace {

constexpr char ScriptPath[] = "data:scripts/formations/dockqueue.lua";

struct Row {
    std::int32_t family;
    float height;   // from this row to the next
    float spacing;  // between two squadrons of the row
};

// In the order of the script's calls, which is the order in which the rows stack up.
std::vector<Row> s_rows;

void addDockQueueFamily(const std::string& family, float height, float spacing) {
    s_rows.push_back({FamilyList::instance().dock.getIndex(family), height, spacing});
}

}  // namespace

const SaveTable SquadronQueue::s_fields{"SquadronQueue",
                                        {saveField<&SquadronQueue::m_queue>("m_queue", Deterministic | PostLoad)}};

const SaveTable DockQueue::s_fields{"DockQueue", SquadronQueue::s_fields, {}};

// With rows A (height 100, spacing 50) and B (height 200, spacing 80) and the queue A, B, A, B,
// the last squadron gets height 100 from row A and 1 * 80 sideways for the B ahead of it.
vector3 DockQueue::getPosition(const Squadron& squadron) const {
    const auto place = std::ranges::find(m_queue, &squadron);
    if (place == m_queue.end())
        return {};
    const auto countOfFamily = [&](auto end, std::int32_t family) {
        return std::count_if(m_queue.begin(), end,
                             [&](const Squadron* other) { return other->getDockFamily() == family; });
    };

    const std::int32_t family = squadron.getDockFamily();
    float height = 0.0f;
    float spacing = 0.0f;
    for (const Row& row : s_rows) {
        if (row.family == family) {
            spacing = row.spacing;
            break;
        }
        // A family with nobody waiting adds no height, so the rows close up.
        if (countOfFamily(m_queue.end(), row.family) > 0)
            height += row.height;
    }
    const ITweak::Docking& tuning = ITweak::i()->docking;
    return tuning.queueHeightDirection * height +
           tuning.queueSpacingDirection * (static_cast<float>(countOfFamily(place, family)) * spacing);
}

bool dockQueueStartup() {
    // Rows are appended by the script, so a repeated startup would otherwise double them.
    s_rows.clear();
    if (!FilePath::FileExists(ScriptPath))
        dbFatalf("dockQueueStartup:  Cannot find dock queue script %s!", ScriptPath);
    Scriptory lua{{}, Scriptory::DataBudget};
    // Bound before the file is loaded, because the script calls it.
    lua.bind("addDockQueueFamily", &addDockQueueFamily);
    if (!lua.LoadFile(ScriptPath))
        dbFatalf("dockQueueStartup: Cannot load dock queue script %s", ScriptPath);
    return true;
}

bool dockQueueShutdown() {
    s_rows.clear();
    return true;
}
