// The small pictures from which the in-game overlays are assembled: flat meshes, texts and textures fitted into a
// rectangle of the screen, and meshes drawn in space. Each is read once from a script table, keeps a list of levels of
// detail chosen by how large its object is on the screen, and is drawn many times a frame wherever its caller puts it:
// a graphic keeps no position of its own.
//
// Flat graphics queue their shapes on a display of DebugRender (setDisplay), in the unit square of the screen from its
// bottom left.
#pragma once

#include "Math/Vector.h"
#include "Objects/Mesh/SimpleMesh.h"
#include "Objects/Texture/TextureProxy.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Scriptory;

/// The root of the family: the level-of-detail list.
class UIGraphic {
public:
    enum class Kind { Mesh2D, Text2D, Texture2D, Mesh3D };

    /// One level: what is drawn (none for a "nothing" entry), and from which LOD metric on.
    struct Lod {
        CorePtr<SimpleMesh> mesh;
        std::string font;
        std::unique_ptr<TextureProxy> texture;
        float width = 0.0f;  ///< of a fitted flat mesh
        float height = 0.0f;
        float anchorX = 0.0f;  ///< where a stretched flat mesh is cut apart
        float anchorY = 0.0f;
        float threshold = 0.0f;
    };

    virtual ~UIGraphic();

    /// A graphic of that kind from the script's current table.
    static std::unique_ptr<UIGraphic> create(Kind kind, Scriptory& config);

    Kind getKind() const { return m_kind; }

    /// Keeps the list sorted by threshold; equal thresholds keep the order of adding.
    void addLod(Lod lod);
    /// Steps from the current level to the highest whose threshold is below the metric (an equal one stays, and is not
    /// stepped up to). Every draw calls it first.
    void selectLod(float lodMetric);
    std::size_t getCurrentLod() const { return m_currentLod; }
    const std::vector<Lod>& getLods() const { return m_lods; }

    /// The DebugRender display on which every flat graphic queues its shapes; "" at first.
    static void setDisplay(std::string_view name);
    static const std::string& getDisplay();

protected:
    explicit UIGraphic(Kind kind) : m_kind(kind) {}

    const Lod* currentLod() const { return m_currentLod < m_lods.size() ? &m_lods[m_currentLod] : nullptr; }
    void parseLODFonts(Scriptory& config);
    void parseLODSimpleMeshes(Scriptory& config);
    void parseLODTextures(Scriptory& config);

    std::vector<Lod> m_lods;
    std::size_t m_currentLod = 0;

private:
    /// Walks the flat list of "LODs": threshold, name, threshold, name... `load` fills the level from the name.
    void parseLODs(Scriptory& config, const char* function, void (*load)(Lod& lod, const std::string& name));

    Kind m_kind;
};

/// The bits of a flat graphic's "renderFlags", by their byte (1 to 3) and bit.
namespace UIRenderFlag {
inline constexpr std::uint32_t ScaleX = 0x000001;
inline constexpr std::uint32_t ScaleY = 0x000002;
inline constexpr std::uint32_t StretchX = 0x000004;
inline constexpr std::uint32_t StretchY = 0x000008;
inline constexpr std::uint32_t FromLeft = 0x000010;
inline constexpr std::uint32_t FromRight = 0x000020;
inline constexpr std::uint32_t FromTop = 0x000040;
inline constexpr std::uint32_t FromBottom = 0x000080;
inline constexpr std::uint32_t ColourGiven = 0x000100;
inline constexpr std::uint32_t JustifyRight = 0x000200;
inline constexpr std::uint32_t JustifyTop = 0x000400;
inline constexpr std::uint32_t JustifyHorizCentre = 0x000800;
inline constexpr std::uint32_t JustifyVertCentre = 0x001000;
inline constexpr std::uint32_t ClipTop = 0x002000;
inline constexpr std::uint32_t ClipBottom = 0x004000;
inline constexpr std::uint32_t ClipLeft = 0x008000;
inline constexpr std::uint32_t ClipRight = 0x010000;
inline constexpr std::uint32_t Textured = 0x020000;
}  // namespace UIRenderFlag

/// A graphic fitted into a rectangle of the screen.
class UIGraphic2D : public UIGraphic {
public:
    /// {x, y, width, height} in shares of the screen, from the bottom left.
    struct Rect {
        float x = 0.0f;
        float y = 0.0f;
        float w = 0.0f;
        float h = 0.0f;
    };

    /// In pixels; (0, 0) but for textures.
    virtual void getSize(float& width, float& height) const;
    virtual void draw(const Rect& rect, float lodMetric, float time) = 0;

    float fill = 1.0f;  ///< the share that the clip flags keep, as a bar's fill
    vector4 colour;
    float lineWeight = 1.0f;  ///< pixels
    std::uint32_t renderFlags = 0;

protected:
    using UIGraphic::UIGraphic;
    /// "colour", "lineWeight" (when `withWeight`) and "renderFlags", in that order.
    void readCommon(Scriptory& config, bool withWeight);
};

/// One line of text at the rectangle's corner.
class UIGraphicText2D final : public UIGraphic2D {
public:
    explicit UIGraphicText2D(Scriptory& config);
    void draw(const Rect& rect, float lodMetric, float time) override;

    const char16_t* text = nullptr;  ///< the caller's; nothing is drawn while it is null or empty
    bool dropShadow = false;
};

/// A graphic drawn in space, under the caller's transform.
class UIGraphic3D : public UIGraphic {
public:
    virtual void draw(float lodMetric, float time) = 0;

    vector4 colour{1.0f, 1.0f, 1.0f, 1.0f};
    float lineWeight = 1.0f;
    bool colourGiven = false;
    bool textured = false;

protected:
    using UIGraphic::UIGraphic;
};

/// A mesh in space. Its thresholds are written as sizes and compared as areas.
class UIGraphicMesh final : public UIGraphic3D {
public:
    /// `optimise` moves each level's vertices into the renderer at once.
    UIGraphicMesh(Scriptory& config, bool optimise);
    void draw(float lodMetric, float time) override;
};
