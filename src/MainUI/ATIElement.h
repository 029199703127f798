// The elements of the tactical overlay: a graphic, where it goes around an object's rectangle on the screen (or in
// space around the object), under which flags it shows, and which entries of a parameter list feed it. The ships'
// marks, the sensors view's blobs and world graphics, the pings and the scripts' overlays are all lists of them.
#pragma once

#include "Math/Matrix.h"
#include "Math/Vector.h"
#include "UI/UIGraphic.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class Camera;
class Scriptory;

/// What one entry of an overlay's parameter list holds.
enum class ATIParamType : std::int32_t {
    None = 0,
    Float = 1,
    Colour = 2,
    String = 3,
    Position = 4,
    Scale = 5,
    Graphic2D = 6,
    Graphic3D = 7
};

struct ATIParameter {
    ATIParamType type = ATIParamType::None;
    float number = 0.0f;
    vector4 colour;
    std::u16string text;
    vector3 vector;                      ///< a position or a scale
    const UIGraphic* graphic = nullptr;  ///< borrowed from whoever keeps the graphics

    static ATIParameter ofFloat(float value) { return {.type = ATIParamType::Float, .number = value}; }
    static ATIParameter ofColour(const vector4& value) { return {.type = ATIParamType::Colour, .colour = value}; }
    static ATIParameter ofText(std::u16string value) {
        return {.type = ATIParamType::String, .text = std::move(value)};
    }
    static ATIParameter ofPosition(const vector3& value) { return {.type = ATIParamType::Position, .vector = value}; }
    static ATIParameter ofScale(const vector3& value) { return {.type = ATIParamType::Scale, .vector = value}; }
    static ATIParameter ofGraphic(const UIGraphic* value, bool flat = true) {
        return {.type = flat ? ATIParamType::Graphic2D : ATIParamType::Graphic3D, .graphic = value};
    }

    /// A text in place, into the room this entry's text already has.
    void setText(std::u16string_view value) {
        type = ATIParamType::String;
        text.assign(value);
    }
};

/// Named values that visibility lists may use in place of numbers. Each module adds its table before it reads its
/// files and removes it at its stop; a name is looked up in the tables in the order added, case-sensitively.
namespace ATIKeywords {
struct Keyword {
    std::string_view name;
    std::uint32_t value;
};
void add(std::span<const Keyword> table);
void remove(std::span<const Keyword> table);
std::optional<std::uint32_t> find(std::string_view name);
}  // namespace ATIKeywords

namespace ATIPlacementFlag {
constexpr std::uint32_t ClampCentre = 0x001;
constexpr std::uint32_t Orthogonal = 0x002;
constexpr std::uint32_t Absolute = 0x004;
constexpr std::uint32_t ScaledPos = 0x008;
constexpr std::uint32_t AttachToMouse = 0x010;
constexpr std::uint32_t SpriteXAxis = 0x020;
constexpr std::uint32_t SpriteYAxis = 0x040;
constexpr std::uint32_t SpriteZAxis = 0x080;
constexpr std::uint32_t Sprite3Axis = 0x100;
constexpr std::uint32_t ScaleToGraphic = 0x200;
}  // namespace ATIPlacementFlag

/// Four pairs of required and forbidden flags: shown when all of one pair's required flags are set and none of its
/// forbidden ones.
struct ATIVisibility {
    std::array<std::uint32_t, 4> required{~0u, ~0u, ~0u, ~0u};
    std::array<std::uint32_t, 4> forbidden{};

    void read(Scriptory& config);
    bool test(std::uint32_t flags) const;
};

using ATIRect = UIGraphic2D::Rect;

struct ATIPlacement2D {
    float factorX = 0.0f, factorY = 0.0f, plusX = 0.0f, plusY = 0.0f;
    float factorWidth = 0.0f, factorHeight = 0.0f, plusWidth = 0.0f, plusHeight = 0.0f;
    float minWidth = 0.0f, minHeight = 0.0f, maxWidth = 1.0f, maxHeight = 1.0f;
    float minArea = 0.0f, maxArea = std::numeric_limits<float>::max();
    ATIVisibility visibility;
    std::uint32_t flags = 0;

    void read(Scriptory& config);
    /// The element's rectangle, snapped to whole pixels; none when it is hidden. `graphicSize` is in pixels.
    std::optional<ATIRect> place(const ATIRect& object, vector2 scale, vector2 graphicSize, std::uint32_t flags) const;
};

struct ATIPlacement3D {
    vector3 position;
    vector3 scale{1.0f, 1.0f, 1.0f};
    float minArea = 0.0f, maxArea = std::numeric_limits<float>::max();
    ATIVisibility visibility;
    std::uint32_t flags = 0;

    void read(Scriptory& config);
    /// The transform of the element; none when it is hidden.
    std::optional<matrix4> place(float area, const vector3& objectPosition, const vector3& objectScale,
                                 std::uint32_t flags, const vector3& eye) const;
};

/// The six entries of the parameters that an element reads; -1 for none.
struct ATIParamIndices {
    int floatParam = -1, colourParam = -1, stringParam = -1, positionParam = -1, scaleParam = -1, graphicParam = -1;
    void read(Scriptory& config);
};

struct ATIElement2D {
    std::string name;
    ATIParamIndices params;
    std::unique_ptr<UIGraphic2D> graphic;
    ATIPlacement2D placement;
};

struct ATIElement3D {
    std::string name;
    ATIParamIndices params;
    std::unique_ptr<UIGraphic3D> graphic;
    ATIPlacement3D placement;
};

class ATIElementList {
public:
    /// From the table `name` of the current table; a missing one gives an empty list.
    void read(Scriptory& config, std::string_view name);
    /// From the current table: each table entry with "placement2D" or "placement3D", in the order of the walk.
    void readCurrent(Scriptory& config);
    /// Makes the flat elements' order that of their names.
    void sortByName();

    void draw2D(const ATIRect& object, std::span<const ATIParameter> parameters, std::uint32_t flags, float time) const;
    void draw3D(const Camera& camera, const vector3& position, const vector3& scale, float area,
                std::span<const ATIParameter> parameters, std::uint32_t flags, float time) const;

    const std::vector<ATIElement2D>& flat() const { return m_2D; }
    const std::vector<ATIElement3D>& spatial() const { return m_3D; }
    bool empty() const { return m_2D.empty() && m_3D.empty(); }

    /// The rectangle of the main interface's pointer, for elements attached to the mouse; none hides them.
    static void setMouseRect(std::optional<ATIRect> rect);

private:
    std::vector<ATIElement2D> m_2D;
    std::vector<ATIElement3D> m_3D;
};
