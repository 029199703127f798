/*
 * Keeps the state flags of one object and the clips and gun trackers that go with them. Setting a
 * state changes the flags, then raises an event and calls the type's script, which may in turn
 * start clips here. Clips are handed to the owner's animator list, and their events come back
 * through onPlayerEvent, which drops ended ones and tells whoever started them. Loading only
 * stores what was read; bind() must follow to bring the clips and hidden joints back.
 */
#include "Sob/Animation/MADState.h"

#include "Ship/Weapon/Weapon.h"
#include "Sim/Parallel/SideBySideTurn.h"
#include "Sim/Save/SaveTable.h"
#include "Sim/ViewEvents.h"
#include "Sob/Animation/AnimationModules.h"
#include "Sob/Animation/AnimatorGun.h"
#include "Sob/Animation/AnimatorMad.h"
#include "Sob/Animation/JointTree.h"
#include "Sob/Animation/MadData.h"
#include "Sob/Animation/MadStateStatic.h"
#include "Sob/SobWithMesh.h"
#include "Sob/Static/SobWithMeshStatic.h"

#include <algorithm>
#include <utility>

// Held apart because clips and joints can't be recreated before the owner is known.
struct MADState::Restored {
    std::vector<MadPlayback> playbacks;
    std::vector<std::string> hiddenJoints;
};

// The animators come before the hidden joints: restoreAnimators creates m_restored, and
// restoreHiddenJoints checks that it exists.
const SaveTable MADState::s_fields{
    "MadState",
    {saveField<&MADState::m_bState>("m_bState", Deterministic),
     saveCustom<&MADState::saveAnimators, &MADState::restoreAnimators>("m_animators", Deterministic),
     saveField<&MADState::m_trackers>("m_trackers", Deterministic),
     saveCustom<&MADState::saveHiddenJoints, &MADState::restoreHiddenJoints>("m_hiddenJoints")}};

MADState::MADState() = default;
MADState::~MADState() = default;

void MADState::bind(SobWithMesh& owner) {
    // Both branches below use the owner, so it is set first. A loaded object keeps its loaded
    // flags, and its script hears no OnSet for them.
    m_owner = &owner;
    if (m_restored)
        resumeRestored();
    else
        setState(MadStateID::Normal);
}

void MADState::clear() {
    // The trackers are taken out of the member before the loop, so a script that adds one from
    // OnEnd doesn't disturb the iteration.
    for (const Tracker& tracker : std::exchange(m_trackers, {})) {
        // This goes straight to the script, without the event that announce() raises.
        if (const Weapon* weapon = findGunWeapon(tracker.joint); weapon && weapon->isTargeted())
            callScript(tracker.state, MadMoment::OnEnd);
    }
    // A clip's end may have the script stop others.
    for (std::size_t left = m_animators.size(); left > 0 && !m_animators.empty(); --left)
        stopPlayer(*m_animators.front());
}

std::optional<MadStateID> MADState::findStateIndex(std::string_view name) {
    for (std::size_t index = 0; index < kMadStateCount; ++index) {
        if (madStateName(MadStateID(index)) == name)
            return MadStateID(index);
    }
    return std::nullopt;
}

bool MADState::setState(MadStateID state) {
    // Clearing comes before including, so a state in both lists ends up set. Included states only
    // get their flag: their own lists are not followed, and no moment is announced for them.
    setFlag(state, true);
    for (const MadStateID excluded : madStatesExcludedBy(state))
        setFlag(excluded, false);
    for (const MadStateID included : madStatesIncludedBy(state))
        setFlag(included, true);
    announce(state, MadMoment::OnSet);
    // Read again rather than assumed true, since a reaction to the state may have changed the
    // flag.
    return isStateSet(state);
}

// False may mean an unknown name as well as a flag that was cleared again.
bool MADState::setState(std::string_view name) {
    const auto state = findStateIndex(name);
    return state && setState(*state);
}

