/*
 * Links the animation scripts to the objects they animate. madStateStartup() reads the tables of
 * states that exclude or include one another and makes one script state with the functions below
 * bound to it; callMadStateCallback() then runs a script function there for one object. The bound
 * functions turn the handle they receive back into that object's MADState or clip player and act
 * on it. All of them share s_shared, so startup has to come before the first callback, and
 * s_shared.current tells them which animation state they act for.
 */
#include "Sob/Animation/AnimationModules.h"

#include "Debug/Debug.h"
#include "Scriptory/Scriptory.h"
#include "Sim/ViewEvents.h"
#include "Sob/Animation/AnimatorMad.h"
#include "Sob/Animation/JointTree.h"
#include "Sob/Animation/MADState.h"
#include "Sob/SobWithMesh.h"
#include "Util/Text.h"

#include <utility>

namespace {

using Name = const std::string&;
using Handle = std::uint32_t;  // the object's SobID
using StateTable = std::array<std::vector<MadStateID>, kMadStateCount>;

struct Shared {
    std::shared_ptr<Scriptory> script;
    StateTable exclusive;
    StateTable inclusive;
    MadStateID current = MadStateID::Normal;  // whose function is running
};

Shared s_shared;

/// The table is a flat list of pairs of names.
StateTable readStateTable(const Scriptory& file, const char* key) {
    StateTable table;
    const auto names = file.GetOr(key, std::vector<std::string>());
    // The bound i + 1 drops a last name without a partner, and a pair with an unknown name is
    // skipped. With known names, {A, B, A, C, D} gives row A the entries B and C, and D is lost.
    for (std::size_t i = 0; i + 1 < names.size(); i += 2) {
        const auto state = MADState::findStateIndex(names[i]);
        const auto other = MADState::findStateIndex(names[i + 1]);
        if (state && other)
            table[toIndex(*state)].push_back(*other);
    }
    return table;
}

// The object is looked up by its id on each call and no pointer is kept, so a script function
// whose object is gone does nothing or gets a zero or false result.
MADState* stateOf(Handle handle) {
    const SobWithMesh* sob = SobID(handle).getSobWithMesh();
    return sob ? sob->getMadState() : nullptr;
}

AnimatorMad* playerOf(Handle handle, Name animation) {
    const MADState* state = stateOf(handle);
    return state ? state->findPlayer(animation) : nullptr;
}

/// The player, which from now on belongs to the state whose function is running.
AnimatorMad* claimPlayer(Handle handle, Name animation) {
    AnimatorMad* player = playerOf(handle, animation);
    if (player)
        player->playback().state = s_shared.current;
    return player;
}

// A name that is not a state is ignored here, and getState() answers false for it.
void setState(Handle handle, Name name, bool on) {
    MADState* state = stateOf(handle);
    if (const auto id = MADState::findStateIndex(name); state && id)
        state->setFlag(*id, on);
}

bool getState(Handle handle, Name name) {
    const MADState* state = stateOf(handle);
    const auto id = MADState::findStateIndex(name);
    return state && id && state->isStateSet(*id);
}

void startAnim(Handle handle, Name animation) {
    if (MADState* state = stateOf(handle))
        state->startScriptAnimation(animation, s_shared.current, MadParameter::Clock);
}

// The parameter's name is compared without regard to case. Any name other than the two rotations
// gives Fixed, which holds the clip at its beginning.
void startParamAnim(Handle handle, Name animation, Name parameter) {
    using enum MadParameter;
    if (MADState* state = stateOf(handle)) {
        state->startScriptAnimation(animation, s_shared.current,
                                    strEqualNoCase(parameter, "HorizontalRotation") ? HorizontalRotation
                                    : strEqualNoCase(parameter, "VerticalRotation") ? VerticalRotation
                                                                                    : Fixed);
    }
}

void stopAnim(Handle handle, Name animation) {
    // A player was found only by way of the object's state, so stateOf() cannot be null in the
    // next line.
    if (AnimatorMad* player = claimPlayer(handle, animation))
        stateOf(handle)->stopPlayer(*player);
}

// A template, so that pauseAnim and unpauseAnim can each be bound as a function without an extra
// argument.
template <bool Paused>
void setPaused(Handle handle, Name animation) {
    if (AnimatorMad* player = claimPlayer(handle, animation))
        player->setPaused(Paused);
}

void setPauseTime(Handle handle, Name animation, float seconds) {
    if (AnimatorMad* player = claimPlayer(handle, animation))
        player->setPauseTime(seconds);
}

// Uses playerOf() and not claimPlayer(), as setLoopCount() does: changing the time or the loop
// count leaves the clip with the state that owned it.
void setTime(Handle handle, Name animation, float seconds) {
    if (AnimatorMad* player = playerOf(handle, animation))
        player->setTime(seconds);
}

void setLoopCount(Handle handle, Name animation, int count) {
    if (AnimatorMad* player = playerOf(handle, animation))
        player->playback().loopCount = count;
}

int getLoopCount(Handle handle, Name animation) {
    const AnimatorMad* player = playerOf(handle, animation);
    return player ? player->playback().loopCount : 0;
}

// Serves getters of different types by turning the result into a float. isAnimRunning therefore
// gives 1 or 0, and Lua takes the number 0 as true, so scripts have to compare it. A clip that is
// not found gives 0.
template <auto Getter>
float getNumber(Handle handle, Name animation) {
    const AnimatorMad* player = playerOf(handle, animation);
    return player ? static_cast<float>((player->*Getter)()) : 0.0f;
}

void trackGunJoint(Handle handle, Name joint, float, float) {
    if (MADState* state = stateOf(handle))
        state->trackGunJoint(joint, s_shared.current);
}

// Only raises the event, and none for an object that no longer exists; whoever listens makes the
// effect.
void startEffect(Handle handle, Name event) {
    if (const SobID sob(handle); sob.get())
        raiseGameEvent(GameEvent_ModelAnimationStarted{nullptr, sob, event});
}

void endEffect(Handle handle, Name event) {
    if (const SobID sob(handle); sob.get())
        raiseGameEvent(GameEvent_ModelAnimationStopped{nullptr, sob, event});
}

void setJointVisible(Handle handle, Name joint, bool visible) {
    const SobWithMesh* sob = SobID(handle).getSobWithMesh();
    // The tree can only be non-null if `sob` is, so the body uses `sob` without a test.
    if (const JointTree* tree = sob ? sob->getMeshAnimation().getTree() : nullptr)
        sob->getMeshAnimation().setJointVisible(tree->findJoint(joint), visible);
}

// The quoted names are what scripts call, so renaming one breaks the scripts that use it.
void bindFunctions(Scriptory& script) {
    script.bind("setState", &setState);
    script.bind("getState", &getState);
    script.bind("startAnim", &startAnim);
    script.bind("startParamAnim", &startParamAnim);
    script.bind("stopAnim", &stopAnim);
    script.bind("pauseAnim", &setPaused<true>);
    script.bind("unpauseAnim", &setPaused<false>);
    script.bind("setPauseTime", &setPauseTime);
    script.bind("getPauseTime", &getNumber<&AnimatorMad::getPauseTime>);
    script.bind("setTime", &setTime);
    script.bind("getTime", &getNumber<&AnimatorMad::getTime>);
    script.bind("setLoopCount", &setLoopCount);
    script.bind("getLoopCount", &getLoopCount);
    script.bind("trackGunJoint", &trackGunJoint);
    script.bind("startEffect", &startEffect);
    script.bind("endEffect", &endEffect);
    script.bind("getAnimLength", &getNumber<&AnimatorMad::getLength>);
    script.bind("isAnimRunning", &getNumber<&AnimatorMad::isRunning>);
    script.bind("setJointVisible", &setJointVisible);
}

}  // namespace

