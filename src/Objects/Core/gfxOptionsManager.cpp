/*
 * Keeps one shared set of graphics options, fixed at startup from the renderer's features and the
 * command line and adjusted later through setters. The renderer table is held by reference, so it
 * must outlive the instance.
 */
#include "Objects/Core/gfxOptionsManager.h"

#include "Lumenor/rndTable.h"
#include "Platform/CmdLine.h"

#include <utility>

namespace {

constexpr int kDefaultHyperspaceResolution = 512;
constexpr int kDefaultShadowResolution = 2048;
constexpr int kTextureUnitsForShadows = 3;

// The side carries the default in and the option's value out; with no shadowResolution given, the
// shadow size is 2048 by 2048.
vector2 squareFromOption(const char* option, int side) {
    CmdLine::Get(option, side);
    return {static_cast<float>(side), static_cast<float>(side)};
}

}  // namespace

std::unique_ptr<gfxOptionsManager> gfxOptionsManager::s_instance;

gfxOptionsManager::gfxOptionsManager(const rndTable& table)
    : m_gl(table), m_useVBO(table.hasFeature(RenderFeature::VertexBuffers) && !CmdLine::Exist("noVBO")),
      m_shadowTextureSize(squareFromOption("shadowResolution", kDefaultShadowResolution)),
      m_hyperspaceTextureSize(squareFromOption("hyperspaceResolution", kDefaultHyperspaceResolution)) {}

bool gfxOptionsManager::startup(rndTable* table) {
    // A second start keeps the first instance and its settings.
    if (s_instance)
        return false;
    s_instance.reset(new gfxOptionsManager(*table));
    return true;
}

bool gfxOptionsManager::shutdown() {
    s_instance.reset();
    return true;
}

void gfxOptionsManager::enableVSync(bool on) {
    m_gl.setVSync(on);
}

bool gfxOptionsManager::setNumShadows(unsigned count) {
    const bool possible = m_gl.hasFeature(RenderFeature::RenderTargets) &&
                          m_gl.hasFeature(RenderFeature::DepthTextures) &&
                          m_gl.getNumTextureUnits() >= kTextureUnitsForShadows;
    // A request for 3 is stored as 1 where shadows are possible, otherwise as 0 with a false
    // result. Asking for 0 succeeds on any renderer.
    m_numShadows = count > 0 && possible ? 1 : 0;
    return count == 0 || possible;
}

unsigned gfxOptionsManager::setHSBatchLevel(unsigned level) {
    return std::exchange(m_hyperspaceBatchLevel, level);
}
