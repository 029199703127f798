#pragma once

#include "SimVis/Engines/EngineTrail.h"

#include <optional>
#include <vector>

/// Draws the trails of a game, and keeps those that have lost their engine until they have faded.
class EngineTrailSystem {
public:
    /// Null outside a game.
    static EngineTrailSystem* instance();
    static bool create();
    static void destroy();

    void detachTrail(std::shared_ptr<const Texture> colours, EngineTrail trail, float now);
    void updateOrphans(float now);
    std::size_t getOrphanCount() const { return m_orphans.size(); }
    void render(const Camera& camera, float now);

    /// Of the last render(): the trails drawn, of all that the engines in view and the fading ones hold.
    struct Counts {
        std::size_t drawn = 0;
        std::size_t all = 0;
    };
    const Counts& getCounts() const { return m_counts; }

private:
    struct Orphan {
        std::shared_ptr<const Texture> colours;
        EngineTrail trail;
        float releaseTime = 0.0f;
    };

    std::vector<Orphan> m_orphans;
    std::optional<float> m_expiredAt;  // the time the orphans were last brought to
    std::size_t m_expiredCount = 0;    // how many of the first orphans were brought to it
    Counts m_counts;
};