bool madStateStartup() {
    // Needed only while the two tables are read; the callbacks run in the separate state made
    // below.
    Scriptory rules{{}, Scriptory::DataBudget};
    if (!rules.LoadFile("data:Scripts\\MeshAnimation.lua"))
        dbFatalf("Unable to load file: Scripts\\MeshAnimation.lua");
    // The values follow the order of Shared's members, and `current` takes its default, Normal.
    // Reordering the two tables there would swap their meaning without a compile error.
    s_shared = {std::make_shared<Scriptory>(std::string_view{}, Scriptory::DataBudget),
                readStateTable(rules, "exclusive"), readStateTable(rules, "inclusive")};
    bindFunctions(*s_shared.script);
    return true;
}

// Empties the tables and gives up this module's hold on the script; whoever still has the pointer
// from madStateScript() keeps it alive.
bool madStateShutdown() {
    s_shared = {};
    return true;
}

// The span looks into s_shared, so it must not be kept past startup or shutdown, which replace the
// tables.
std::span<const MadStateID> madStatesExcludedBy(MadStateID state) {
    return s_shared.exclusive[toIndex(state)];
}

std::span<const MadStateID> madStatesIncludedBy(MadStateID state) {
    return s_shared.inclusive[toIndex(state)];
}

std::shared_ptr<Scriptory> madStateScript() {
    return s_shared.script;
}

// Puts the former state back afterwards, so that if one callback leads to another, the outer one
// goes on claiming clips for its own state.
bool callMadStateCallback(int function, MadStateID state, std::uint32_t sobID) {
    const MadStateID outer = std::exchange(s_shared.current, state);
    const bool ran = s_shared.script->CallRef(function, sobID);
    s_shared.current = outer;
    return ran;
}
