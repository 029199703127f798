/*
 * Turns the simulation's animation events into calls on the visuals of the objects concerned. One
 * listener, owned here and registered from startModule() until stopModule(), receives them;
 * onEvent() sorts them by type and play() handles starts and stops alike. An event whose object or
 * visual is gone is dropped without a message.
 */
#include "SimVis/ModelAnimationEvents.h"

#include "Sim/ViewEvents.h"
#include "SimVis/SimVis.h"
#include "SimVis/SobEffects.h"
#include "SimVis/View/Interpolator.h"
#include "Sob/Animation/MadStateStatic.h"
#include "Sob/Sob.h"
#include "Sob/SobVis.h"

#include <memory>

namespace {

std::unique_ptr<ModelAnimationEvents> s_instance;

SobVis* visualOf(const SobID& id) {
    const Sob* sob = id.get();
    return sob ? sob->getSobVis() : nullptr;
}

template <class Event>
void play(const Event& event, bool start) {
    const Sob* sob = event.sob.get();
    if (!sob)
        return;
    // An event with a fallback hands both names to playEventAnim(); one without goes straight to
    // the visual.
    if (!event.fallback.empty())
        return playEventAnim(*sob, event.name, event.fallback, start);
    if (SobVis* visual = sob->getSobVis()) {
        if (start)
            visual->startAnimation(event.name, Interpolator::getTime());
        else
            visual->stopAnimation(event.name);
    }
}

}  // namespace

bool ModelAnimationEvents::startModule() {
    s_instance = std::make_unique<ModelAnimationEvents>();
    if (GameEventSys* events = GameEventSys::instance())
        events->addListener(s_instance.get(), GameEventSys::Interest::range(GameEventKind::AnimationFirst,
                                                                            GameEventKind::MadStateMoment));
    return true;
}

bool ModelAnimationEvents::stopModule() {
    // The event system holds a bare pointer to the listener, so it is removed there before reset()
    // deletes it.
    if (GameEventSys* events = GameEventSys::instance(); events && s_instance)
        events->removeListener(s_instance.get());
    s_instance.reset();
    return true;
}

void ModelAnimationEvents::onEvent(const GameEventSys::Event& event) {
    if (const auto* started = event.as<GameEvent_ModelAnimationStarted>()) {
        play(*started, true);
    } else if (const auto* stopped = event.as<GameEvent_ModelAnimationStopped>()) {
        play(*stopped, false);
    } else if (const auto* moment = event.as<GameEvent_MadStateMoment>(); moment && SimVis::isDrawing()) {
        SobVis* visual = visualOf(moment->sob);
        // The name is worked out only when there is a visual, and played only if that visual has
        // such an animation, so a moment without one passes quietly.
        const std::string name = visual ? MadStateStatic::eventName(moment->state, moment->moment) : std::string();
        if (visual && visual->hasAnimation(name))
            visual->startAnimation(name, Interpolator::getTime());
    }
}
