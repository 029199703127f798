/*
 * Keeps the mission's objectives in one list that lives as long as the game module, and raises an
 * event when one is added, completed or failed. Starting or loading the module replaces the whole
 * list, so pointers to objectives must not be kept across either. Saving writes each objective
 * field by field, and loading reads the fields back in the same order without raising events.
 */
#include "Rules/ObjectiveList.h"

#include "Sim/GameEvents.h"
#include "Sim/Save/SaveTable.h"
#include "Sim/Universe.h"

namespace {

constexpr std::string_view kObjectiveTag = "Objective";

std::unique_ptr<ObjectiveList> g_objectives;

void announce(const Objective& objective, NDGameEvent_Objectives::Change change) {
    raiseGameEvent(NDGameEvent_Objectives{Universe::instance().getLocalPlayer(), change, &objective});
}

}  // namespace

void Objective::setState(ObjectiveState state) {
    // Setting the same state again must not announce it twice.
    if (state == m_state)
        return;
    // Stored before the event is raised, so that listeners who ask the objective see the new
    // state.
    m_state = state;
    if (state == ObjectiveState::Complete)
        announce(*this, NDGameEvent_Objectives::Completed);
    else if (state == ObjectiveState::Failed)
        announce(*this, NDGameEvent_Objectives::Failed);
}

const SaveTable ObjectiveList::s_fields{
    "ObjectiveList",
    {saveCustom<&ObjectiveList::saveObjectives, &ObjectiveList::loadObjectives>("m_objectiveList"),
     saveField<&ObjectiveList::m_idCnt, INT32_MAX / 2>("m_idCnt")}};

ObjectiveList* ObjectiveList::instance() {
    return g_objectives.get();
}

bool ObjectiveList::startModule() {
    g_objectives = std::make_unique<ObjectiveList>();
    return true;
}

bool ObjectiveList::stopModule() {
    g_objectives.reset();
    return true;
}

// Needs a started module, as the list is used without a test for null.
bool ObjectiveList::saveModule(SaveGameData& data, SaveMode mode) {
    return g_objectives->save(data, mode);
}

bool ObjectiveList::loadModule(SaveGameData& data) {
    return startModule() && g_objectives->load(data);
}

Objective& ObjectiveList::add(std::u16string title, ObjectiveKind kind) {
    // The list holds pointers, so the reference returned stays good when the vector grows.
    Objective& objective =
        *m_objectiveList.emplace_back(std::make_unique<Objective>(m_idCnt++, std::move(title), kind));
    announce(objective, NDGameEvent_Objectives::Added);
    return objective;
}

Objective* ObjectiveList::findObjective(int id) const {
    const auto found = std::ranges::find(m_objectiveList, id, &Objective::getId);
    return found != m_objectiveList.end() ? found->get() : nullptr;
}

void ObjectiveList::saveObjectives(SaveGameData& data) const {
    data.stream().writeCount(m_objectiveList.size());
    for (const auto& objective : m_objectiveList) {
        data.stream().writeTag(kObjectiveTag);
        data.write(objective->m_id);
        data.write(objective->m_kind);
        data.write(objective->m_state);
        data.write(objective->m_title);
        data.writeCounted(objective->m_lines);
    }
}

void ObjectiveList::loadObjectives(SaveGameData& data) {
    m_objectiveList.clear();
    // Stops early when no further tag is found, and keeps the objectives read up to then.
    for (std::size_t left = data.stream().readCount(); left > 0 && data.seekTag(kObjectiveTag); --left) {
        const auto id = data.read<std::int32_t>();
        const auto kind = data.read<ObjectiveKind>();
        const auto state = data.read<ObjectiveState>();
        // The title is the only read inside the call, because the order in which arguments are
        // evaluated is not fixed; id and kind are read beforehand for that reason.
        auto objective = std::make_unique<Objective>(id, data.read<std::u16string>(), kind);
        // Set directly, since setState() would announce old successes and failures again.
        objective->m_state = state;
        data.readCounted(objective->m_lines);
        m_objectiveList.push_back(std::move(objective));
    }
}
