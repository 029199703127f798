#pragma once

#include "Sim/Save/Saveable.h"
#include "Sob/MadStateID.h"

#include <array>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

class AnimatorMad;
class SobWithMesh;
class Weapon;
enum class MadParameter : std::int32_t;
enum class MadStarter : std::int32_t;
struct MadAnimation;
struct MadPlayback;

/// The animation states of one object. The game never starts a door's animation itself: it sets a state such as
/// DockPathOpen, the type's script decides what the model does about it, and the game waits for the state's flag.
///
/// It also keeps track of, and saves, every clip that plays on the object. The object's MeshAnimatorList owns them.
class MADState final : public Saveable {
public:
    MADState();
    ~MADState() override;

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

    /// Call it once the owner's MeshAnimatorList is bound and its getMadState() answers. It sets Normal on a new
    /// object, and gives a loaded one its animations back.
    void bind(SobWithMesh& owner);
    /// Ends every animation and tracker, and tells the script. Merely destroying the object tells nobody.
    void clear();

    /// Nothing for an unknown name.
    static std::optional<MadStateID> findStateIndex(std::string_view name);

    /// Sets the flag, clears those that it excludes, sets those that it includes, and tells the type's effects and
    /// script. Returns the flag as they have left it.
    bool setState(MadStateID state);
    /// Does nothing for an unknown name.
    bool setState(std::string_view name);
    bool isStateSet(MadStateID state) const { return m_bState[toIndex(state)]; }
    /// The flag alone.
    void setFlag(MadStateID state, bool on) { m_bState[toIndex(state)] = on; }

    // Clips played by the game. Starting one is false when the type has none of that name.

    /// The owner hears of it through onMadAnimationEvent.
    bool startOwnerAnimation(std::string_view name);
    /// For cinematics: nobody hears of it.
    bool startAnimation(std::string_view name);
    // Whoever started it.
    void stopAnimation(std::string_view name);
    void pauseAnimation(std::string_view name);

    // Clips played by the type's script, on behalf of a state. Each plays at most once at a time.

    void startScriptAnimation(std::string_view name, MadStateID state, MadParameter parameter);
    /// Null when the script is not playing it.
    AnimatorMad* findPlayer(std::string_view name, bool scriptOnly = true) const;
    void stopPlayer(AnimatorMad& player);
    /// Does nothing unless a gun turns that joint.
    void trackGunJoint(std::string_view jointName, MadStateID state);

private:
    /// A gun that the script watches: if it is still aiming when the object goes, the state's OnEnd function runs.
    struct Tracker {
        std::string joint;
        MadStateID state = MadStateID::Normal;

        bool operator==(const Tracker&) const = default;
        auto savedMembers() { return std::tie(joint, state); }
    };

    const MadAnimation* findAnimation(std::string_view name) const;
    const Weapon* findGunWeapon(std::string_view jointName) const;
    AnimatorMad* start(std::string_view name, MadStarter starter);
    AnimatorMad* addPlayer(const MadAnimation& animation, const MadPlayback& playback);
    void onPlayerEvent(AnimatorMad& player, MadEvent event);
    void announce(MadStateID state, MadMoment moment);
    void callScript(MadStateID state, MadMoment moment);

    void saveAnimators(SaveGameData& data) const;
    void restoreAnimators(SaveGameData& data);
    void saveHiddenJoints(SaveGameData& data) const;
    void restoreHiddenJoints(SaveGameData& data);
    void resumeRestored();

    SobWithMesh* m_owner = nullptr;
    std::array<bool, kMadStateCount> m_bState{};
    std::vector<AnimatorMad*> m_animators;  // oldest first
    std::vector<Tracker> m_trackers;

    struct Restored;
    std::unique_ptr<Restored> m_restored;  // what has been loaded and waits for bind()
};
