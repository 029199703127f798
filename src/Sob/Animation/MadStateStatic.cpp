/*
 * Links the states of one type of object to functions of its script. The constructor loads the
 * script and looks for a function for each pair of state and moment, keeping a reference to those
 * it finds. call() then runs one by its reference without building a name, and the destructor
 * gives the references back. The script state is held weakly, so both check that it still exists.
 */
#include "Sob/Animation/MadStateStatic.h"

#include "Debug/Debug.h"
#include "Orvask/FilePath.h"
#include "Scriptory/Scriptory.h"
#include "Sob/Animation/AnimationModules.h"

std::string_view madStateName(MadStateID state) {
    // A name's place is the number of its state, so the list must follow the order of MadStateID.
    // A name left out at the end would still compile and give an empty one. Scripts spell these
    // names in their functions, so even a change of case, as in DeActivate, would unhook them.
    constexpr std::array<std::string_view, kMadStateCount> kNames{"Normal",
                                                                  "Open",
                                                                  "Closed",
                                                                  "CodeRed",
                                                                  "CodeGreen",
                                                                  "ResourceStart",
                                                                  "ResourceDo",
                                                                  "ResourceEnd",
                                                                  "RepairStart",
                                                                  "RepairDo",
                                                                  "RepairEnd",
                                                                  "DockPathOpen",
                                                                  "DockPathClosed",
                                                                  "Launched",
                                                                  "Docked",
                                                                  "DefenseFieldActivate",
                                                                  "DefenseFieldDeActivate",
                                                                  "CloakFieldActivate",
                                                                  "CloakFieldDeactivate",
                                                                  "HyperspaceGateActivate",
                                                                  "HyperspaceGateDeActivate",
                                                                  "DoingFlightManeuver",
                                                                  "CaptureActive",
                                                                  "CaptureInActive",
                                                                  "NIS00",
                                                                  "NIS01",
                                                                  "NIS02"};
    return kNames[toIndex(state)];
}

std::string MadStateStatic::eventName(MadStateID state, MadMoment moment) {
    // In the order of MadMoment, whose value is the index.
    constexpr std::array<const char*, kMadMomentCount> kSuffixes{"_OnSet", "_OnPause", "_OnEnd"};
    return std::string(madStateName(state)) + kSuffixes[static_cast<std::size_t>(moment)];
}

// The script state must exist when the path names a file. Functions are told apart by the type's
// name in front, so two types given the same name would look for the same functions.
MadStateStatic::MadStateStatic(std::string_view path, std::string_view typeName) : m_script(madStateScript()) {
    const std::shared_ptr<Scriptory> script = m_script.lock();
    const bool hasScript = FilePath::FileExists(path);
    if (hasScript && !script->LoadFile(path))
        dbFatalf("MadStateStatic: Error: Could not load (%s)", std::string(path).c_str());

    for (std::size_t state = 0; state < kMadStateCount; ++state) {
        for (std::size_t moment = 0; moment < kMadMomentCount; ++moment) {
            const std::string event = eventName(MadStateID(state), MadMoment(moment));
            const std::string function = std::string(typeName) + "_" + event;
            // A type without a file of its own gets no reactions, even if the script state already
            // holds a function of that name. What is not a function leaves the reaction empty, and
            // call() then returns false.
            if (hasScript && script->GetType(function) == LuaType::Function)
                m_reactions[state][moment] = script->CreateRef(function);
        }
    }
}

MadStateStatic::~MadStateStatic() {
    // Locked once for the whole loop, which keeps the script state alive until the last reference
    // is removed. If it has gone already, there is nothing to give the references back to.
    const std::shared_ptr<Scriptory> script = m_script.lock();
    for (const auto& moments : m_reactions) {
        for (const Reaction& reaction : moments) {
            if (script && reaction)
                script->RemoveRef(*reaction);
        }
    }
}

bool MadStateStatic::call(MadStateID state, MadMoment moment, std::uint32_t sobID) const {
    const Reaction& function = reaction(state, moment);
    // The order matters: the reference is read only after it is known to exist and its script
    // state to be alive.
    return function && !m_script.expired() && callMadStateCallback(*function, state, sobID);
}
