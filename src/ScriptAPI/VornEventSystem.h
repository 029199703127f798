#pragma once

#include "Scriptory/LuaLibrary.h"
#include "Scriptory/Scriptory.h"
#include "Sim/Save/Saveable.h"

#include <string>
#include <vector>

/// Plays the events of a mission script's table `Events`, which scripts manage with Event_Start, Event_Stop and
/// Event_IsDone. An event is a list of steps, and a step a list of {action, condition}, both Lua text:
///
///     Events = {ambush = {{{"spawnRaiders()", "raidersLeft() == 0"}}, {{"praise()", ""}}}}
///
/// A step runs its actions once and then waits until all its conditions hold. An event takes one step an update at
/// most.
class VornEventSystem final : public Saveable {
public:
    VornEventSystem();
    VornEventSystem(const VornEventSystem&) = delete;
    VornEventSystem& operator=(const VornEventSystem&) = delete;

    /// Reads the events of a script that has just been run. The state must last until clearBindings().
    void init(Scriptory& state);
    void update();
    void clearBindings();

    const LuaLibrary& functions() const { return m_functions; }

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

private:
    struct SampleCondition {
        std::string action;
        std::string condition;         // a statement that leaves its answer in a global; may be empty
        int test = Scriptory::kNoRef;  // the condition compiled, as it is tested at every update
    };

    using VornEventStep = std::vector<SampleCondition>;

    struct VornEvent {
        std::string name;
        std::vector<VornEventStep> steps;
        std::size_t step = 0;
        bool stepStarted = false;
        unsigned starts = 0;  // shows that a script has restarted the event in the middle of a step

        bool isAtEnd() const { return step >= steps.size(); }
    };

    void readEvent(const std::string& name);
    void forgetEvents();
    VornEvent* findEvent(std::string_view name);
    bool isPlaying(const VornEvent* event) const;
    void start(std::string_view name);
    void stop(std::string_view name);
    bool isDone(std::string_view name);
    void removeFromPlayList(const VornEvent* event);
    void advance(VornEvent& event);
    bool holds(const SampleCondition& entry);

    void savePlayList(SaveGameData& data) const;
    void loadPlayList(SaveGameData& data);

    Scriptory* m_state = nullptr;
    LuaLibrary m_functions;
    std::vector<VornEvent> m_events;  // never changed after init()
    std::vector<VornEvent*> m_playList;
};
