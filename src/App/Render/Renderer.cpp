/*
 * Keeps one renderer table and one library handle for the whole program and drives everything
 * through them. Loading fills the table and opens a device; the managers then start over a pointer
 * to that same table, and stop in the reverse order. The two hooks installed at start frame the
 * region drawing: the first opens and clears the frame, the second draws the cursor, ends the
 * frame, runs the registered functions and presents.
 */
#include "App/Render/Renderer.h"

#include "App/Render/Display.h"
#include "Debug/Debug.h"
#include "Lumenor/rndTable.h"
#include "MainUI/Cursor.h"
#include "MainUI/Region.h"
#include "Objects/Core/Core.h"
#include "Objects/Core/Draw.h"
#include "Objects/Core/Light/ShadowManager.h"
#include "Objects/Core/gfxOptionsManager.h"
#include "Objects/Mesh/MeshBatcher.h"
#include "Objects/StateBlock/FragmentProgramManager.h"
#include "Objects/StateBlock/VertexProgramManager.h"
#include "Objects/Texture/MiscTextureManager.h"
#include "Objects/Texture/RenderTexture.h"
#include "Objects/Texture/TextureProxy.h"
#include "Platform/CmdLine.h"
#include "Platform/SharedLibraryInterface.h"
#include "SimVis/GameRender.h"

#include <utility>
#include <vector>

namespace {

constexpr int kRendererLoadMode = 3;
constexpr unsigned kDefaultAnisotropy = 4;

rndTable s_table{};
LibraryHandle s_library = LibraryHandle::None;
std::vector<AfterDrawFunction> s_afterDraw;

// The answer is 1 unless the command line changes it. Start and stop both ask, so both must get
// the same answer for the manager's startup and shutdown to pair up.
bool useFragmentPrograms() {
    int wanted = 1;
    CmdLine::Get("fragment_program", wanted);
    return wanted != 0;
}

template <class Manager>
void startManager() {
    Manager::startup();
    Manager::i()->initialize(&s_table);
}

}  // namespace

rndTable& getRendererTable() {
    return s_table;
}

bool isRendererLoaded() {
    return s_library != LibraryHandle::None;
}

bool loadRenderer(const char* device) {
    // A renderer loaded earlier goes first, so its handle is not overwritten; on a first load this
    // does nothing.
    unloadRenderer();
    s_library = SharedLibraryInterface::i()->load(kRendererLibraryName, &s_table, kRendererLoadMode);
    if (!isRendererLoaded())
        return false;
    // An empty device list leaves the name null, so the next test fails and the load is undone.
    if (!device && !s_table.getDevices().empty())
        device = s_table.getDevices().front();
    if (device && s_table.initDevice(device))
        return true;
    // Traced before the unload, because the name may come from the renderer's own list.
    dbTracef("The renderer has no device %s", device ? device : "at all");
    unloadRenderer();
    return false;
}

bool unloadRenderer() {
    if (!isRendererLoaded())
        return false;
    // The device is shut down while the table and the library behind it are still there.
    s_table.shutdownDevice();
    s_table = {};
    // The handle is cleared before the unload runs, so isRendererLoaded() is false afterwards
    // whatever the unload returns.
    return SharedLibraryInterface::i()->unload(std::exchange(s_library, LibraryHandle::None));
}

bool startRenderObjects() {
    SharedLibraryInterface::i()->registerLibrary("Objects", getLibraryID());
    Core::startup();
    Core::setTable(&s_table);
    Core::setDefaultTextureFilter(TextureFilter::LinearMipLinear, TextureFilter::Linear);
    Core::setDefaultAnisotropy(kDefaultAnisotropy);
    gfxOptionsManager::startup(&s_table);

    startManager<VertexProgramManager>();
    if (useFragmentPrograms())
        startManager<FragmentProgramManager>();
    startManager<MiscTextureManager>();
    MeshBatcher::Startup();
    MeshBatcher::Instance()->AttachGL(&s_table);
    startManager<RenderTextureManager>();
    ShadowManager::startup();

    GameRender::refreshRenderTargetInfo();
    regSetPreDrawHook(beforeRegionDraw);
    regSetPostDrawHook(afterRegionDraw);
    TextureProxy::SetGameRes(getGameResolution());
    return true;
}

bool stopRenderObjects() {
    // The hooks come out first, so that no region draw calls into managers that are shutting down.
    regSetPreDrawHook(nullptr);
    regSetPostDrawHook(nullptr);
    s_afterDraw.clear();

    ShadowManager::shutdown();
    RenderTextureManager::shutdown();
    MeshBatcher::Shutdown();
    MiscTextureManager::shutdown();
    if (useFragmentPrograms())
        FragmentProgramManager::shutdown();
    VertexProgramManager::shutdown();
    gfxOptionsManager::shutdown();
    Core::shutdown();
    return true;
}

void addAfterDrawFunction(AfterDrawFunction function) {
    // Keeps each function in the list once: adding a, b and a again leaves b, a.
    removeAfterDrawFunction(function);
    s_afterDraw.push_back(function);
}

void removeAfterDrawFunction(AfterDrawFunction function) {
    std::erase(s_afterDraw, function);
}

void beforeRegionDraw() {
    Draw::getInstance()->begin2D();
    s_table.beginFrame();
    s_table.clear(s_table.hasFeature(RenderFeature::Stencil) ? ClearFlag::All : ClearFlag::Colour | ClearFlag::Depth);
    s_table.resetCounters();
}

void afterRegionDraw() {
    if (Cursor* cursor = Cursor::instance())
        cursor->draw();
    s_table.endFrame();
    // One added by another function first runs in the next frame, and one removed by another still
    // runs in this frame.
    for (const AfterDrawFunction function : std::vector(s_afterDraw))  // a copy: a function may remove itself
        function();
    Draw::getInstance()->end2D();
    s_table.present();
}
