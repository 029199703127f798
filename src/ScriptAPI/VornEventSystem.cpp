/*
 * Plays mission events step by step, from a list of pointers into the events that init() reads out
 * of the script's tables. The script functions put events on that list or take them off, and
 * update() runs the actions of a newly entered step, then tests its conditions. Saving writes the
 * play list by name and step, so init() must have read the events before a load can find them
 * again.
 */
#include "ScriptAPI/VornEventSystem.h"

#include "ScriptAPI/Vorn.h"
#include "Scriptory/Scriptory.h"
#include "Sim/Save/SaveTable.h"

#include <algorithm>
#include <utility>

namespace {

// The first letter must differ from a started flag, written as 0 or 1, since startedFlagFollows()
// tells the two apart by one byte.
constexpr const char* kEventTag = "VornEvent";
// Shared by all conditions: holds() reads it straight after the call that sets it, before another
// condition can overwrite it.
constexpr const char* kAnswerGlobal = "g_booltest";

/// Whether the started flag of the entry's step follows, as it does unless the saved event had passed its last step.
/// The stream must tell, as the script that is loaded now may define the event with other steps, or not at all;
/// what else can follow is the next entry's tag or the closing line end.
bool startedFlagFollows(const SaveStream& stream) {
    if (stream.atEnd())
        return false;
    const char next = static_cast<char>(stream.bytes()[stream.getPos()]);
    return next != kEventTag[0] && next != '\r' && next != '\n';
}

}  // namespace

const SaveTable VornEventSystem::s_fields{
    "VornEventSystem",
    {saveCustom<&VornEventSystem::savePlayList, &VornEventSystem::loadPlayList>("m_playList", Deterministic)}};

VornEventSystem::VornEventSystem() {
    m_functions.bind("Event_Start", this, &VornEventSystem::start)
        .does("Plays the event of that name of the table Events from its first step; one that is playing goes on "
              "where it stands, and Event_Stop first makes it start again.");
    m_functions.bind("Event_Stop", this, &VornEventSystem::stop).does("Ends the event where it stands.");
    m_functions.bind("Event_IsDone", this, &VornEventSystem::isDone)
        .does("Whether the event is not playing: it ended, was stopped, or never started.");
}

void VornEventSystem::init(Scriptory& state) {
    // Comes before the new state is taken, as the old references must be released in the state
    // that compiled them.
    clearBindings();
    m_state = &state;
    if (const auto events = state.Enter("Events"))
        state.ForEachTable([this](const std::string& name) { readEvent(name); });
    m_functions.Register(state);
}

void VornEventSystem::clearBindings() {
    // The play list points into m_events, so it is emptied first.
    m_playList.clear();
    forgetEvents();
    if (m_state)
        m_functions.Unregister(*m_state);
    m_state = nullptr;
}

void VornEventSystem::forgetEvents() {
    for (const VornEvent& event : m_events)
        for (const VornEventStep& step : event.steps)
            for (const SampleCondition& entry : step)
                if (m_state && entry.test != Scriptory::kNoRef)
                    m_state->RemoveRef(entry.test);
    m_events.clear();
}

void VornEventSystem::readEvent(const std::string& name) {
    VornEvent& event = m_events.emplace_back();
    event.name = name;
    m_state->ForEachTable([&](const std::string&) {
        VornEventStep& step = event.steps.emplace_back();
        m_state->ForEachTable([&](const std::string&) {
            const std::string test = m_state->GetOr(2, "");
            SampleCondition& entry = step.emplace_back();
            entry.action = m_state->GetOr(1, "");
            // "raidersLeft() == 0" becomes "g_booltest=raidersLeft() == 0". An empty test stays
            // empty and uncompiled, and so counts as met.
            entry.condition = test.empty() ? test : kAnswerGlobal + ("=" + test);
            if (!entry.condition.empty())
                entry.test = m_state->CompileRef(entry.condition);
        });
    });
}

VornEventSystem::VornEvent* VornEventSystem::findEvent(std::string_view name) {
    const auto found = std::ranges::find(m_events, name, &VornEvent::name);
    return found == m_events.end() ? nullptr : &*found;
}

bool VornEventSystem::isPlaying(const VornEvent* event) const {
    return std::ranges::find(m_playList, event) != m_playList.end();
}