void MADState::announce(MadStateID state, MadMoment moment) {
    if (!m_owner->getMeshStatic().madStateData)
        return;  // a type with no reactions has neither effects nor a script to tell
    // Its listeners and its script run in order: a command stepping beside others leaves them for its turn.
    SideBySideTurn::runInOrder([this, state, moment] {
        // The event lasts for the dispatch alone, and the owner's own handle outlasts it: an order step announces a
        // moment for each ship of each formation that sets off or stops.
        raiseGameEvent(GameEvent_MadStateMoment{nullptr, SobID::borrowed(m_owner), state, moment});
        callScript(state, moment);
    });
}

void MADState::callScript(MadStateID state, MadMoment moment) {
    // Tested here too, because clear() calls this without passing through announce().
    if (const MadStateStatic* reactions = m_owner->getMeshStatic().madStateData.get())
        reactions->call(state, moment, m_owner->getSobID().getId());
}

bool MADState::startOwnerAnimation(std::string_view name) {
    return start(name, MadStarter::Owner) != nullptr;
}

bool MADState::startAnimation(std::string_view name) {
    return start(name, MadStarter::Nobody) != nullptr;
}

void MADState::startScriptAnimation(std::string_view name, MadStateID state, MadParameter parameter) {
    // A clip that the script is already playing is left as it is, its state and parameter
    // included. One that is stopping doesn't count, so the same name can start again beside it.
    if (AnimatorMad* player = findPlayer(name) ? nullptr : start(name, MadStarter::Script)) {
        // The player holds its own copy of the playback, so the changes must be made there. Only a
        // clip driven by the clock starts unpaused.
        player->playback().state = state;
        player->playback().parameter = parameter;
        player->playback().paused = parameter != MadParameter::Clock;
    }
}

void MADState::stopAnimation(std::string_view name) {
    // If several clips share the name, the oldest that isn't already stopping is the one stopped.
    if (AnimatorMad* player = findPlayer(name, false))
        stopPlayer(*player);
}

void MADState::pauseAnimation(std::string_view name) {
    if (AnimatorMad* player = findPlayer(name, false))
        player->setPaused(true);
}

// Searches from the oldest clip on and passes over those that are stopping.
AnimatorMad* MADState::findPlayer(std::string_view name, bool scriptOnly) const {
    const auto found = std::ranges::find_if(m_animators, [&](const AnimatorMad* player) {
        const MadPlayback& playback = player->playback();
        return playback.animation == name && !playback.stopping &&
               (!scriptOnly || playback.starter == MadStarter::Script);
    });
    return found == m_animators.end() ? nullptr : *found;
}

// The list owns the player, so removal goes through it; m_animators holds plain pointers and is
// tidied in onPlayerEvent.
void MADState::stopPlayer(AnimatorMad& player) {
    m_owner->getMeshAnimation().removeAnimator(player);
}

// Null when the type has no model, the model no animations, or none has that name.
const MadAnimation* MADState::findAnimation(std::string_view name) const {
    const auto& model = m_owner->getMeshStatic().meshModel;
    const MadData* data = model ? model->madData.get() : nullptr;
    return data ? data->findAnimation(name) : nullptr;
}

AnimatorMad* MADState::start(std::string_view name, MadStarter starter) {
    const MadAnimation* animation = findAnimation(name);
    if (!animation)
        return nullptr;
    MadPlayback playback;
    playback.animation = name;
    // Time runs on the animation's curves, so a clip that starts at 2.0 there begins with time
    // 2.0, not 0.
    playback.time = animation->start;
    playback.starter = starter;
    return addPlayer(*animation, playback);
}

AnimatorMad* MADState::addPlayer(const MadAnimation& animation, const MadPlayback& playback) {
    auto player =
        std::make_unique<AnimatorMad>(animation, playback, *m_owner, std::bind_front(&MADState::onPlayerEvent, this));
    // Taken before the move, which empties the unique_ptr but leaves the object where it is. The
    // callback holds this MADState by pointer, so it must not be moved or destroyed while a player
    // may still call.
    AnimatorMad& added = *player;
    m_owner->addSteppedMeshAnimator(std::move(player));
    return m_animators.emplace_back(&added);
}

