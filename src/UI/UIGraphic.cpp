/*
 * Turns script tables into drawable graphics and picks the level of detail for each draw. A
 * constructor here reads colour and flags, then the LODs list, whose entries are loaded and sorted
 * in by threshold; steps that touch the loaded meshes, such as texturing them, have to follow. A
 * draw calls selectLod before currentLod, and the level index carries over from one draw to the
 * next. Flat graphics share one display name, read at the moment of drawing, so setDisplay must
 * come before the draws it is meant for.
 */
#include "UI/UIGraphic.h"

#include "Debug/Debug.h"
#include "Lumenor/RenderScope.h"
#include "Objects/Core/DebugRender/DebugRender.h"
#include "Objects/Mesh/SimpleMesh.h"
#include "Objects/Texture/Font/FontSystem.h"
#include "Objects/Texture/TextureProxy.h"
#include "Scriptory/Scriptory.h"
#include "SimVis/ScreenSize.h"
#include "UI/UIGraphicMesh2D.h"
#include "UI/UIGraphicTexture2D.h"
#include "Util/Text.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

std::string s_display;

constexpr std::size_t kLongestName = 259;

struct FlagName {
    std::string_view name;
    std::uint32_t bit;
};

// justifyLeft and justifyBottom are accepted but add no bit, because they are the placement used
// when the opposite bit is absent. ColourGiven and Textured have no name here; code sets them from
// what the table holds.
constexpr std::array<FlagName, 18> kRenderFlagNames{{
    {"scaleX", UIRenderFlag::ScaleX},
    {"scaleY", UIRenderFlag::ScaleY},
    {"stretchX", UIRenderFlag::StretchX},
    {"stretchY", UIRenderFlag::StretchY},
    {"fromLeft", UIRenderFlag::FromLeft},
    {"fromRight", UIRenderFlag::FromRight},
    {"fromTop", UIRenderFlag::FromTop},
    {"fromBottom", UIRenderFlag::FromBottom},
    {"justifyLeft", 0},
    {"justifyRight", UIRenderFlag::JustifyRight},
    {"justifyBottom", 0},
    {"justifyTop", UIRenderFlag::JustifyTop},
    {"justifyHorizCentre", UIRenderFlag::JustifyHorizCentre},
    {"justifyVertCentre", UIRenderFlag::JustifyVertCentre},
    {"clipTop", UIRenderFlag::ClipTop},
    {"clipBottom", UIRenderFlag::ClipBottom},
    {"clipLeft", UIRenderFlag::ClipLeft},
    {"clipRight", UIRenderFlag::ClipRight},
}};

bool isNothing(const std::string& name) {
    return strEqualNoCase(name, "nothing");
}

std::string dataPath(const std::string& name) {
    return "data:" + name;
}

}  // namespace

UIGraphic::~UIGraphic() = default;

std::unique_ptr<UIGraphic> UIGraphic::create(Kind kind, Scriptory& config) {
    switch (kind) {
    case Kind::Mesh2D: return std::make_unique<UIGraphicMesh2D>(config);
    case Kind::Text2D: return std::make_unique<UIGraphicText2D>(config);
    case Kind::Texture2D: return std::make_unique<UIGraphicTexture2D>(config);
    case Kind::Mesh3D: return std::make_unique<UIGraphicMesh>(config, true);
    }
    return nullptr;
}

void UIGraphic::addLod(Lod lod) {
    const auto place = std::ranges::upper_bound(m_lods, lod.threshold, {}, &Lod::threshold);
    m_lods.insert(place, std::move(lod));
}

void UIGraphic::selectLod(float lodMetric) {
    if (m_lods.empty())
        return;
    // The last index is computed only after the empty check, since size() - 1 would wrap round on
    // an empty list.
    m_currentLod = std::min(m_currentLod, m_lods.size() - 1);
    // With thresholds 0, 10 and 50, a metric of 60 climbs from level 0 to 2, and a metric of 5
    // then steps back down to 0. A metric below the first threshold still gives level 0, so a
    // small object vanishes only through a "nothing" entry.
    while (m_lods[m_currentLod].threshold > lodMetric && m_currentLod > 0)
        --m_currentLod;
    while (m_currentLod + 1 < m_lods.size() && lodMetric > m_lods[m_currentLod + 1].threshold)
        ++m_currentLod;
}

void UIGraphic::setDisplay(std::string_view name) {
    s_display = name;
}

const std::string& UIGraphic::getDisplay() {
    return s_display;
}

void UIGraphic::parseLODs(Scriptory& config, const char* function, void (*load)(Lod& lod, const std::string& name)) {
    const auto list = config.Enter("LODs");
    if (!list)
        dbFatalf("UIGraphic::%s: table contains no LODs", function);
    // Pairs end at the first threshold position that holds no number: {0, "a", 50, "b"} is read at
    // 1 and 3 and stops at 5.
    for (int i = 1; config.GetType(i) == LuaType::Number; i += 2) {
        Lod lod;
        config.Get(i, lod.threshold);
        std::string name;
        config.Get(i + 1, name);
        name.resize(std::min(name.size(), kLongestName));
        // A "nothing" entry skips the load but is still added, so {0, "nothing", 20, "a"} draws
        // nothing below 20.
        if (!isNothing(name))
            load(lod, name);
        addLod(std::move(lod));
    }
}

