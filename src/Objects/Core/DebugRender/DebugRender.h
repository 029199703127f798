#pragma once

#include "Lumenor/Vertex.h"
#include "Objects/Core/Core.h"
#include "Objects/Core/TextJustification.h"

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

class DebugRenderProxy;
class Texture;

/// A queue of shapes and texts that are collected during a frame and drawn together over the scene. Diagnostics use it,
/// and so do the interface's flat graphics.
///
/// Each record goes to a named display, so that users can hide and clear their own; "" is the default display. A
/// display is made on first use, shown, and emptied after each drawing. Flat records are in the unit square of the
/// screen, from the bottom left; the others are in the world. All calls go to the registered proxy, and do nothing
/// without one.
class DebugRender {
public:
    /// Longer texts are cut when they are queued.
    static constexpr std::size_t kLongestText = 127;

    struct Point2D {
        vector2 position;
        vector4 colour;
    };
    struct Line2D {
        vector2 from;
        vector2 to;
        vector4 colour;
        float width = 1.0f;  // pixels
    };
    /// Two vertices to a line.
    struct Lines2DDupeVerts {
        std::vector<FatVertex> vertices;
    };
    struct Tri2D {
        std::array<vector2, 3> corners;
        vector4 colour;
    };
    /// Three indices to a triangle.
    struct Tris2DDupeVerts {
        std::vector<FatVertex> vertices;
        std::vector<int> indices;
    };
    struct RectOutline {
        vector2 from;
        vector2 to;
        vector4 colour;
    };
    struct OvalOutline {
        vector2 centre;
        vector2 radii;
        vector4 colour;
        float width = 1.0f;
    };
    struct Texture2D {
        vector2 from;                // gets the texture coordinates (0, 0)
        vector2 to;                  // gets (1, 1)
        Texture* texture = nullptr;  // must live until the display is cleared
        vector4 colour;
    };
    struct Text2D {
        vector2 position;
        std::string text;
        vector4 colour;
        TextJustification justification = TextJustification::Left;
        std::string font;  // empty for the default
    };
    struct WText2D {
        vector2 position;
        std::u16string text;
        vector4 colour;
        TextJustification justification = TextJustification::Left;
        std::string font;
        bool dropShadow = false;
        vector2 shadowOffset;
    };

    struct Point {
        vector3 position;
        vector4 colour;
    };
    struct Line {
        vector3 from;
        vector3 to;
        vector4 colour;
    };
    struct Tri {
        std::array<vector3, 3> corners;
        vector4 colour;
    };
    /// A wire frame. The corners go round one face and then round the opposite one, as OBB::corners gives them.
    struct Cube {
        std::array<vector3, 8> corners;
        vector4 colour;
    };
    /// Drawn as a disc that faces the camera.
    struct Sphere {
        vector3 centre;
        float radius = 0.0f;
        vector4 colour;
    };
    /// An upright wire frame.
    struct Cylinder {
        vector3 base;
        float radiusX = 0.0f;
        float radiusZ = 0.0f;
        float height = 0.0f;
        vector4 colour;
        unsigned segments = 0;
    };
    template <class Char>
    struct WorldText {
        vector3 position;
        std::basic_string<Char> text;
        vector4 colour;
        float verticalOffset = 0.0f;  // on the screen
        TextJustification justification = TextJustification::Left;
        std::string font;
    };
    using Text3D = WorldText<char>;
    using WText3D = WorldText<char16_t>;

    using Record = std::variant<Point2D, Line2D, Lines2DDupeVerts, Tri2D, Tris2DDupeVerts, RectOutline, OvalOutline,
                                Texture2D, Text2D, WText2D, Point, Line, Tri, Cube, Sphere, Cylinder, Text3D, WText3D>;

    DebugRender() = delete;

    /// The caller keeps the proxy alive until it unregisters.
    static void Register(DebugRenderProxy* proxy);
    static void Unregister(DebugRenderProxy* proxy);

    static void Draw(Record record, std::string_view display = {});
    /// Runs of flat lines or triangles, queued as a Draw of each in turn would queue them.
    static void DrawLines2D(std::span<const Line2D> lines, std::string_view display = {});
    static void DrawTris2D(std::span<const Tri2D> triangles, std::string_view display = {});
    static void Clear(std::string_view display);

    /// Draws the displays that are shown, in the order of their names, through the current camera.
    static void Display();

    // The getters are false for a display that does not exist.
    static void SetDisplay(std::string_view display, bool shown);
    static bool GetDisplay(std::string_view display);
    static void SetAutoClear(std::string_view display, bool on);
    static bool GetAutoClear(std::string_view display);

    /// The names of all displays but the default one.
    static std::vector<std::string> List();
};

/// What does the work behind DebugRender.
class DebugRenderProxy : public Core {
public:
    virtual void Draw(DebugRender::Record record, std::string_view display) = 0;
    virtual void DrawLines2D(std::span<const DebugRender::Line2D> lines, std::string_view display) {
        for (const DebugRender::Line2D& line : lines)
            Draw(line, display);
    }
    virtual void DrawTris2D(std::span<const DebugRender::Tri2D> triangles, std::string_view display) {
        for (const DebugRender::Tri2D& triangle : triangles)
            Draw(triangle, display);
    }
    virtual void Clear(std::string_view display) = 0;
    virtual void Display() = 0;
    virtual void SetDisplay(std::string_view display, bool shown) = 0;
    virtual bool GetDisplay(std::string_view display) const = 0;
    virtual void SetAutoClear(std::string_view display, bool on) = 0;
    virtual bool GetAutoClear(std::string_view display) const = 0;
    virtual std::vector<std::string> List() const = 0;
};
