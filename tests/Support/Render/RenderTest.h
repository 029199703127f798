#pragma once

#include "Lumenor/rndTable.h"
#include "Platform/SharedLibraryInterface.h"
#include "Support/TempFolder.h"

#include <gmock/gmock.h>

#include <functional>

class RenderTexture;

/// Red, green, blue and alpha, from 0 to 255.
struct Pixel {
    int r = 0;
    int g = 0;
    int b = 0;
    int a = 255;

    bool operator==(const Pixel&) const = default;
};

void PrintTo(const Pixel& pixel, std::ostream* out);

/// Matches a pixel whose channels are each within the tolerance.
testing::Matcher<Pixel> IsColour(const Pixel& expected, int tolerance = 2);

/// Opens a renderer with no display and starts the render objects on it: Core, the graphics options, the utility
/// textures and the render targets. Any error of the driver fails the test.
///
/// The alias "data" is `files`' folder "data", over the game's built data. The frame starts black and opaque, and both
/// matrices as the identity, so that x and y run from -1 to 1.
class RenderTest : public testing::Test {
protected:
    explicit RenderTest(const char* device = kOpenGLDeviceName, int width = 64, int height = 64);
    ~RenderTest() override;

    /// Also starts the lights, the programs and the state blocks, which meshes need.
    void startShaders();

    /// From the bottom left corner.
    Pixel pixel(int x, int y) const;
    Pixel centrePixel() const { return pixel(m_width / 2, m_height / 2); }
    /// Row after row, from the bottom.
    std::vector<Pixel> pixels(const PixelRect& rect) const;
    std::vector<Pixel> frame() const { return pixels({0, 0, m_width, m_height}); }
    int countPixels(const testing::Matcher<Pixel>& matcher) const;

    /// In the current colour, facing +z, with coordinates from 0 to 1 in every texture set.
    void drawQuad(float left = -1, float bottom = -1, float right = 1, float top = 1, float z = 0) const;

    /// Clears the target and draws into it what `occluders` draw, as a light 4 units behind the scene sees them through
    /// a perspective of 60 degrees from 1 to 10 units. Gives the light, for StartShadow(light, 60, 1, 1, 10, ...).
    matrix4 castShadow(RenderTexture& target, const std::function<void()>& occluders) const;

    /// What the action calls of the table, as "setState(6, 1)".
    std::vector<std::string> callsOf(const std::function<void()>& action) const;

    TempFolder files{"data"};
    rndTable gl{};

private:
    int m_width;
    int m_height;
    LibraryHandle m_library = LibraryHandle::None;
};

/// The same on the null device, which starts faster: for tests that look at no pixels.
class NullRenderTest : public RenderTest {
protected:
    explicit NullRenderTest(int width = 64, int height = 64) : RenderTest(kNullDeviceName, width, height) {}
};
