/*
 * Reads overlay elements from script tables and draws them, flat around a screen rectangle or in
 * space around an object. ATIElementList::readCurrent builds an element from its table: parameter
 * indices, graphic, then placement with its visibility sets. A draw walks the list in order; the
 * placement tests flags and area and gives a rectangle or transform, then the caller's parameters
 * are written into the graphic and it is drawn. Keyword tables and the mouse rectangle are shared
 * by all lists, so keywords must be added before a list naming them is read, and the rectangle set
 * before attached elements are drawn.
 */
#include "MainUI/ATIElement.h"

#include "Debug/Debug.h"
#include "Lumenor/RenderScope.h"
#include "Scriptory/Scriptory.h"
#include "SimVis/Camera/Camera.h"
#include "SimVis/ScreenSize.h"
#include "UI/UIGraphicMesh2D.h"
#include "UI/UIGraphicTexture2D.h"
#include "Util/Text.h"

#include <algorithm>
#include <cmath>

namespace {

// Views, not copies: the array behind a table must live until ATIKeywords::remove takes its view
// out.
std::vector<std::span<const ATIKeywords::Keyword>> s_keywordTables;
std::optional<ATIRect> s_mouseRect;

constexpr float kSnapBias = 0.001f;  // keeps an exact pixel edge from falling to the one before

struct FlagName {
    std::string_view name;
    std::uint32_t bit;
};
constexpr std::array<FlagName, 10> kPlacementFlagNames{{
    {"clampCentre", ATIPlacementFlag::ClampCentre},
    {"orthogonal", ATIPlacementFlag::Orthogonal},
    {"absolute", ATIPlacementFlag::Absolute},
    {"scaledPos", ATIPlacementFlag::ScaledPos},
    {"attachToMouse", ATIPlacementFlag::AttachToMouse},
    {"spriteXAxis", ATIPlacementFlag::SpriteXAxis},
    {"spriteYAxis", ATIPlacementFlag::SpriteYAxis},
    {"spriteZAxis", ATIPlacementFlag::SpriteZAxis},
    {"sprite3Axis", ATIPlacementFlag::Sprite3Axis},
    {"scaleToGraphic", ATIPlacementFlag::ScaleToGraphic},
}};

// Gathers the bits of the names listed, ignoring case; a name that matches none adds nothing. The
// walk starts at 1, as Lua lists do, and ends at the first entry that gives no string.
std::uint32_t readPlacementFlags(Scriptory& config) {
    std::uint32_t flags = 0;
    const auto list = config.Enter("placementFlags");
    if (!list)
        return 0;
    std::string name;
    for (int i = 1; config.Get(i, name); ++i)
        for (const FlagName& flag : kPlacementFlagNames)
            if (strEqualNoCase(flag.name, name))
                flags |= flag.bit;
    return flags;
}

/// A present list replaces the set, so an empty list gives 0, which every flag word meets.
void readFlagSet(Scriptory& config, const std::string& key, std::uint32_t& set) {
    const auto list = config.Enter(key);
    if (!list)
        return;
    set = 0;
    for (int i = 1;; ++i) {
        const LuaType type = config.GetType(i);
        if (type == LuaType::Number) {
            double value = 0.0;
            config.Get(i, value);
            // Going through a signed 64-bit integer lets a script write -1 for all 32 bits;
            // converting a negative double straight to an unsigned type is undefined in C++.
            set |= static_cast<std::uint32_t>(static_cast<std::int64_t>(value));
        } else if (type == LuaType::String) {
            std::string name;
            config.Get(i, name);
            // An unknown keyword adds no bits, so a required set made of nothing but unknown names
            // ends as 0 and is met by every flag word.
            set |= ATIKeywords::find(name).value_or(0);
        } else {
            return;
        }
    }
}

vector3 times(const vector3& a, const vector3& b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}

float snap(float value, int pixels) {
    return std::trunc(value * static_cast<float>(pixels) + kSnapBias) / static_cast<float>(pixels);
}

// Writes the caller's values into the graphic just before its draw. An index that is negative,
// past the end or at an entry of another type counts as no parameter, and the graphic then keeps
// the fill or colour it already has. Text differs: an element with a text index but no matching
// entry has its pointer cleared.
template <class Element>
void applyParameters(UIGraphic& graphic, const ATIParamIndices& indices, std::span<const ATIParameter> parameters) {
    const auto at = [&](int index, ATIParamType type) -> const ATIParameter* {
        if (index < 0 || static_cast<std::size_t>(index) >= parameters.size())
            return nullptr;
        return parameters[static_cast<std::size_t>(index)].type == type ? &parameters[static_cast<std::size_t>(index)]
                                                                        : nullptr;
    };
    if constexpr (std::is_same_v<Element, ATIElement2D>) {
        auto& flat = static_cast<UIGraphic2D&>(graphic);
        if (const ATIParameter* p = at(indices.floatParam, ATIParamType::Float))
            flat.fill = p->number;
        if (const ATIParameter* p = at(indices.colourParam, ATIParamType::Colour))
            flat.colour = p->colour;
        // The text lives in the caller's parameters, for this draw only: without one, nothing is written.
        if (graphic.getKind() == UIGraphic::Kind::Text2D && indices.stringParam >= 0) {
            const ATIParameter* p = at(indices.stringParam, ATIParamType::String);
            // This pointer borrows the parameter's own string, so it holds only while the
            // parameters do; draw2D clears it again right after drawing.
            static_cast<UIGraphicText2D&>(graphic).text = p ? p->text.c_str() : nullptr;
        }
    } else {
        auto& spatial = static_cast<UIGraphic3D&>(graphic);
        if (const ATIParameter* p = at(indices.colourParam, ATIParamType::Colour)) {
            spatial.colour = p->colour;
            spatial.colourGiven = true;
        }
    }
}

/// The element's flat graphic: its "mesh", else its "text", else its "texture"; none without any. A table that is
/// missing is looked for before it is entered, since entering it would stand an empty one in for the element's table.
std::unique_ptr<UIGraphic2D> readFlatGraphic(Scriptory& config) {
    if (config.GetType("mesh") == LuaType::Table) {
        const auto mesh = config.Enter("mesh");
        return std::make_unique<UIGraphicMesh2D>(config);
    }
    if (config.GetType("text") == LuaType::Table) {
        const auto text = config.Enter("text");
        return std::make_unique<UIGraphicText2D>(config);
    }
    if (config.GetType("texture") == LuaType::Table) {
        const auto texture = config.Enter("texture");
        return std::make_unique<UIGraphicTexture2D>(config);
    }
    return nullptr;
}

// Parameter indices count from 0, unlike the Lua lists above. A wrong type is treated like a
// missing entry, so callers fall back to their defaults.
const ATIParameter* parameterAt(std::span<const ATIParameter> parameters, int index, ATIParamType type) {
    if (index < 0 || static_cast<std::size_t>(index) >= parameters.size())
        return nullptr;
    const ATIParameter& p = parameters[static_cast<std::size_t>(index)];
    return p.type == type ? &p : nullptr;
}

}  // namespace

