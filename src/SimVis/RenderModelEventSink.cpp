/*
 * Turns one event of a model's animation into an effect, a sound and a game event, in that order.
 * An effect or sound can be tied to the RenderModelInstance in two ways: a stop callback ends it
 * with the animation, and an ext update moves it with the object. Those closures point at the
 * object and the instance, so both must outlive them. An effect that cannot start ends the event,
 * and neither its sound nor its game event follows.
 */
#include "SimVis/RenderModelEventSink.h"

#include "FX/FXManager.h"
#include "Sim/GameEvents.h"
#include "SimVis/FxLodManager.h"
#include "SimVis/RenderAnim/RenderModel.h"
#include "SimVis/RenderModelVis.h"
#include "SimVis/View/DrawnPose.h"
#include "SimVis/View/SobViewState.h"
#include "Sob/Sob.h"
#include "Sound/SoundManager.h"
#include "Util/Text.h"

#include <algorithm>

namespace {

FXManager& fx() {
    return *FXManager::instance();
}

SoundManager& sound() {
    return *SoundManager::instance();
}

// Blank text and "radius" both give 1, and "entity" takes the model's radius. A NaN fails the
// range test as well, so NaN, infinity and numbers too large for a float end as 1 instead of
// reaching the cast.
float parseFxScale(std::string_view text, const RenderModel& model) {
    if (text.empty() || strEqualNoCase(text, "radius"))
        return 1.0f;
    const double number = strEqualNoCase(text, "entity") ? model.getRadius() : strtodEnglish(text);
    return std::abs(number) <= kFloatMax ? static_cast<float>(number) : 1.0f;
}

matrix4 aimedAlong(const vector3& direction, const vector3& position) {
    const vector3 z = direction.normalized();
    // A cross product with a nearly parallel axis loses its direction, so within about 26 degrees
    // of the Z axis the frame is built from the X axis instead. A direction of (0, 0, 5) gives z
    // (0, 0, 1), y (0, -1, 0) and x (1, 0, 0).
    const bool nearZ = std::abs(z.z) > 0.9f;
    const vector3 x = nearZ ? cross(z, cross(vector3::unitX(), z)) : cross(z, vector3::unitZ());
    const vector3 y = nearZ ? cross(vector3::unitX(), z) : cross(x, z);
    return matrix4::fromMatrix3(matrix3::fromColumns(x, y, z), position);
}

/// Keeps an effect on its object.
class RenderModelFXUpdate {
public:
    RenderModelFXUpdate(const AnimEvent& event, const Sob& sob, const RenderModelInstance& instance, FXHandle effect,
                        int marker)
        : m_sob(&sob), m_instance(&instance), m_effect(effect), m_marker(marker),
          m_scale(parseFxScale(event.getValue("fx_scale"), *instance.getModel())),
          m_mode(modeOf(event.getValue("fx_transform"))), m_withNlips(strEqualNoCase(event.getValue("fx_nlips"), "on")),
          m_lengthFromDistance(strEqualNoCase(event.getValue("fx_length"), "distance")) {
        if (strEqualNoCase(event.getValue("fx_other"), "self"))
            m_otherMarker = instance.getModel()->findMarker(pickRandomName(event.getValue("fx_othermarker")));
        fx().setScale(effect, m_scale);
        if (!m_lengthFromDistance)
            fx().setLength(effect, parseFxScale(event.getValue("fx_length"), *instance.getModel()));
        // operator() does not move an effect of mode None, so this is its only placing, at the
        // object's own transform and not at the marker.
        if (m_mode == Mode::None)
            fx().setTransform(effect, getSobRenderTransform(sob));
    }

    bool operator()() const {
        if (fx().isDone(m_effect))
            return false;
        // With currentNlips at 0.5 the growth is 1.5: a marker 10 units out moves to 15, and an
        // fx_scale of 2 becomes 3. Only the marker's offset grows, not its rotation, and the other
        // marker is left as it is.
        const float growth = m_withNlips ? 1.0f + viewOf(*m_sob).currentNlips : 1.0f;
        const matrix4 object = getSobRenderTransform(*m_sob);
        const matrix4 other = m_otherMarker ? object * m_instance->getMarkerMatrix(*m_otherMarker) : matrix4();
        matrix4 marker = m_instance->getMarkerMatrix(m_marker);
        marker.setTranslation(marker.translation() * growth);
        const matrix4 transform = place(object * marker, other);

        if (m_lengthFromDistance)
            fx().setLength(m_effect, distance(other.translation(), transform.translation()));
        if (m_mode != Mode::None)
            fx().setTransform(m_effect, transform);
        fx().setVisible(m_effect, isAttachedFxVisible(*m_sob));
        if (m_withNlips)
            fx().setScale(m_effect, growth * m_scale);
        if (!m_sob->isRetired())
            fx().setVelocity(m_effect, m_sob->getVelocity());
        return true;
    }

private:
    // The order is that of kNames in modeOf(), which turns an index straight into a Mode. Text
    // that matches no name, blank text included, gives the end index 5, which is Default, so
    // Default must stay last.
    enum class Mode { SelfToOther, OtherMarker, OtherToSelf, None, Between, Default };

