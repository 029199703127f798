// The library's entry points, and the binding of every entry of rndTable to the method that does its work.

#include "Debug/Debug.h"
#include "Lumenor/OpenGL/GLDevice.h"
#include "Lumenor/Renderer/CallText.h"
#include "Lumenor/Renderer/NullDevice.h"
#include "Lumenor/Renderer/Renderer.h"
#include "Platform/WindowInterface.h"

#include <algorithm>
#include <map>

namespace {

// The names that initDevice accepts, in any mix of upper and lower case.
constexpr const char* kDeviceNames[] = {kOpenGLDeviceName, kNullDeviceName};

/// Chooses the device, and owns the renderer that stands behind the table.
class Library {
public:
    // Starts with a renderer over a NullDevice, so that table entries have something to call
    // before a window is bound.
    Library() { releaseWindow(); }

    // Resolved anew on each call through the table, so after bindWindow or releaseWindow the same
    // function pointers reach the new renderer. Don't keep the reference across those two.
    template <class Part>
    Part& part() {
        if constexpr (std::is_same_v<Part, Library>)
            return *this;
        else
            return m_renderer->part<Part>();
    }

    template <class... Arguments>
    void record(const char* name, const Arguments&... arguments) {
        if (m_log) [[unlikely]]
            m_log->push_back(callText(name, arguments...));
    }

    // Keeps the pointer, not a copy of the name; the names come from literals made by the ENTRY
    // macros.
    void nameEntry(void (*entry)(), const char* name) { m_entryNames[entry] = name; }

    std::span<const char* const> getDevices() const { return kDeviceNames; }

    // Only notes the choice; the device itself is made in bindWindow. The old device, window and
    // log are dropped first, so a null or unknown name returns false and leaves no device chosen.
    bool initDevice(const char* name) {
        shutdownDevice();
        if (name && std::ranges::any_of(kDeviceNames, [&](const char* known) { return strEqualNoCase(known, name); }))
            m_deviceName = name;
        return !m_deviceName.empty();
    }

    void shutdownDevice() {
        releaseWindow();
        m_deviceName.clear();
        // The log belongs to the caller and is just let go. When initDevice is called through the
        // table, its own line is therefore the last one written.
        m_log = nullptr;
    }

    bool bindWindow(WindowInterface& window) {
        // The old renderer is destroyed before a new device is created. It also means that a
        // failed bind leaves the NullDevice renderer in place, not the previous window's.
        releaseWindow();
        std::unique_ptr<Device> device;
        if (strEqualNoCase(m_deviceName, kNullDeviceName))
            device = std::make_unique<NullDevice>();
        else if (!m_deviceName.empty())
            device = GLDevice::create(window);
        if (!device)
            return false;
        // The rectangle is the window's size at this moment: a window of 800 by 600 gives
        // PixelRect{0, 0, 800, 600}.
        m_renderer =
            std::make_unique<Renderer>(std::move(device), PixelRect{0, 0, window.getWidth(), window.getHeight()});
        return true;
    }

    // Swaps in an idle renderer instead of leaving the pointer null, since part() follows it
    // unchecked. The device name stays, so another window can be bound without a new initDevice.
    void releaseWindow() { m_renderer = std::make_unique<Renderer>(std::make_unique<NullDevice>(), PixelRect{}); }

    // Null for a function that did not come from fill(). The pointer must be cast to void (*)()
    // just as fill() casts it.
    const char* getEntryName(void (*entry)()) const {
        const auto found = m_entryNames.find(entry);
        return found == m_entryNames.end() ? nullptr : found->second;
    }