void MADState::onPlayerEvent(AnimatorMad& player, MadEvent event) {
    // Forgotten before anyone is told, so a listener that looks for the clip finds it gone and may
    // start it anew. A paused clip stays listed. Only the pointer is erased, so the player can
    // still be read below.
    if (event != MadEvent::Paused)
        std::erase(m_animators, &player);
    const MadPlayback& playback = player.playback();
    // An owner hears every event. The script hears a pause as OnPause and an ending as OnEnd, but
    // nothing of a clip removed early. For Nobody neither branch applies.
    if (playback.starter == MadStarter::Owner)
        m_owner->onMadAnimationEvent(playback.animation, event);
    else if (playback.starter == MadStarter::Script && event != MadEvent::RemovedEarly)
        announce(playback.state, event == MadEvent::Paused ? MadMoment::OnPause : MadMoment::OnEnd);
}

const Weapon* MADState::findGunWeapon(std::string_view jointName) const {
    const MeshAnimatorList& joints = m_owner->getMeshAnimation();
    const JointState* joint =
        joints.getTree() ? joints.findJointState(joints.getTree()->findJoint(jointName)) : nullptr;
    // Only the joint's last animator is looked at, so a gun with another animator after it isn't
    // found.
    const auto* gun =
        joint && !joint->animators.empty() ? dynamic_cast<AnimJointGun*>(joint->animators.back()) : nullptr;
    return gun ? &gun->getWeapon() : nullptr;
}

void MADState::trackGunJoint(std::string_view jointName, MadStateID state) {
    const Tracker tracker{std::string(jointName), state};
    // Joint and state together make a duplicate: one gun tracked for two states gives two
    // trackers, and clear() then calls OnEnd for each.
    if (findGunWeapon(jointName) && std::ranges::find(m_trackers, tracker) == m_trackers.end())
        m_trackers.push_back(tracker);
}

// Written oldest first, and added again in that order on loading, so findPlayer still meets the
// same clip first.
void MADState::saveAnimators(SaveGameData& data) const {
    std::vector<MadPlayback> playbacks;
    for (const AnimatorMad* player : m_animators)
        playbacks.push_back(player->playback());
    data.write(playbacks);
}

// The clips are only set aside, as their animations are looked up through the owner's type.
void MADState::restoreAnimators(SaveGameData& data) {
    m_restored = std::make_unique<Restored>();
    data.read(m_restored->playbacks);
}

void MADState::saveHiddenJoints(SaveGameData& data) const {
    std::vector<std::string> names;
    // Only hidden joints are saved; those not named are left alone on loading.
    for (const JointState& joint : m_owner->getMeshAnimation().getJointStates()) {
        if (!joint.visible)
            names.push_back(joint.node->getName());
    }
    data.write(names);
}

void MADState::restoreHiddenJoints(SaveGameData& data) {
    data.checkField(m_restored != nullptr);
    data.read(m_restored->hiddenJoints);
}

/// What the type no longer has is dropped.
void MADState::resumeRestored() {
    // Moving it out leaves m_restored null, so a later bind() treats the object as new.
    const std::unique_ptr<Restored> restored = std::move(m_restored);
    // The trackers were loaded straight into the member. Their states are checked here, before one
    // can reach a script call.
    for (const Tracker& tracker : m_trackers)
        saveCheck(toIndex(tracker.state) < kMadStateCount, "animation state");
    for (const MadPlayback& playback : restored->playbacks) {
        // A time that is infinite or not a number is refused before a player is made from it.
        saveCheck(std::isfinite(playback.time), "animation time");
        if (const MadAnimation* animation = findAnimation(playback.animation))
            addPlayer(*animation, playback);
    }
    MeshAnimatorList& joints = m_owner->getMeshAnimation();
    for (const std::string& name : restored->hiddenJoints)
        joints.setJointVisible(joints.getTree() ? joints.getTree()->findJoint(name) : nullptr, false);
}
