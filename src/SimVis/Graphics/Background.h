#pragma once

#include "Objects/Core/CoreInventory.h"
#include "Objects/Mesh/BasicMesh.h"
#include "SimVis/Graphics/StarList.h"
#include "Sob/Animation/JointTree.h"

#include <memory>
#include <string>
#include <vector>

class Camera;
class IFF;
class IFFChunk;

/// The sky of a level, drawn behind everything and at no distance: coloured meshes, stars, and the flares of its suns.
///
/// It comes from background/<name>/<name>.vkm, a model file with some more chunks:
///
///     BGMS   a form of BMSH chunks: meshes with vertex colours
///     STRF   u32 count; for each star 7 floats: position, colour, size
///     BGSG   string texture, u32 count; for each star 8 floats: position, size, colour with alpha
///     BGLT   also reads <name>_light.vkm, for the lights
///
/// and from the table "lensflares" of <name>.lua beside it.
class Background {
public:
    /// A missing file is fatal. A damaged one is refused with a warning, and leaves the sky empty.
    explicit Background(const std::string& name);
    ~Background();

    /// The pieces of the sky show while any of them may be in view, which depends on the window's shape: call when
    /// the window changes.
    void followViewShape();

    /// Replaces the model-view matrix.
    void render(const Camera& camera);

    const MeshInstance* getMeshInstance() const { return m_skyInstance; }
    float getBrightness() const { return m_brightness; }
    void setBrightness(float brightness) { m_brightness = brightness; }
    /// Added to the sky, as by a distant flash.
    void setColour(const vector4& colour) { m_lightColour = colour; }

private:
    /// A piece of the sky, which shows while the view's direction lies within a cone.
    template <class Piece>
    struct Placed {
        Piece piece;
        vector4 cone;  // the axis, and the cosine of the half angle

        bool isVisible(const vector3& forward) const { return dot(cone.xyz(), forward) >= cone.w; }
    };

    /// False, after one warning, when the file is damaged.
    bool readFile(const std::string& folder, const std::string& name);
    bool readMesh(IFF& iff, IFFChunk& chunk);
    bool readStars(IFFChunk& chunk, StarList::Mode mode);
    void readLensFlares(const std::string& name);
    void setShaderValues(StateVariableInstance& values) const;

    std::unique_ptr<Mesh> m_sky;
    /// The render objects made here, given back together before the sky they show.
    CoreInventory m_madeHere;
    MeshInstance* m_skyInstance = nullptr;
    JointTree m_joints;
    std::vector<Placed<BasicMesh*>> m_meshes;
    std::vector<Placed<StarList>> m_starLists;
    std::optional<CompoundStateBlockInstance> m_shader;
    std::vector<unsigned> m_flares;
    float m_brightness = 1.0f;
    vector4 m_lightColour;
};