    // Starts, switches or, with null, stops the log. The table's function records before it calls,
    // so a running log already ends with this call: two earlier lines have become three, and the
    // pop makes them two again. Calling this method directly, past the table, would remove a
    // genuine line.
    void recordCalls(std::vector<std::string>* log) {
        if (m_log)
            m_log->pop_back();  // this very call
        m_log = log;
    }

private:
    // Empty while no device is chosen, which makes bindWindow fail.
    std::string m_deviceName;
    // Never null once the constructor has run.
    std::unique_ptr<Renderer> m_renderer;
    // Not owned. The caller keeps the vector alive until recording stops; null means that nothing
    // is recorded.
    std::vector<std::string>* m_log = nullptr;
    std::map<void (*)(), const char*> m_entryNames;
};

// The one instance behind every table. The functions in the table are plain pointers that carry no
// state, so they reach it by name.
Library library;

// Uses only the type of the method pointer, which names the class that declares the method. For an
// inherited method that is the base class, and part() is asked for the base.
template <class Member, class Part>
Part& partOf(Member Part::*) {
    return library.part<Part>();
}

/// Makes the plain function for one entry. It calls Method on its part of the library; with no Method it only records.
template <auto Entry, auto Method, class Result, class... Arguments>
void fill(Result (*&slot)(Arguments...), const char* name) {
    // Entry is a template parameter so that each entry gets its own copy of this static and its
    // own function, even when two idle entries have the same signature. Without it they would
    // share one function, and getEntryName could not tell them apart.
    static const char* const entryName = name;
    slot = [](Arguments... arguments) -> Result {
        // Comes before the call, which recordCalls relies on; a call that throws is thus in the
        // log too.
        library.record(entryName, arguments...);
        // With no Method the function ends without a value, so an idle entry needs a void result.
        if constexpr (!std::is_null_pointer_v<decltype(Method)>)
            return (partOf(Method).*Method)(arguments...);
    };
    // The cast gives functions of all signatures one key type. The key is only compared, never
    // called.
    library.nameEntry(reinterpret_cast<void (*)()>(slot), name);
}

// The slot and the method must have the same name, and the method must not be overloaded, or this
// does not compile.
#define ENTRY(Part, name) fill<&rndTable::name, &Part::name>(table.name, #name)
#define IDLE_ENTRY(name) fill<&rndTable::name, nullptr>(table.name, #name)

// Touches only the slots listed here. A slot added to rndTable needs a line below, or it keeps
// whatever the caller's memory held.
void fillTable(rndTable& table) {
    ENTRY(Library, getDevices);
    ENTRY(Library, initDevice);
    ENTRY(Library, shutdownDevice);
    ENTRY(Library, bindWindow);
    ENTRY(Library, releaseWindow);
    ENTRY(Library, getEntryName);
    ENTRY(Library, recordCalls);

    ENTRY(Renderer, hasFeature);
    ENTRY(Renderer, disableFeature);
    ENTRY(Renderer, hasDriverProblem);
    ENTRY(Renderer, prefersDisplayLists);

    // Between initDevice and bindWindow these still go to the renderer over the NullDevice, so ask
    // for limits and versions after the window is bound.
    ENTRY(Device, setVSync);
    ENTRY(Device, queryState);
    ENTRY(Device, getLimit);
    ENTRY(Device, getString);
    ENTRY(Device, getVersion);
    ENTRY(Device, getDisplayFormat);
    ENTRY(Device, meetsMinimumSpec);
    ENTRY(Device, present);
    ENTRY(Device, getNumTextureUnits);
    ENTRY(Device, createProgram);
    ENTRY(Device, bindProgram);
    ENTRY(Device, loadProgram);
    ENTRY(Device, isProgramNative);
    ENTRY(Device, isProgram);
    ENTRY(Device, setProgramLocal);
    ENTRY(Device, setProgramEnv);
    ENTRY(Device, checkpoint);
    ENTRY(Device, takeErrors);

    ENTRY(Surfaces, clear);
    ENTRY(Surfaces, setClearColour);
    ENTRY(Surfaces, getClearColour);
    ENTRY(Surfaces, readPixels);
    ENTRY(Surfaces, createRenderTarget);
    ENTRY(Surfaces, destroyRenderTarget);
    ENTRY(Surfaces, applyRenderTarget);
    ENTRY(Surfaces, unapplyRenderTarget);
    ENTRY(Surfaces, bindRenderTarget);
    ENTRY(Surfaces, releaseRenderTarget);

    // Library copies no settings from an old renderer to its successor, so callers set their state
    // after bindWindow.
    ENTRY(Pipeline, setViewport);
    ENTRY(Pipeline, getViewport);
    ENTRY(Pipeline, setScissor);
    ENTRY(Pipeline, getScissor);
    ENTRY(Pipeline, resetState);
    ENTRY(Pipeline, setState);
    ENTRY(Pipeline, getState);
    ENTRY(Pipeline, pushAttributes);
    ENTRY(Pipeline, popAttributes);
    ENTRY(Pipeline, getAttributes);
    ENTRY(Pipeline, setColour);
    ENTRY(Pipeline, getColour);
    ENTRY(Pipeline, setColourWrite);
    ENTRY(Pipeline, setDepthWrite);
    ENTRY(Pipeline, getDepthWrite);
    ENTRY(Pipeline, setDepthFunc);
    ENTRY(Pipeline, getDepthFunc);
    ENTRY(Pipeline, setBlendSource);
    ENTRY(Pipeline, getBlendSource);
    ENTRY(Pipeline, setBlendDest);
    ENTRY(Pipeline, getBlendDest);
    ENTRY(Pipeline, setAlphaFunc);
    ENTRY(Pipeline, getAlphaFunc);
    ENTRY(Pipeline, setAlphaRef);
    ENTRY(Pipeline, getAlphaRef);
    ENTRY(Pipeline, setFillMode);
    ENTRY(Pipeline, getFillMode);
    ENTRY(Pipeline, setCullFace);
    ENTRY(Pipeline, getCullFace);
    ENTRY(Pipeline, setLineWidth);
    ENTRY(Pipeline, getLineWidth);
    ENTRY(Pipeline, setPointSize);
    ENTRY(Pipeline, getPointSize);
    ENTRY(Pipeline, setPolygonOffset);
    ENTRY(Pipeline, setStencilMask);
    ENTRY(Pipeline, setStencilFunc);
    ENTRY(Pipeline, setStencilOp);
    ENTRY(Pipeline, setFog);
    ENTRY(Pipeline, setClipPlane);
    ENTRY(Pipeline, setMatrixMode);
    ENTRY(Pipeline, getMatrixMode);
    ENTRY(Pipeline, loadIdentity);
    ENTRY(Pipeline, loadMatrix);
    ENTRY(Pipeline, getMatrix);
    ENTRY(Pipeline, multMatrix);
    ENTRY(Pipeline, pushMatrix);
    ENTRY(Pipeline, popMatrix);
    ENTRY(Pipeline, translate);
    ENTRY(Pipeline, scale);
    ENTRY(Pipeline, rotate);
    ENTRY(Pipeline, ortho);
    ENTRY(Pipeline, ortho2D);
    ENTRY(Pipeline, frustum);
    ENTRY(Pipeline, perspective);
    ENTRY(Pipeline, enableLight);
    ENTRY(Pipeline, setLightPosition);
    ENTRY(Pipeline, setLightColour);
    ENTRY(Pipeline, setLightAttenuation);
    ENTRY(Pipeline, setAmbient);
    ENTRY(Pipeline, getAmbient);
    ENTRY(Pipeline, setMaterial);
    ENTRY(Pipeline, getMaterial);
    ENTRY(Pipeline, setActiveTexture);
    ENTRY(Pipeline, getActiveTexture);
    ENTRY(Pipeline, setTextureTarget);
    ENTRY(Pipeline, getTextureTarget);
    ENTRY(Pipeline, getBoundTexture);
    ENTRY(Pipeline, setTextureMode);
    ENTRY(Pipeline, getTextureMode);
    ENTRY(Pipeline, setTextureLodBias);
    ENTRY(Pipeline, setTexgenMode);
    ENTRY(Pipeline, getTexgenMode);
    ENTRY(Pipeline, setTexgenPlane);
    ENTRY(Pipeline, setCombineSource);
    ENTRY(Pipeline, setCombineFunction);
    ENTRY(Pipeline, setCombineColour);
    ENTRY(Pipeline, setUnitColour);
    ENTRY(Pipeline, dumpState);

    ENTRY(TextureStore, createTexture);
    ENTRY(TextureStore, deleteTexture);
    ENTRY(TextureStore, bindTexture);
    ENTRY(TextureStore, setTextureImage);
    ENTRY(TextureStore, setTextureSubImage);
    ENTRY(TextureStore, copyTextureImage);
    ENTRY(TextureStore, copyTextureSubImage);
    ENTRY(TextureStore, setTextureFilter);
    ENTRY(TextureStore, setTextureWrap);
    ENTRY(TextureStore, setTextureAnisotropy);
    ENTRY(TextureStore, setTextureBaseLevel);
    ENTRY(TextureStore, setTextureMaxLevel);
    ENTRY(TextureStore, setTexturePriority);

    ENTRY(GeometryStore, drawImmediate);
    ENTRY(GeometryStore, drawImmediateIndexed);
    ENTRY(GeometryStore, drawArrays);
    ENTRY(GeometryStore, drawIndexed);
    ENTRY(GeometryStore, begin);
    ENTRY(GeometryStore, texCoord);
    ENTRY(GeometryStore, vertex);
    ENTRY(GeometryStore, end);
    ENTRY(GeometryStore, createVertexArray);
    ENTRY(GeometryStore, deleteVertexArray);
    ENTRY(GeometryStore, lockVertexArray);
    ENTRY(GeometryStore, unlockVertexArray);
    ENTRY(GeometryStore, applyVertexArray);
    ENTRY(GeometryStore, reapplyVertexArray);
    ENTRY(GeometryStore, unapplyVertexArray);
    ENTRY(GeometryStore, enableArrayElement);
    ENTRY(GeometryStore, disableArrayElement);
    ENTRY(GeometryStore, getVertexLayout);
    ENTRY(GeometryStore, rebaseDescriptor);
    ENTRY(GeometryStore, createBuffer);
    ENTRY(GeometryStore, deleteBuffer);
    ENTRY(GeometryStore, bindBuffer);
    ENTRY(GeometryStore, setBufferData);
    ENTRY(GeometryStore, setBufferSubData);
    ENTRY(GeometryStore, mapBuffer);
    ENTRY(GeometryStore, unmapBuffer);
    ENTRY(GeometryStore, setVertexArrays);
    ENTRY(GeometryStore, createLists);
    ENTRY(GeometryStore, deleteLists);
    ENTRY(GeometryStore, beginList);
    ENTRY(GeometryStore, endList);
    ENTRY(GeometryStore, callList);

    ENTRY(Counters, getCounter);
    ENTRY(Counters, resetCounters);

    // No device has anything to do for these. Each is still a function of its own, which state blocks rely on.
    IDLE_ENTRY(beginFrame);
    IDLE_ENTRY(endFrame);
    IDLE_ENTRY(setGlareIntensity);
    IDLE_ENTRY(setCombinerParam);
    IDLE_ENTRY(setCombinerColour);
    IDLE_ENTRY(setCombinerStageColour);
    IDLE_ENTRY(setCombinerInput);
    IDLE_ENTRY(setCombinerOutput);
    IDLE_ENTRY(setFinalCombinerInput);
}

}  // namespace

// Fills the caller's table, which must be an rndTable with the layout this library was built with,
// as the void pointer hides any mismatch. No device is made yet: initDevice and then bindWindow
// follow through the table. Filling a second table gives it the same functions and the same
// device.
extern "C" bool setupFunctionTable(void* table, int) {
    if (!table)
        return false;
    fillTable(*static_cast<rndTable*>(table));
    return true;
}

// Tables already filled stay callable while the library is loaded, and then reach the NullDevice
// renderer. The entry names are kept as well.
extern "C" void libraryShutdown() {
    library.shutdownDevice();
}
