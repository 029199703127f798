#pragma once

#include "Lumenor/rndTable.h"

#include <list>

class Device;
class Pipeline;

/// What is drawn into: the window's frame and the render targets. The public methods are entries of rndTable.
class Surfaces {
public:
    Surfaces(Device& device, Pipeline& pipeline) : m_device(device), m_pipeline(pipeline) {}

    void clear(unsigned flags);
    void setClearColour(const vector4& colour) { m_clearColour = colour; }
    vector4 getClearColour() const { return m_clearColour; }
    void readPixels(const PixelRect&, ReadFormat, void* pixels);

    RenderTarget* createRenderTarget(int width, int height, PBufferTexture, unsigned depthBits, bool alpha);
    void destroyRenderTarget(RenderTarget*);
    bool applyRenderTarget(RenderTarget*);
    bool unapplyRenderTarget(RenderTarget*);
    void bindRenderTarget(RenderTarget*, PBufferTexture, bool raw);
    void releaseRenderTarget(RenderTarget*, PBufferTexture);

private:
    struct Target : RenderTarget {
        unsigned surface = 0;
        PBufferTexture buffer = PBufferTexture::Colour;
        unsigned texture = 0;  ///< while bound
    };

    struct Applied {
        const Target* target = nullptr;
        PixelRect outerViewport;
    };

    Target* find(const RenderTarget*);

    Device& m_device;
    Pipeline& m_pipeline;
    vector4 m_clearColour{0, 0, 0, 1};
    std::list<Target> m_targets;
    std::vector<Applied> m_applied;  ///< the last is being drawn into
};
