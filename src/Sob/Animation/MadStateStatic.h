#pragma once

#include "Sob/MadStateID.h"

#include <array>
#include <memory>
#include <string>

class Scriptory;

/// What one type of object does about each state. For the type "Lancer" and the state Open, its script may define
/// Lancer_Open_OnSet, Lancer_Open_OnPause and Lancer_Open_OnEnd, and its model may have effects named Open_OnSet and so
/// on, which the presentation plays as it hears of the moment.
class MadStateStatic {
public:
    /// A type needs no script, but one that fails to load is fatal.
    MadStateStatic(std::string_view path, std::string_view typeName);
    MadStateStatic(const MadStateStatic&) = delete;
    MadStateStatic& operator=(const MadStateStatic&) = delete;
    ~MadStateStatic();

    /// Such as "Open_OnSet".
    static std::string eventName(MadStateID state, MadMoment moment);

    /// Runs the script's function, if it has one, for the object with that id. False if it has none, or it fails.
    bool call(MadStateID state, MadMoment moment, std::uint32_t sobID) const;

private:
    /// A reference in the script state.
    using Reaction = std::optional<int>;

    const Reaction& reaction(MadStateID state, MadMoment moment) const {
        return m_reactions[toIndex(state)][static_cast<std::size_t>(moment)];
    }

    std::weak_ptr<Scriptory> m_script;  // types may outlive it
    std::array<std::array<Reaction, kMadMomentCount>, kMadStateCount> m_reactions;
};
