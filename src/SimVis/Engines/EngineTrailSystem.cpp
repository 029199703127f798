/*
 * Draws the trails of the ships and missiles in view, then those of engines that are gone, which
 * it owns as orphans. Detached trails arrive through detachTrail() and get no new frames, so they
 * shorten with time while render() also dims them. Both methods first call updateOrphans(), which
 * trims the orphans and discards the used-up ones.
 */
#include "SimVis/Engines/EngineTrailSystem.h"

#include "Lumenor/RenderScope.h"
#include "Sim/Tuning/ITweak.h"
#include "SimVis/Engines/ShipEngineTrails.h"
#include "SimVis/View/Viewer.h"
#include "Sob/SobWithMesh.h"

#include <algorithm>
#include <memory>

namespace {

std::unique_ptr<EngineTrailSystem> s_instance;

}  // namespace

EngineTrailSystem* EngineTrailSystem::instance() {
    return s_instance.get();
}

bool EngineTrailSystem::create() {
    if (s_instance)
        return false;
    s_instance = std::make_unique<EngineTrailSystem>();
    return true;
}

void EngineTrailSystem::destroy() {
    s_instance.reset();
}

void EngineTrailSystem::detachTrail(std::shared_ptr<const Texture> colours, EngineTrail trail, float now) {
    // The update comes before the push, so the new trail lies beyond m_expiredCount and the next
    // call at the same time trims it alone.
    updateOrphans(now);
    m_orphans.push_back({std::move(colours), std::move(trail), now});
}

void EngineTrailSystem::updateOrphans(float now) {
    // A trail brought to a time already stands as that time leaves it: in a frame that lets many trails go, only
    // those let go since are brought to it.
    const std::size_t first = m_expiredAt == now ? std::min(m_expiredCount, m_orphans.size()) : 0;
    const auto fresh = m_orphans.begin() + static_cast<std::ptrdiff_t>(first);
    for (auto orphan = fresh; orphan != m_orphans.end(); ++orphan)
        orphan->trail.expire(now);
    // An orphan has no head to draw from, so with fewer than two frames it has no segment left.
    m_orphans.erase(
        std::remove_if(fresh, m_orphans.end(), [](const Orphan& orphan) { return orphan.trail.getFrameCount() < 2; }),
        m_orphans.end());
    m_expiredAt = now;
    m_expiredCount = m_orphans.size();
}

void EngineTrailSystem::render(const Camera& camera, float now) {
    const rndTable& gl = *Core::getTable();
    const ScopedAttributes states(gl, {RenderState::DepthTest, RenderState::Blend, RenderState::Texture0});
    const ScopedTextureUnit patternUnit(gl, 1);
    const ScopedTextureMode mode(gl, TextureMode::Modulate);

    m_counts = {};
    for (const SobType type : {SobType::Ship, SobType::Missile}) {
        for (Sob* sob : Viewer::instance()->getVisibleTypeList(type))
            Viewer::instance()->makeEngineTrails(*sob->asSobWithMesh()).render(camera, now);
        m_counts.drawn += Viewer::instance()->getVisibleTypeList(type).size();
    }

    updateOrphans(now);
    m_counts.all = m_counts.drawn + m_orphans.size();
    const float fadeTime = ITweak::i()->engineTrailInfo.orphanFadeTime;
    for (const Orphan& orphan : m_orphans) {
        // With a fade time of 4, an orphan released 1 ago is drawn at 1 - 1 / 4 = 0.75. One past
        // the fade time is no longer drawn but stays in the list until its frames run out.
        if (const float age = now - orphan.releaseTime; age < fadeTime) {
            orphan.colours->bind(0);
            orphan.trail.render(camera, now, std::nullopt, 0.0f, 1.0f - age / fadeTime, 1);
            ++m_counts.drawn;
        }
    }
}
