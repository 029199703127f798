/*
 * Brings up a renderer on an offscreen window for each test and takes it down again. The
 * constructor loads the library that fills the table `gl`, then starts the managers that draw
 * through it; the destructor shuts them down in reverse order before the library goes. Between the
 * two, the helpers draw through that same table, read pixels back or record its calls.
 */
#include "Support/Render/RenderTest.h"

#include "Lumenor/RenderScope.h"
#include "Objects/Core/Core.h"
#include "Objects/Core/Light/LightManager.h"
#include "Objects/Core/gfxOptionsManager.h"
#include "Objects/StateBlock/FragmentProgramManager.h"
#include "Objects/StateBlock/StateBlockManager.h"
#include "Objects/StateBlock/VertexProgramManager.h"
#include "Objects/Texture/MiscTextureManager.h"
#include "Objects/Texture/RenderTexture.h"
#include "Platform/CmdLine.h"
#include "Platform/WindowInterface.h"
#include "Support/BuildPaths.h"

#include <cstdlib>
#include <stdexcept>

void PrintTo(const Pixel& pixel, std::ostream* out) {
    *out << '(' << pixel.r << ", " << pixel.g << ", " << pixel.b << ", " << pixel.a << ')';
}

namespace {

MATCHER_P2(IsColourWithin, expected, tolerance, "") {
    return std::abs(arg.r - expected.r) <= tolerance && std::abs(arg.g - expected.g) <= tolerance &&
           std::abs(arg.b - expected.b) <= tolerance && std::abs(arg.a - expected.a) <= tolerance;
}

}  // namespace

testing::Matcher<Pixel> IsColour(const Pixel& expected, int tolerance) {
    return IsColourWithin(expected, tolerance);
}

RenderTest::RenderTest(const char* device, int width, int height) : m_width(width), m_height(height) {
    // Has to be set before the window is created below, and replaces a value from the test's
    // environment.
    setenv("SDL_VIDEODRIVER", "offscreen", true);
    // The path is absolute, so TempFolder mounts it for reading only: a test cannot write into the
    // built data through this mount.
    files.mount("data", builtDataFolder(), 0);

    WindowInterface& window = *WindowInterface::i();
    m_library = SharedLibraryInterface::i()->load(kRendererLibraryName, &gl);
    // The conditions are tried from left to right and stop at the first failure; the device is
    // opened only through a library that has loaded, and bound only to a window that exists.
    if (m_library == LibraryHandle::None || !gl.initDevice(device) ||
        !window.createWindow({.title = "Test", .width = width, .height = height}) || !gl.bindWindow(window))
        throw std::runtime_error(std::string("cannot open the renderer ") + device);

    Core::startup();
    Core::setTable(&gl);
    Core::setDefaultTextureFilter(TextureFilter::LinearMipLinear, TextureFilter::Linear);
    gfxOptionsManager::startup(&gl);
    MiscTextureManager::startup();
    MiscTextureManager::i()->initialize(&gl);
    RenderTextureManager::startup();
    RenderTextureManager::i()->initialize(&gl);
    gl.clear(ClearFlag::All);
}

void RenderTest::startShaders() {
    LightManager::startup();
    VertexProgramManager::startup();
    VertexProgramManager::i()->initialize(&gl);
    FragmentProgramManager::startup();
    FragmentProgramManager::i()->initialize(&gl);
    StateBlockManager::startup();
    StateBlockManager::i()->attachGL(&gl);
}

RenderTest::~RenderTest() {
    // The first four are shut down whether or not the test called startShaders().
    StateBlockManager::shutdown();
    FragmentProgramManager::shutdown();
    VertexProgramManager::shutdown();
    LightManager::shutdown();
    RenderTextureManager::shutdown();
    MiscTextureManager::shutdown();
    gfxOptionsManager::shutdown();
    Core::shutdown();
    Core::setTable(nullptr);
    // Asked after the managers are gone, so that errors made while they release their objects
    // count too, and before the unload, because the call needs the library.
    EXPECT_EQ(gl.takeErrors(), "");

    SharedLibraryInterface::i()->unload(m_library);
    WindowInterface::i()->destroyWindow();
    CmdLine::Parse("");
}

Pixel RenderTest::pixel(int x, int y) const {
    return pixels({x, y, 1, 1}).front();
}

std::vector<Pixel> RenderTest::pixels(const PixelRect& rect) const {
    // readPixels gets a bare pointer, so the buffer must already hold four bytes for every pixel
    // of the rectangle.
    std::vector<std::array<std::uint8_t, 4>> bytes(static_cast<std::size_t>(rect.width) * rect.height);
    gl.readPixels(rect, ReadFormat::RGBA, bytes.data());
    std::vector<Pixel> result;
    for (const auto& [r, g, b, a] : bytes)
        result.push_back({r, g, b, a});
    return result;
}

int RenderTest::countPixels(const testing::Matcher<Pixel>& matcher) const {
    return static_cast<int>(std::ranges::count_if(frame(), [&](const Pixel& pixel) { return matcher.Matches(pixel); }));
}

void RenderTest::drawQuad(float left, float bottom, float right, float top, float z) const {
    const auto corner = [z](float x, float y, vector2 uv) {
        return FatVertex{.position = {x, y, z, 1}, .normal = {0, 0, 1, 0}, .uv = {uv, uv, uv, uv}};
    };
    // The corners run counterclockwise from the bottom left, seen from +z, which agrees with the
    // normal.
    const FatVertex corners[] = {corner(left, bottom, {0, 0}), corner(right, bottom, {1, 0}),
                                 corner(right, top, {1, 1}), corner(left, top, {0, 1})};
    using namespace VertexComponent;
    gl.drawImmediate(PrimitiveType::Quads, 4, corners,
                     Position | Normal | TexCoord0 | TexCoord1 | TexCoord2 | TexCoord3);
}

matrix4 RenderTest::castShadow(RenderTexture& target, const std::function<void()>& occluders) const {
    // Moves the scene 4 units away from the light: a point at z = 0 lands at -4. With the range
    // from 1 to 10, occluders between z = 3 and z = -6 are seen.
    const matrix4 light = matrix4::fromTranslation({0, 0, -4});
    target.Apply();
    gl.clear(ClearFlag::All);
    {
        // The inner block ends the life of this ScopedMatrix before the target is unapplied.
        const ScopedMatrix projection(gl, MatrixMode::Projection);
        gl.perspective(60, 1, 1, 10);
        gl.multMatrix(light);
        occluders();
    }
    target.Unapply();
    return light;
}

std::vector<std::string> RenderTest::callsOf(const std::function<void()>& action) const {
    std::vector<std::string> calls;
    // The table now holds the address of a local vector, so recording must be turned off on both
    // ways out, also when the action throws.
    gl.recordCalls(&calls);
    try {
        action();
    } catch (...) {
        gl.recordCalls(nullptr);
        throw;
    }
    gl.recordCalls(nullptr);
    return calls;
}
