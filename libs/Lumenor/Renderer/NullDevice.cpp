/*
 * Answers the few device calls that need a believable result without a display: feature queries,
 * reading back the frame and handing out list ids. clear stores a colour in m_frameColour, and
 * readPixels later fills the caller's memory with it.
 */
#include "Lumenor/Renderer/NullDevice.h"

#include <cmath>
#include <cstring>

bool NullDevice::supports(RenderFeature feature) const {
    using enum RenderFeature;
    switch (feature) {
    case CubeMaps:
    case TextureCombine:
    case TextureCrossbar:
    case TextureDot3:
    case VertexPrograms:
    case RenderTargets:
    case Textures3D:
    case DepthTextures:
    case VertexBuffers:
    case FragmentPrograms:
    case Stencil: return true;
    default: return false;
    }
}

void NullDevice::clear(unsigned flags, const vector4& colour) {
    if (flags & ClearFlag::Colour) {
        m_frameColour = colour;
        // Keeps each channel times 255 within a byte when readPixels converts it.
        m_frameColour.clampComponents(0, 1);
    }
}

void NullDevice::readPixels(const PixelRect& rect, ReadFormat format, void* pixels) {
    std::uint8_t colour[4];
    for (int channel = 0; channel < 4; ++channel)
        colour[channel] = static_cast<std::uint8_t>(std::lround(m_frameColour[channel] * 255));

    // Pixels are packed without row padding: a 2 by 2 RGB read writes 12 bytes.
    const std::size_t pixelSize = format == ReadFormat::RGB ? 3 : 4;
    const std::size_t count = static_cast<std::size_t>(rect.width) * rect.height;
    for (std::size_t i = 0; i < count; ++i)
        std::memcpy(static_cast<std::uint8_t*>(pixels) + i * pixelSize, colour, pixelSize);
}

unsigned NullDevice::createLists(int count) {
    // Reserves a run of ids: with m_nextId at 5, a count of 3 returns 5 and leaves 8.
    const unsigned first = m_nextId;
    m_nextId += count;
    return first;
}