// Keywords

void ATIKeywords::add(std::span<const Keyword> table) {
    s_keywordTables.push_back(table);
}

void ATIKeywords::remove(std::span<const Keyword> table) {
    // Tables are told apart by address, not content: the same span that was added must be passed,
    // and if it was added twice both entries go.
    std::erase_if(s_keywordTables, [&](std::span<const Keyword> t) { return t.data() == table.data(); });
}

std::optional<std::uint32_t> ATIKeywords::find(std::string_view name) {
    // The first match wins, so when two tables share a name the one added earlier hides the later
    // one.
    for (const auto table : s_keywordTables)
        for (const Keyword& keyword : table)
            if (keyword.name == name)
                return keyword.value;
    return std::nullopt;
}

// Visibility and placement

void ATIVisibility::read(Scriptory& config) {
    // The unnumbered keys fill the first pair, and the loop then reads "visibility0" and
    // "invisibility0" into the same pair. Where both spellings are present the numbered one
    // replaces the other.
    readFlagSet(config, "visibility", required[0]);
    readFlagSet(config, "invisibility", forbidden[0]);
    for (int i = 0; i < 4; ++i) {
        readFlagSet(config, "visibility" + std::to_string(i), required[static_cast<std::size_t>(i)]);
        readFlagSet(config, "invisibility" + std::to_string(i), forbidden[static_cast<std::size_t>(i)]);
    }
}

// One fitting pair is enough. With required 3 and forbidden 4, flags 3 pass, 1 fails for a missing
// bit and 7 fails for the forbidden one. A pair left at its default requires all 32 bits, so it
// stays out of play for ordinary flag words, even if a forbidden set was given for it.
bool ATIVisibility::test(std::uint32_t flags) const {
    for (std::size_t i = 0; i < required.size(); ++i)
        if ((flags & required[i]) == required[i] && (flags & forbidden[i]) == 0)
            return true;
    return false;
}