void VornEventSystem::start(std::string_view name) {
    VornEvent* event = findEvent(name);
    if (!event || isPlaying(event))
        return;
    event->step = 0;
    event->stepStarted = false;
    ++event->starts;
    m_playList.push_back(event);
}

void VornEventSystem::stop(std::string_view name) {
    removeFromPlayList(findEvent(name));
}

bool VornEventSystem::isDone(std::string_view name) {
    const VornEvent* event = findEvent(name);
    if (!isPlaying(event))
        return true;
    // Past its last step an event stays listed until the next update(), and meanwhile counts as
    // done only once the screen is clear. The end is tested first, since asking about the fade
    // also starts it back.
    return event->isAtEnd() && (!Vorn::view().isFadeClear || Vorn::view().isFadeClear());
}

// The last event takes the place of the one that leaves.
void VornEventSystem::removeFromPlayList(const VornEvent* event) {
    if (const auto place = std::ranges::find(m_playList, event); place != m_playList.end()) {
        *place = m_playList.back();
        m_playList.pop_back();
    }
}

// Actions and conditions may start and stop any event, their own included.
void VornEventSystem::update() {
    std::vector<const VornEvent*> advanced;
    const auto isWaiting = [&](const VornEvent* event) { return std::ranges::find(advanced, event) == advanced.end(); };
    // The search starts over after each event, because scripts may reorder or regrow the list, and
    // the advanced list keeps an event from taking a second step. If A of A, B, C stops itself, C
    // takes its place, and the search finds C, then B. An event first started meanwhile still gets
    // its first step in this update.
    for (auto next = m_playList.begin(); next != m_playList.end(); next = std::ranges::find_if(m_playList, isWaiting)) {
        VornEvent& event = **next;
        if (event.isAtEnd()) {
            removeFromPlayList(&event);
        } else {
            advanced.push_back(&event);
            advance(event);
        }
    }
}

void VornEventSystem::advance(VornEvent& event) {
    const VornEventStep& step = event.steps[event.step];
    const unsigned starts = event.starts;
    // The flag is set before the actions run, so an action that stops and restarts its own event
    // leaves it false, and the first step's actions run at the next update.
    if (!std::exchange(event.stepStarted, true))
        for (const SampleCondition& entry : step)
            m_state->RunString(entry.action);

    const bool complete = std::ranges::all_of(step, [this](const SampleCondition& entry) { return holds(entry); });
    // Without the count, an event restarted during this step would go from step 0 to step 1 and
    // skip its first actions.
    if (complete && event.starts == starts) {
        ++event.step;
        event.stepStarted = false;
    }
}

// A faulty condition has been reported by the state, and must not hold the mission up for good. One that does not
// compile was reported when the events were read.
bool VornEventSystem::holds(const SampleCondition& entry) {
    return entry.test == Scriptory::kNoRef || !m_state->CallRef(entry.test) || m_state->IsTrue(kAnswerGlobal);
}

void VornEventSystem::savePlayList(SaveGameData& data) const {
    SaveStream& stream = data.stream();
    stream.writeCount(m_playList.size());
    stream.writeLineEnd();
    for (const VornEvent* event : m_playList) {
        stream.writeTag(kEventTag);
        // The length counts the closing zero: 7 for "ambush".
        stream.writeCount(event->name.size() + 1);
        stream.writeBytes(event->name.c_str(), event->name.size() + 1);
        stream.writeCount(event->step);
        if (!event->isAtEnd())
            stream.writeByte(event->stepStarted);
    }
    stream.writeLineEnd();
}

void VornEventSystem::loadPlayList(SaveGameData& data) {
    SaveStream& stream = data.stream();
    m_playList.clear();
    for (std::size_t count = stream.readCount(); count > 0; --count) {
        data.checkField(data.seekTag(kEventTag));
        std::string name(stream.readCount(), '\0');
        stream.readBytes(name.data(), name.size());
        const std::size_t step = stream.readU32();
        const bool started = startedFlagFollows(stream) && stream.readByte() != 0;

        VornEvent* event = findEvent(name.c_str());
        // Tested only after the whole entry is read, so a skipped one leaves the stream at the
        // next tag.
        if (!event || isPlaying(event))
            continue;
        // A step equal to the size is allowed: such an event has passed its last step, and the
        // next update() takes it off.
        data.checkField(step <= event->steps.size());
        event->step = step;
        event->stepStarted = !event->isAtEnd() && started;
        m_playList.push_back(event);
    }
}
