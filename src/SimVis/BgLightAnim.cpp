/*
 * Runs one effect at a time as a source of colour and copies that colour to the background. A
 * RenderModel event or a direct call reaches play, which replaces the running effect and calls
 * update at once; later calls of update go on copying until the effect is done. Without a handle
 * in m_effect, update does nothing.
 */
#include "SimVis/BgLightAnim.h"

#include "FX/FXManager.h"
#include "Sim/GameEvents.h"
#include "SimVis/GameRender.h"
#include "SimVis/Graphics/Background.h"

#include <memory>
#include <utility>

namespace {

constexpr std::string_view kCue = "playBgLightAnim";

std::unique_ptr<BgLightAnim> s_instance;

FXManager& fx() {
    return *FXManager::instance();
}

}  // namespace

BgLightAnim* BgLightAnim::instance() {
    return s_instance.get();
}

bool BgLightAnim::startModule() {
    s_instance = std::make_unique<BgLightAnim>(getBackground());
    if (GameEventSys* events = GameEventSys::instance())
        events->addListener(s_instance.get(), GameEventSys::Interest::of({GameEventKind::RenderModel}));
    return true;
}

bool BgLightAnim::stopModule() {
    if (GameEventSys* events = GameEventSys::instance(); events && s_instance)
        events->removeListener(s_instance.get());
    s_instance.reset();
    return true;
}

void BgLightAnim::onEvent(const GameEventSys::Event& event) {
    const auto* cue = event.as<NDGameEvent_RenderModel>();
    if (!cue)
        return;
    // In "playBgLightAnim,glow" the comma is at 15 and play gets "glow"; a cue with no comma is
    // ignored.
    const std::size_t comma = cue->text.find(',');
    if (comma != std::string_view::npos && cue->text.substr(0, comma) == kCue)
        play(cue->text.substr(comma + 1));
}

void BgLightAnim::play(std::string_view effectName) {
    if (m_effect)
        fx().destroyEffect(std::exchange(m_effect, {}));
    m_effect = fx().startEffect(effectName);
    fx().setVisible(m_effect, false);
    fx().requestUpdate(m_effect);
    update();
}

void BgLightAnim::update() {
    if (!m_effect)
        return;
    // The end drops the handle and sets the colour to zeros, or the effect's last colour would
    // stay on the background.
    if (fx().isDone(m_effect)) {
        m_effect = {};
        if (m_background)
            m_background->setColour({0.0f, 0.0f, 0.0f, 0.0f});
        return;
    }
    if (const std::optional<vector4> colour = fx().getColour(m_effect); colour && m_background)
        m_background->setColour(*colour);
    fx().requestUpdate(m_effect);
}
