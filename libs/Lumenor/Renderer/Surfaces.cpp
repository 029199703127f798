/*
 * Creates render targets, switches drawing between them and the window's frame, and lends a
 * target's buffer to the pipeline as a texture. Targets live in a list, so their addresses stay
 * put and serve as the handles that callers hold. Applied targets form a stack whose entries
 * remember the viewport to bring back, and only the top one can be unapplied.
 */
#include "Lumenor/Renderer/Surfaces.h"

#include "Lumenor/Renderer/Device.h"
#include "Lumenor/Renderer/Pipeline.h"

#include <algorithm>
#include <utility>

// The pipeline hands state over late, so a pending scissor has to reach the device first, as it
// limits the clear.
void Surfaces::clear(unsigned flags) {
    m_pipeline.flush();
    m_device.clear(flags, m_clearColour);
}

void Surfaces::readPixels(const PixelRect& rect, ReadFormat format, void* pixels) {
    if (pixels && rect.width > 0 && rect.height > 0)
        m_device.readPixels(rect, format, pixels);
}

Surfaces::Target* Surfaces::find(const RenderTarget* handle) {
    const auto found = std::ranges::find_if(m_targets, [&](const Target& target) { return &target == handle; });
    return found == m_targets.end() ? nullptr : &*found;
}

RenderTarget* Surfaces::createRenderTarget(int width, int height, PBufferTexture buffer, unsigned depthBits,
                                           bool alpha) {
    if (width < 1 || height < 1)
        return nullptr;
    const int limit = m_device.getLimit(RenderLimit::TextureSize);
    const RenderTarget size{std::min(width, limit), std::min(height, limit)};
    const unsigned surface = m_device.createSurface(size.width, size.height, buffer, depthBits, alpha);
    return surface == 0 ? nullptr : &m_targets.emplace_back(Target{size, surface, buffer});
}

void Surfaces::destroyRenderTarget(RenderTarget* handle) {
    Target* target = find(handle);
    if (!target)
        return;
    unapplyRenderTarget(target);
    // The target may also lie deeper in the stack, where unapplying does not reach, and a leftover
    // entry would point at a freed element.
    std::erase_if(m_applied, [&](const Applied& applied) { return applied.target == target; });
    releaseRenderTarget(target, target->buffer);
    m_device.deleteSurface(target->surface);
    m_targets.remove_if([&](const Target& other) { return &other == target; });
}

bool Surfaces::applyRenderTarget(RenderTarget* handle) {
    const Target* target = find(handle);
    if (!target)
        return false;
    // Applying the top target again adds no entry, so one unapply still leaves it and the viewport
    // saved first is kept.
    if (m_applied.empty() || m_applied.back().target != target)
        m_applied.push_back({target, m_pipeline.getViewport()});
    m_device.drawToSurface(target->surface);
    m_pipeline.setViewport({0, 0, target->width, target->height});
    return true;
}

bool Surfaces::unapplyRenderTarget(RenderTarget* handle) {
    if (m_applied.empty() || m_applied.back().target != handle)
        return false;
    m_pipeline.setViewport(m_applied.back().outerViewport);
    m_applied.pop_back();
    m_device.drawToSurface(m_applied.empty() ? 0 : m_applied.back().target->surface);
    return true;
}

void Surfaces::bindRenderTarget(RenderTarget* handle, PBufferTexture buffer, bool raw) {
    Target* target = find(handle);
    if (!target || target->buffer != buffer)
        return;
    target->texture = m_device.surfaceTexture(target->surface, raw);
    m_pipeline.bind(TextureKind::Flat, target->texture);
}

void Surfaces::releaseRenderTarget(RenderTarget* handle, PBufferTexture buffer) {
    Target* target = find(handle);
    // The stored texture is zeroed as it is unbound, so a second release does nothing.
    if (target && target->buffer == buffer && target->texture != 0)
        m_pipeline.unbindEverywhere(std::exchange(target->texture, 0));
}