void ATIPlacement2D::read(Scriptory& config) {
    // The area limits are keyed "minATIArea" and "maxATIArea" here, but "minArea" and "maxArea" in
    // a 3D placement.
    const std::pair<const char*, float*> keys[] = {
        {"factorX", &factorX},     {"factorY", &factorY},         {"plusX", &plusX},
        {"plusY", &plusY},         {"factorWidth", &factorWidth}, {"factorHeight", &factorHeight},
        {"plusWidth", &plusWidth}, {"plusHeight", &plusHeight},   {"minWidth", &minWidth},
        {"minHeight", &minHeight}, {"maxWidth", &maxWidth},       {"maxHeight", &maxHeight},
        {"minATIArea", &minArea},  {"maxATIArea", &maxArea},
    };
    for (const auto& [key, value] : keys)
        config.Get(key, *value);
    visibility.read(config);
    flags = readPlacementFlags(config);
}

// Works in fractions of the screen: choose the base rectangle, size the element from it, anchor
// it, then snap to pixels. The order matters, since the limits apply to the scaled size before the
// plus values are added, and the anchor depends on the base rectangle and not on the element's
// size.
std::optional<ATIRect> ATIPlacement2D::place(const ATIRect& object, vector2 scale, vector2 graphicSize,
                                             std::uint32_t objectFlags) const {
    if (!visibility.test(objectFlags))
        return std::nullopt;
    ATIRect r = object;
    if (flags & ATIPlacementFlag::AttachToMouse) {
        if (!s_mouseRect)
            return std::nullopt;
        // From here on the pointer's rectangle replaces the object's, for the area limits as well
        // as for size and position.
        r = *s_mouseRect;
    }
    const float area = r.w * r.h;
    if (area < minArea || area > maxArea)
        return std::nullopt;
    // At least 1, since both are divisors below.
    const int sw = std::max(1, getScreenWidth());
    const int sh = std::max(1, getScreenHeight());
    float w = scale.x * r.w * factorWidth;
    float h = scale.y * r.h * factorHeight;
    // The graphic's own pixel size takes over, so the scale and the width and height factors drop
    // out: 64 pixels on a 1920 wide screen give 0.0333.
    if (flags & ATIPlacementFlag::ScaleToGraphic) {
        w = graphicSize.x / static_cast<float>(sw);
        h = graphicSize.y / static_cast<float>(sh);
    }
    // The minimum is tested first, so it wins should a script set it above the maximum.
    w = w < minWidth ? minWidth : (w > maxWidth ? maxWidth : w);
    h = h < minHeight ? minHeight : (h > maxHeight ? maxHeight : h);
    // A zero width factor has no ratio to keep.
    if ((flags & ATIPlacementFlag::Orthogonal) && factorWidth != 0.0f)
        h = static_cast<float>(sw) / static_cast<float>(sh) * w * factorHeight / factorWidth;
    const float outW = plusWidth + w;
    const float outH = plusHeight + h;
    const vector2 centre{r.x + r.w / 2.0f, r.y + r.h / 2.0f};
    // Factors run from -1 at the low edge through 0 at the centre to 1 at the high edge. For x 0.2
    // and w 0.4, factorX 1 anchors at 0.6.
    const vector2 anchor{centre.x + factorX * r.w / 2.0f, centre.y + factorY * r.h / 2.0f};
    float ox = plusX, oy = plusY;
    // An offset pointing back towards the centre may reach it but not cross it, which matters when
    // the object is small. With the centre at 0.5, an anchor at 0.49 and plusX 0.03, the offset is
    // cut to 0.01. Offsets pointing outwards are left alone.
    if (flags & ATIPlacementFlag::ClampCentre) {
        if (anchor.x < centre.x && plusX > 0.0f)
            ox = std::min(plusX, centre.x - anchor.x);
        else if (anchor.x > centre.x && plusX < 0.0f)
            ox = std::max(plusX, centre.x - anchor.x);
        if (anchor.y < centre.y && plusY > 0.0f)
            oy = std::min(plusY, centre.y - anchor.y);
        else if (anchor.y > centre.y && plusY < 0.0f)
            oy = std::max(plusY, centre.y - anchor.y);
    }
    ATIRect out;
    out.x = snap(anchor.x + ox - outW / 2.0f, sw);
    out.y = snap(anchor.y + oy - outH / 2.0f, sh);
    // The far edge is snapped from the already snapped near edge and the size is their difference,
    // so both edges lie on whole pixels.
    out.w = snap(out.x + outW, sw) - out.x;
    out.h = snap(out.y + outH, sh) - out.y;
    return out;
}

