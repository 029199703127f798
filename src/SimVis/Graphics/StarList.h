#pragma once

#include "Objects/Mesh/VertexArray.h"
#include "Objects/StateBlock/CompoundStateBlockInstance.h"

#include <optional>
#include <string_view>
#include <vector>

class Texture;

/// A set of the background's stars, drawn as small textured quads.
class StarList {
public:
    enum class Mode {
        Points = 0,   ///< sized in pixels of a screen 1024 high, and built once
        Sprites = 1,  ///< sized in world units, and turned to the camera in every frame
    };

    struct Star {
        vector3 position;
        vector4 colour;
        float size = 0.0f;
    };

    /// The field of view, in degrees, is the one that the stars will be drawn with.
    StarList(Mode mode, std::vector<Star> stars, float fieldOfView);
    StarList(StarList&&) noexcept;
    ~StarList();

    bool loadTexture(std::string_view path);
    /// A sphere round the stars. Only points have one.
    const std::optional<vector4>& getBoundingSphere() const { return m_bounds; }
    /// Returns how many quads it drew.
    std::size_t render(const vector3& up, const vector3& right, float brightness);

private:
    void buildPoints(float fieldOfView);
    void growBounds(const vector3& point);
    void drawSprites(const vector3& up, const vector3& right) const;

    Mode m_mode;
    std::vector<Star> m_stars;
    CorePtr<Texture> m_texture;
    CorePtr<VertexArray> m_vertices;
    std::optional<vector4> m_bounds;
    std::optional<CompoundStateBlockInstance> m_shader;
};
