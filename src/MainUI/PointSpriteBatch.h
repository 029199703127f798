#pragma once

#include "Lumenor/RenderTypes.h"
#include "Lumenor/Vertex.h"

#include <vector>

/// Collects points that share a size and a blend, such as the dots of distant objects, and draws them together.
class PointSpriteBatch {
public:
    static PointSpriteBatch& instance();
    static bool startup();
    static bool shutdown();

    /// Draws the points that wait when this one is of another kind. The size is in pixels.
    void add(const vector3& position, const vector4& colour, float size, BlendFactor source = BlendFactor::SrcAlpha,
             BlendFactor dest = BlendFactor::InvSrcAlpha);
    void flush();

private:
    struct Kind {
        float size = 0.0f;
        BlendFactor source = BlendFactor::Default;
        BlendFactor dest = BlendFactor::Default;

        bool operator==(const Kind&) const = default;
    };

    Kind m_kind;
    std::vector<FatVertex> m_points;
};