void ATIPlacement3D::read(Scriptory& config) {
    config.Get("position", position);
    config.Get("scale", scale);
    config.Get("minArea", minArea);
    config.Get("maxArea", maxArea);
    visibility.read(config);
    flags = readPlacementFlags(config);
}

// Builds a matrix whose first three columns are the element's axes times its size and whose fourth
// is its position. The eye matters only to the sprite flags, which turn the axes towards it.
std::optional<matrix4> ATIPlacement3D::place(float area, const vector3& objectPosition, const vector3& objectScale,
                                             std::uint32_t objectFlags, const vector3& eye) const {
    if (!visibility.test(objectFlags) || area < minArea || area > maxArea)
        return std::nullopt;
    vector3 at = position;
    vector3 size = scale;
    // An absolute element ignores the object altogether. Otherwise the offset is added to the
    // object's position, stretched by its scale only under ScaledPos: for an object at (100, 0, 0)
    // with scale 2, offset (0, 0, 5) gives (100, 0, 10) with the flag and (100, 0, 5) without.
    if (!(flags & ATIPlacementFlag::Absolute)) {
        at = flags & ATIPlacementFlag::ScaledPos ? objectPosition + times(objectScale, position)
                                                 : objectPosition + position;
        size = times(scale, objectScale);
    }
    const vector3 X{1.0f, 0.0f, 0.0f}, Y{0.0f, 1.0f, 0.0f}, Z{0.0f, 0.0f, 1.0f};
    const vector3 d = eye - at;
    std::array<vector3, 3> axes{X, Y, Z};
    // One sprite flag takes effect, tested in the order X, Y, Z, then all three axes. For X and Z
    // the named axis stays fixed and the second axis becomes the part of the eye's direction
    // perpendicular to it, so the element swings about that axis to face the eye.
    if (flags & ATIPlacementFlag::SpriteXAxis) {
        const vector3 a = X.cross(d).normalized();
        axes = {X, a.cross(X).normalized(), a};
    } else if (flags & ATIPlacementFlag::SpriteYAxis) {
        const vector3 f = d.normalized();
        axes = {f.cross(Y).normalized(), f, Y};
    } else if (flags & ATIPlacementFlag::SpriteZAxis) {
        const vector3 a = d.cross(Z).normalized();
        axes = {a, Z.cross(a).normalized(), Z};
    } else if (flags & ATIPlacementFlag::Sprite3Axis) {
        // The second axis points straight at the eye, and the other two are built from the world's
        // Y, so the element stays upright as the eye moves.
        const vector3 f = d.normalized();
        const vector3 right = f.cross(Y).normalized();
        axes = {right, f, right.cross(f).normalized()};
    }
    matrix4 out;
    const float factors[3] = {size.x, size.y, size.z};
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            out(r, c) = axes[static_cast<std::size_t>(c)][r] * factors[c];
    out(0, 3) = at.x;
    out(1, 3) = at.y;
    out(2, 3) = at.z;
    return out;
}

void ATIParamIndices::read(Scriptory& config) {
    config.Get("floatParam", floatParam);
    config.Get("colourParam", colourParam);
    config.Get("stringParam", stringParam);
    config.Get("positionParam", positionParam);
    config.Get("scaleParam", scaleParam);
    config.Get("graphicParam", graphicParam);
}

// Lists

void ATIElementList::read(Scriptory& config, std::string_view name) {
    const auto table = config.Enter(std::string(name));
    if (table)
        readCurrent(config);
}

