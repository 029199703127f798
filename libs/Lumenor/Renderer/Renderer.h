#pragma once

#include "Lumenor/Renderer/Counters.h"
#include "Lumenor/Renderer/Device.h"
#include "Lumenor/Renderer/GeometryStore.h"
#include "Lumenor/Renderer/Pipeline.h"
#include "Lumenor/Renderer/Surfaces.h"
#include "Lumenor/Renderer/TextureStore.h"

#include <memory>
#include <set>
#include <tuple>

/// A device with everything that was made on it. There is one for each binding of a window, and one on the null device
/// in between, so that no entry of the table is ever unsafe to call.
class Renderer {
public:
    Renderer(std::unique_ptr<Device> device, const PixelRect& viewport)
        : m_device(std::move(device)), m_pipeline(*m_device, viewport) {}

    /// The member of that type, or the renderer itself.
    template <class Part>
    Part& part() {
        return std::get<Part&>(std::tie(*this, *m_device, m_counters, m_pipeline, m_textures, m_geometry, m_surfaces));
    }

    bool hasFeature(RenderFeature feature) const {
        return !m_disabledFeatures.contains(feature) && m_device->supports(feature);
    }
    void disableFeature(RenderFeature feature) { m_disabledFeatures.insert(feature); }
    /// Every driver of the last twenty years is at version 2 or later; an earlier one is a stand-in of the system.
    bool hasDriverProblem() const { return m_device->getVersion().majorNumber < 2; }
    bool prefersDisplayLists() const { return !hasFeature(RenderFeature::VertexBuffers); }

private:
    std::unique_ptr<Device> m_device;
    Counters m_counters;
    Pipeline m_pipeline;
    TextureStore m_textures{*m_device, m_pipeline, m_counters};
    GeometryStore m_geometry{*m_device, m_pipeline, m_counters};
    Surfaces m_surfaces{*m_device, m_pipeline};
    std::set<RenderFeature> m_disabledFeatures;
};