    static Mode modeOf(std::string_view text) {
        constexpr std::string_view kNames[] = {"SelfToOther", "OtherMarker", "OtherToSelf", "None", "Between"};
        return Mode(std::ranges::find_if(kNames, [&](std::string_view name) { return strEqualNoCase(name, text); }) -
                    kNames);
    }

    matrix4 place(const matrix4& anchor, const matrix4& other) const {
        const vector3 from = anchor.translation();
        const vector3 span = other.translation() - from;
        switch (m_mode) {
        case Mode::OtherMarker: return other;
        case Mode::SelfToOther: return aimedAlong(span, from);
        case Mode::OtherToSelf: return aimedAlong(-span, from);
        case Mode::Between: return aimedAlong(span, from + span * 0.5f);
        default: return anchor;
        }
    }

    const Sob* m_sob;
    const RenderModelInstance* m_instance;
    FXHandle m_effect;
    int m_marker;
    std::optional<int> m_otherMarker;
    float m_scale;
    Mode m_mode;
    bool m_withNlips;
    bool m_lengthFromDistance;
};

bool startEffect(const AnimEvent& event, const Sob& sob, RenderModelInstance& instance, int marker,
                 RenderModelInstance::StopCallbacks& onStop) {
    const std::string_view name =
        FxLodManager::instance()->getLodEffect(pickRandomName(event.getValue("fx")), getInterpolatedPosition(sob));
    if (name.empty())
        return false;
    const FXHandle effect =
        strEqualNoCase(event.getValue("fx_sm"), "on") ? fx().startSensorsEffect(name) : fx().startEffect(name);
    if (!effect)
        return false;

    // The direct call places the effect at the moment it starts, and for an orphan it is the only
    // one. The stop callback is added for orphans as well.
    const RenderModelFXUpdate follow(event, sob, instance, effect, marker);
    follow();
    if (!event.has("fx_orphan"))
        instance.addExtUpdate(follow);
    onStop.emplace_back([effect] { fx().stopEffect(effect); });
    return true;
}

void startSound(const AnimEvent& event, const Sob& sob, RenderModelInstance& instance, int marker,
                RenderModelInstance::StopCallbacks& onStop) {
    constexpr std::uint32_t kWithoutPosition = 4;
    const PatchHandle patch("data:sound/sfx/etg/" + std::string(event.getValue("sound")));
    if (!patch || !isSeenByLocalPlayer(sob))
        return;
    // The ext update keeps a copy of this beyond the call, so marker is held by value, while the
    // object and the instance are read afresh each time.
    const auto position = [&sob, &instance, marker] {
        return getSobRenderTransform(sob) * instance.getMarkerMatrix(marker).translation();
    };

    // A negative time marks a sound that follows the object until the animation stops or the sound
    // is no longer valid. The other branches leave their sound where it began, and the one without
    // a position adds no stop callback, so the animation's end does not cut it off.
    if (event.getTime() < 0.0f) {
        const SoundEntityHandle entity = sound().addWorldSound(patch, position());
        onStop.emplace_back([entity] { sound().removeWorldSound(entity); });
        instance.addExtUpdate([entity, position] {
            sound().setWorldSoundPosition(entity, position());
            sound().setWorldSoundPaused(entity, false);
            return sound().isWorldSoundValid(entity);
        });
    } else if (patch.flags() & kWithoutPosition) {
        sound().playPatch(patch);
    } else {
        onStop.emplace_back([channel = sound().play3D(patch, position())] { sound().stopChannel(channel, 0.0f); });
    }
}

}  // namespace

void handleRenderModelEvent(const AnimEvent& event, const Sob& sob, RenderModelInstance& instance,
                            RenderModelInstance::StopCallbacks& onStop) {
    // Picked once for both, so that the effect and the sound share one marker even when several
    // names are given.
    const int marker = event.has("marker") ? instance.getModel()->findMarker(pickRandomName(event.getValue("marker")))
                                           : RenderModel::kNoMarker;
    if (!event.getValue("fx").empty() && !startEffect(event, sob, instance, marker, onStop))
        return;
    if (!event.getValue("sound").empty())
        startSound(event, sob, instance, marker, onStop);
    if (!event.getValue("gameEv").empty())
        raiseGameEvent(NDGameEvent_RenderModel{nullptr, std::string(event.getValue("gameEv"))});
}