// Appends to the lists, so a second call adds to what the first read. An entry with both
// placements becomes a flat element, and one with neither is passed over.
void ATIElementList::readCurrent(Scriptory& config) {
    config.ForEachTable([&](const std::string& key) {
        if (config.GetType("placement2D") == LuaType::Table) {
            ATIElement2D element{.name = key};
            // Parameters and graphic are read while the element's own table is current; once
            // "placement2D" is entered, keys are looked up inside it.
            element.params.read(config);
            element.graphic = readFlatGraphic(config);
            const auto placement = config.Enter("placement2D");
            element.placement.read(config);
            m_2D.push_back(std::move(element));
        } else if (config.GetType("placement3D") == LuaType::Table) {
            ATIElement3D element{.name = key};
            element.params.read(config);
            if (const auto mesh = config.Enter("mesh"))
                element.graphic = std::make_unique<UIGraphicMesh>(config, true);
            const auto placement = config.Enter("placement3D");
            element.placement.read(config);
            m_3D.push_back(std::move(element));
        }
    });
}

void ATIElementList::sortByName() {
    // Being stable, the sort keeps elements of equal name in the order read. Since draw2D follows
    // the list, this also sets which element is drawn over which.
    std::ranges::stable_sort(m_2D, {}, &ATIElement2D::name);
}

void ATIElementList::setMouseRect(std::optional<ATIRect> rect) {
    s_mouseRect = rect;
}

void ATIElementList::draw2D(const ATIRect& object, std::span<const ATIParameter> parameters, std::uint32_t flags,
                            float time) const {
    const float area = object.w * object.h;
    for (const ATIElement2D& element : m_2D) {
        // Most elements of a list show under a few of the flags: those hidden are passed over before their graphic
        // is looked at (the placement would hide them the same way).
        if (!element.placement.visibility.test(flags))
            continue;
        vector2 scale{1.0f, 1.0f};
        if (const ATIParameter* p = parameterAt(parameters, element.params.scaleParam, ATIParamType::Scale))
            scale = {p->vector.x, p->vector.z};
        // A graphic of the parameters stands in for the element's own, for this draw.
        UIGraphic2D* graphic = element.graphic.get();
        // The entry's type is the only sign that the graphic is flat, so the cast relies on
        // ofGraphic having been told the truth. An entry with a null graphic still replaces the
        // element's own, and nothing is drawn.
        if (const ATIParameter* p = parameterAt(parameters, element.params.graphicParam, ATIParamType::Graphic2D))
            // The caller's graphic takes this draw's fill and colour, as the element's own would.
            graphic = const_cast<UIGraphic2D*>(static_cast<const UIGraphic2D*>(p->graphic));
        if (!graphic)
            continue;
        vector2 size;
        graphic->getSize(size.x, size.y);
        const std::optional<ATIRect> rect = element.placement.place(object, scale, size, flags);
        if (!rect)
            continue;
        // Done after the placement, so an element that is hidden or out of its area range leaves
        // its graphic unwritten.
        applyParameters<ATIElement2D>(*graphic, element.params, parameters);
        graphic->draw(*rect, area, time);
        if (graphic->getKind() == UIGraphic::Kind::Text2D && element.params.stringParam >= 0)
            static_cast<UIGraphicText2D*>(graphic)->text = nullptr;  // the parameters go with this call
    }
}

void ATIElementList::draw3D(const Camera& camera, const vector3& position, const vector3& scale, float area,
                            std::span<const ATIParameter> parameters, std::uint32_t flags, float time) const {
    const rndTable* gl = Core::getTable();
    for (const ATIElement3D& element : m_3D) {
        // Position and scale parameters stand in for the object's, not the element's, so the
        // placement's offset and scale still apply on top of them.
        vector3 at = position, size = scale;
        if (const ATIParameter* p = parameterAt(parameters, element.params.positionParam, ATIParamType::Position))
            at = p->vector;
        if (const ATIParameter* p = parameterAt(parameters, element.params.scaleParam, ATIParamType::Scale))
            size = p->vector;
        const std::optional<matrix4> transform =
            element.placement.place(area, at, size, flags, camera.getEyePosition());
        if (!transform)
            continue;
        UIGraphic3D* graphic = element.graphic.get();
        if (const ATIParameter* p = parameterAt(parameters, element.params.graphicParam, ATIParamType::Graphic3D))
            graphic = const_cast<UIGraphic3D*>(static_cast<const UIGraphic3D*>(p->graphic));
        if (!graphic)
            continue;
        if (element.params.stringParam >= 0)
            dbFatalf("No string parameters in 3D yet");
        applyParameters<ATIElement3D>(*graphic, element.params, parameters);
        if (!gl)
            continue;
        // Lives for one pass of the loop, so an element's transform does not carry over to the
        // next.
        const ScopedMatrix matrix(*gl);
        gl->multMatrix(*transform);
        graphic->draw(area, time);
    }
}