void UIGraphic::parseLODFonts(Scriptory& config) {
    parseLODs(config, "parseLODFonts", [](Lod& lod, const std::string& name) {
        lod.font = name;
        if (FontSystem* fonts = FontSystem::instance())
            fonts->loadBitmapFont(name);
    });
}

void UIGraphic::parseLODSimpleMeshes(Scriptory& config) {
    parseLODs(config, "parseLODSimpleMeshes", [](Lod& lod, const std::string& name) {
        lod.mesh = loadSimpleMesh(dataPath(name));
        if (!lod.mesh)
            dbFatalf("%s", dataPath(name).c_str());
    });
}

void UIGraphic::parseLODTextures(Scriptory& config) {
    parseLODs(config, "parseLODTextures", [](Lod& lod, const std::string& name) {
        lod.texture = std::make_unique<TextureProxy>();
        if (!lod.texture->Load(dataPath(name), "def"))
            dbFatalf("Unable to load texture (%s)", dataPath(name).c_str());
    });
}

// Flat graphics

void UIGraphic2D::getSize(float& width, float& height) const {
    width = 0.0f;
    height = 0.0f;
}

void UIGraphic2D::readCommon(Scriptory& config, bool withWeight) {
    config.Get("colour", colour);
    if (withWeight)
        config.Get("lineWeight", lineWeight);
    if (const auto flags = config.Enter("renderFlags")) {
        std::string name;
        // Reading stops at the first position that yields no name; names match in any letter case
        // and an unknown one is ignored.
        for (int i = 1; config.Get(i, name); ++i) {
            const auto found = std::ranges::find_if(
                kRenderFlagNames, [&](const FlagName& flag) { return strEqualNoCase(flag.name, name); });
            if (found != kRenderFlagNames.end())
                renderFlags |= found->bit;
        }
    }
    // An all-zero colour counts as none given, while opaque black, {0, 0, 0, 1}, counts as given.
    if (colour.x != 0.0f || colour.y != 0.0f || colour.z != 0.0f || colour.w != 0.0f)
        renderFlags |= UIRenderFlag::ColourGiven;
}

UIGraphicText2D::UIGraphicText2D(Scriptory& config) : UIGraphic2D(Kind::Text2D) {
    colour = {1.0f, 1.0f, 1.0f, 1.0f};
    config.Get("colour", colour);
    config.Get("dropshadow", dropShadow);
    readCommon(config, false);
    parseLODFonts(config);
}

// Only the rectangle's x and y are used; its size and the fill share do not affect the text.
void UIGraphicText2D::draw(const Rect& rect, float lodMetric, float) {
    selectLod(lodMetric);
    const Lod* lod = currentLod();
    if (!text || !*text || !lod)
        return;
    DebugRender::WText2D record{.position = {rect.x, rect.y},
                                .text = std::u16string(text).substr(0, DebugRender::kLongestText),
                                .colour = colour,
                                .font = lod->font};
    // JustifyRight wins when both justification bits are set.
    if (renderFlags & UIRenderFlag::JustifyRight)
        record.justification = TextJustification::Right;
    else if (renderFlags & UIRenderFlag::JustifyHorizCentre)
        record.justification = TextJustification::Centre;
    if (dropShadow) {
        record.dropShadow = true;
        // One pixel right and, as y grows upward, one pixel down.
        record.shadowOffset = {getInverseScreenWidth(), -getInverseScreenHeight()};
    }
    DebugRender::Draw(std::move(record), getDisplay());
}

// Meshes in space

UIGraphicMesh::UIGraphicMesh(Scriptory& config, bool optimise) : UIGraphic3D(Kind::Mesh3D) {
    config.Get("colour", colour);
    config.Get("lineWeight", lineWeight);
    colourGiven = colour.x != 0.0f || colour.y != 0.0f || colour.z != 0.0f || colour.w != 0.0f;
    parseLODSimpleMeshes(config);
    // Squared so that draw can compare them with an area: 20 becomes 400. The list stays sorted
    // only while no threshold is negative, since -30 would become 900.
    for (Lod& lod : m_lods)
        lod.threshold *= lod.threshold;
    std::string texture;
    if (config.Get("texture", texture)) {
        textured = true;
        for (Lod& lod : m_lods)
            if (lod.mesh)
                lod.mesh->loadTexture(dataPath(texture));
    }
    if (optimise)
        for (Lod& lod : m_lods)
            if (lod.mesh)
                lod.mesh->optimize();
}

void UIGraphicMesh::draw(float lodMetric, float time) {
    const rndTable& gl = *Core::getTable();
    const vector4 previousColour = gl.getColour();
    if (colourGiven)
        gl.setColour(colour);
    selectLod(lodMetric);
    const Lod* lod = currentLod();
    if (lod && lod->mesh) {
        // setState returns the former setting, which is put back after the mesh, so the caller's
        // texturing is left as it was.
        const bool wasTexturing = textured ? gl.setState(RenderState::Texture0, true) : false;
        if (textured)
            if (Texture* texture = lod->mesh->getTexture(time))
                texture->bind();
        lod->mesh->render();
        if (textured)
            gl.setState(RenderState::Texture0, wasTexturing);
    }
    if (colourGiven)
        gl.setColour(previousColour);
}
