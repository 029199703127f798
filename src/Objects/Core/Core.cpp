/*
 * Keeps the renderer table and texture defaults that render objects share, and starts and stops
 * the services around them. Startup sets the defaults before the registry, images and fonts come
 * up; shutdown detaches the statistics drawer first and takes the registry down last.
 */
#include "Objects/Core/Core.h"

#include "Lumenor/rndTable.h"
#include "Objects/Core/Draw.h"
#include "Objects/Core/StatMonitorRender.h"
#include "Objects/Mesh/Geometry.h"
#include "Objects/Mesh/ObjectDetail.h"
#include "Objects/StateBlock/Material.h"
#include "Objects/Texture/Font/FontSystem.h"
#include "Objects/Texture/Image.h"
#include "Objects/Texture/TextureRegistry.h"
#include "Util/StatMonitor.h"

rndTable* Core::m_gl = nullptr;
int Core::m_numTextureUnits = 0;
TextureFilter Core::m_minFilter{};
TextureFilter Core::m_magFilter{};
unsigned Core::m_anisotropy = 0;

Core::~Core() = default;

bool Core::release() {
    // The object must come from new, and nothing may touch it after this call.
    delete this;
    return true;
}

void Core::startup() {
    setDefaultTextureFilter(TextureFilter::NearestMipNearest, TextureFilter::Nearest);
    setDefaultAnisotropy(0);
    // The table is read when a monitor is drawn, not here, so startup may run before setTable.
    StatMonitor::setDrawer([](const StatMonitor& monitor) { StatMonitorRender(*m_gl).display(monitor); });
    startTextureRegistry();
    imageStartup();
    FontSystem::Startup();
}

void Core::shutdown() {
    StatMonitor::setDrawer(nullptr);
    Draw::releaseDrawInstance();
    Material::resetSharedState();
    Geometry::setStats({});
    objectResetDetail();
    imageShutdown();
    FontSystem::Shutdown();
    shutdownTextureRegistry();
}

bool Core::startTextureRegistry() {
    return TextureRegistry::instance() != nullptr;
}

bool Core::shutdownTextureRegistry() {
    return TextureRegistry::release();
}

void Core::setTable(rndTable* table) {
    m_gl = table;
    // Without a table the count falls to zero instead of keeping the old one.
    m_numTextureUnits = table ? table->getNumTextureUnits() : 0;
}

void Core::setDefaultTextureFilter(TextureFilter min, TextureFilter mag) {
    m_minFilter = min;
    m_magFilter = mag;
}
