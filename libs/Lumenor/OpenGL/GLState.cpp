/*
 * Mirrors the fixed pipeline's state and sends OpenGL mostly what differs from the mirror. apply
 * walks through the groups that the caller flagged as changed, and the first call takes them all.
 * Between two calls, bindForEditing and openWriteMasks may disturb the state; they update the
 * mirror as well and note the group in m_pending, so that the next apply restores it without being
 * told. The active unit, the matrix mode and the model view matrix are tracked too, so changes to
 * them must go through selectUnit, loadMatrix and loadModelView.
 */
#include "Lumenor/OpenGL/GLState.h"

#include <algorithm>
#include <utility>

namespace {

// The largest exponent that OpenGL accepts.
constexpr float kMaxShininess = 128;
// OpenGL refuses a width or point size of zero or less.
constexpr float kThinnestLine = 0.01f;

/// Cube maps and volumes have a RenderState on the first units only.
constexpr int kUnitsWithAllKinds = 4;

/// The states that are one OpenGL capability and nothing more.
constexpr std::pair<RenderState, GLenum> kPlainSwitches[] = {
    {RenderState::DepthTest, GL_DEPTH_TEST},
    {RenderState::Lighting, GL_LIGHTING},
    {RenderState::Blend, GL_BLEND},
    {RenderState::AlphaTest, GL_ALPHA_TEST},
    {RenderState::LineSmooth, GL_LINE_SMOOTH},
    {RenderState::Normalise, GL_NORMALIZE},
    {RenderState::RescaleNormals, GL_RESCALE_NORMAL},
    {RenderState::Dither, GL_DITHER},
    {RenderState::Fog, GL_FOG},
    {RenderState::PolygonOffset, GL_POLYGON_OFFSET_FILL},
    {RenderState::PointSmooth, GL_POINT_SMOOTH},
    {RenderState::ColourMaterial, GL_COLOR_MATERIAL},
    {RenderState::ClipPlane0, GL_CLIP_PLANE0},
    {RenderState::Scissor, GL_SCISSOR_TEST},
    {RenderState::StencilTest, GL_STENCIL_TEST},
};

void enable(GLenum capability, bool on) {
    on ? glEnable(capability) : glDisable(capability);
}

/// Also for a value that is not a number.
float atLeast(float least, float value) {
    return value > least ? value : least;
}

// Shininess is a single number, carried in x and brought into range: 200 becomes 128, and a
// negative value or one that is not a number becomes 0. The other colours go out as whole vectors.
void sendMaterial(MaterialColour which, const vector4& value) {
    if (which == MaterialColour::Shininess) {
        glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, std::min(atLeast(0, value.x), kMaxShininess));
        return;
    }
    const GLenum name = lookUpCode(which, MaterialColour::Ambient, {GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR}, GL_EMISSION);
    glMaterialfv(GL_FRONT_AND_BACK, name, value.data());
}

}  // namespace

GLState::GLState(int textureUnits) : m_textureUnits(textureUnits) {
    // OpenGL's default of 4 would pad each row. Three RGB pixels take 9 bytes here, not 12.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Highlights are added after the texture, so that they show on dark hulls.
    glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
}

void GLState::apply(const PipelineState& wanted, unsigned changed) {
    // Adds the groups disturbed since the last call and clears the note. Before the first call
    // nothing is known of OpenGL's state, so every group counts as changed.
    changed |= m_known ? std::exchange(m_pending, 0) : StateGroup::All;
    // Has to be worked out before applySwitches, which overwrites the switches in the mirror.
    const bool switched = (changed & StateGroup::Switches) && (!m_known || m_mirror.switches != wanted.switches);

    if (switched)
        applySwitches(wanted);
    // Depends on both a switch and a raster setting, so it is tested on every call, whichever
    // group changed. With CullFace on and the mode None, culling is off.
    if (update(m_culling, wanted.isOn(RenderState::CullFace) && wanted.raster.cullMode != CullMode::None))
        enable(GL_CULL_FACE, m_culling);
    if (changed & StateGroup::Raster)
        applyRaster(wanted.raster);
    if (changed & StateGroup::Lighting)
        applyLighting(wanted.lighting);
    if (changed & StateGroup::Fog)
        applyFog(wanted.fog);
    if ((changed & StateGroup::ClipPlane) && update(m_mirror.clipPlane, wanted.clipPlane)) {
        const vector4& plane = wanted.clipPlane.value;
        const GLdouble equation[] = {plane.x, plane.y, plane.z, plane.w};
        // OpenGL transforms the plane by the model view matrix in force at glClipPlane, so the
        // matrix stored with the plane goes in first. The mirror compares both together.
        loadModelView(wanted.clipPlane.modelView);
        glClipPlane(GL_CLIP_PLANE0, equation);
    }

    for (int index = 0; index < m_textureUnits; ++index) {
        // A unit's settings have a group of their own, but its texture and texgen switches sit
        // among the common ones. A change to either therefore leads to applyUnitSwitches.
        const bool touched = changed & StateGroup::unit(index);
        if (touched)
            applyUnit(index, wanted.units[index]);
        if (touched || switched)
            applyUnitSwitches(index, wanted);
    }

    if ((changed & StateGroup::Projection) && update(m_mirror.projection, wanted.projection))
        loadMatrix(GL_PROJECTION, wanted.projection);
    loadModelView(wanted.modelView);  // last, because lights and planes borrow it
    // An empty m_colour differs from every colour, so the colour is then sent even if the wanted
    // one has not changed.
    if (update(m_colour, std::optional(wanted.colour)))
        glColor4fv(wanted.colour.data());
    m_known = true;
}

void GLState::applySwitches(const PipelineState& wanted) {
    // Mesa puts the vertex colour into the material only when that colour next changes.
    if (wanted.isOn(RenderState::ColourMaterial) && !m_mirror.isOn(RenderState::ColourMaterial)) {
        // Must come before the loop below turns the tracking on, since OpenGL then ignores
        // material calls for the colours it tracks.
        sendMaterial(MaterialColour::Ambient, wanted.colour);
        sendMaterial(MaterialColour::Diffuse, wanted.colour);
    }

    // On the first call the mirror says nothing about OpenGL, so each capability is set outright.
    for (const auto& [state, capability] : kPlainSwitches)
        if (!m_known || m_mirror.isOn(state) != wanted.isOn(state))
            enable(capability, wanted.isOn(state));

    // The vertex colours have overwritten the material.
    if (m_mirror.isOn(RenderState::ColourMaterial) && !wanted.isOn(RenderState::ColourMaterial)) {
        // Sent after the loop has turned the tracking off, or it would have no effect. The mirror
        // still holds the material last asked for; if a newer one is wanted, applyLighting sends
        // it later in the same apply.
        sendMaterial(MaterialColour::Ambient, m_mirror.lighting.material[0]);
        sendMaterial(MaterialColour::Diffuse, m_mirror.lighting.material[1]);
    }
    // Stored last, because the steps above compare the old switches with the new.
    m_mirror.switches = wanted.switches;
}

void GLState::applyRaster(const RasterState& wanted) {
    RasterState& now = m_mirror.raster;
    if (update(now.colourWrite, wanted.colourWrite))
        glColorMask(now.colourWrite[0], now.colourWrite[1], now.colourWrite[2], now.colourWrite[3]);
    if (update(now.depthWrite, wanted.depthWrite))
        glDepthMask(now.depthWrite);
    if (update(now.depthFunc, wanted.depthFunc))
        glDepthFunc(toGL(now.depthFunc));
    // One call takes both factors. When the first differs, the || never reaches the second test,
    // so blendDest is compared plainly and stored in the body. The alpha test below works in the
    // same way.
    if (update(now.blendSource, wanted.blendSource) || now.blendDest != wanted.blendDest) {
        now.blendDest = wanted.blendDest;
        glBlendFunc(toGL(now.blendSource, GL_ONE), toGL(now.blendDest, GL_ZERO));
    }
    if (update(now.alphaFunc, wanted.alphaFunc) || now.alphaRef != wanted.alphaRef) {
        now.alphaRef = wanted.alphaRef;
        glAlphaFunc(toGL(now.alphaFunc), now.alphaRef);
    }
    if (update(now.fillMode, wanted.fillMode))
        glPolygonMode(GL_FRONT_AND_BACK, now.fillMode == FillMode::Wireframe ? GL_LINE : GL_FILL);
    if (update(now.cullMode, wanted.cullMode))
        glCullFace(toGL(now.cullMode));
    if (update(now.lineWidth, wanted.lineWidth))
        glLineWidth(atLeast(kThinnestLine, now.lineWidth));
    if (update(now.pointSize, wanted.pointSize))
        glPointSize(atLeast(kThinnestLine, now.pointSize));
    if (update(now.polygonOffset, wanted.polygonOffset))
        glPolygonOffset(now.polygonOffset.x, now.polygonOffset.y);
    // A negative size is an error in OpenGL and becomes 0; x and y may be negative.
    if (update(now.viewport, wanted.viewport))
        glViewport(now.viewport.x, now.viewport.y, std::max(now.viewport.width, 0), std::max(now.viewport.height, 0));
    if (update(now.scissor, wanted.scissor))
        glScissor(now.scissor.x, now.scissor.y, std::max(now.scissor.width, 0), std::max(now.scissor.height, 0));
    applyStencil(wanted);
}

void GLState::applyStencil(const RasterState& wanted) {
    RasterState& now = m_mirror.raster;
    if (update(now.stencilWriteMask, wanted.stencilWriteMask))
        glStencilMask(now.stencilWriteMask);
    // Function, reference and read mask go out in one call, so a change in one sends all three.
    if (update(now.stencilFunc, wanted.stencilFunc) || now.stencilReference != wanted.stencilReference ||
        now.stencilReadMask != wanted.stencilReadMask) {
        now.stencilReference = wanted.stencilReference;
        now.stencilReadMask = wanted.stencilReadMask;
        glStencilFunc(toGL(now.stencilFunc), now.stencilReference, now.stencilReadMask);
    }
    // In OpenGL's order: stencil fails, depth fails, both pass.
    if (update(now.stencilOps, wanted.stencilOps))
        glStencilOp(toGL(now.stencilOps[0]), toGL(now.stencilOps[1]), toGL(now.stencilOps[2]));
}

// Takes the light by value, so that it can blank the colours of one that is off without touching
// the caller's state.
void GLState::applyLight(int index, LightState wanted) {
    // Programs read a light whether it is on or not, so one that is off is made black.
    if (!wanted.on)
        wanted.colours = {};

    LightState& now = m_mirror.lighting.lights[index];
    const GLenum light = GL_LIGHT0 + index;
    if (update(now.on, wanted.on))
        enable(light, now.on);
    if (update(now.eyePosition, wanted.eyePosition)) {
        // The position is already in eye space, but OpenGL multiplies it by the current model view
        // matrix, so that has to be the identity. apply loads the wanted matrix at its end.
        loadModelView(matrix4::identity());
        glLightfv(light, GL_POSITION, now.eyePosition.data());
    }
    // Both sets of names are consecutive in OpenGL: 1 stands for diffuse and for linear
    // attenuation. A negative attenuation would be refused, so it becomes 0.
    for (int i = 0; i < 3; ++i) {
        if (update(now.colours[i], wanted.colours[i]))
            glLightfv(light, GL_AMBIENT + i, now.colours[i].data());
        if (update(now.attenuation[i], wanted.attenuation[i]))
            glLightf(light, GL_CONSTANT_ATTENUATION + i, atLeast(0, now.attenuation[i]));
    }
}

void GLState::applyLighting(const LightingState& wanted) {
    for (int index = 0; index < kMaxRenderLights; ++index)
        applyLight(index, wanted.lights[index]);

    LightingState& now = m_mirror.lighting;
    if (update(now.ambient, wanted.ambient))
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, now.ambient.data());
    // The index counts from MaterialColour::Ambient. While ColourMaterial is on, OpenGL ignores
    // the ambient and diffuse sent here, but the mirror keeps them for applySwitches to restore.
    for (std::size_t i = 0; i < now.material.size(); ++i)
        if (update(now.material[i], wanted.material[i]))
            sendMaterial(MaterialColour(static_cast<int>(MaterialColour::Ambient) + i), now.material[i]);
}

// Sent in full whenever its group is flagged, without a comparison.
void GLState::applyFog(const FogSettings& fog) {
    // OpenGL's linear fog is full at its end. Ours has only reached its density there, so the end moves out.
    constexpr float ThinnestFog = 1e-6f;
    const float density = fog.type == FogType::None ? 0 : atLeast(0, fog.density);
    glFogi(GL_FOG_MODE, toGL(fog.type));
    glFogf(GL_FOG_DENSITY, density);
    glFogf(GL_FOG_START, fog.start);
    // With start 10, end 110 and density 0.5, the end moves to 10 + 100 / 0.5 = 210, so that at
    // 110 the fog is half full as wanted. The lower bound avoids a division by zero and pushes the
    // end of absent fog out a million times as far; a density above 1 counts as 1.
    glFogf(GL_FOG_END, fog.start + (fog.end - fog.start) / std::clamp(density, ThinnestFog, 1.0f));
    glFogfv(GL_FOG_COLOR, fog.colour.data());
}

// Reports the switches as applyUnitSwitches last left them, so it is right only after apply. With
// textures on units 0 and 2, the mask holds TexCoord0 and TexCoord0 shifted by 2.
VertexMask GLState::texturedSets() const {
    VertexMask sets = 0;
    for (int unit = 0; unit < kVertexTexCoordSets; ++unit) {
        if (std::ranges::count(m_unitSwitches[unit].kinds, true))
            sets |= VertexComponent::TexCoord0 << unit;
    }
    return sets;
}

void GLState::applyUnitSwitches(int index, const PipelineState& wanted) {
    const bool hasAllKinds = index < kUnitsWithAllKinds;
    // In the order of TextureKind: flat, volume, cube map. The test on the unit comes first,
    // because adding a higher index to Texture3D0 would land on some unrelated state.
    const std::array<bool, kTextureKindCount> kinds{
        wanted.isOn(textureState(index)),
        hasAllKinds && wanted.isOn(RenderState(static_cast<int>(RenderState::Texture3D0) + index)),
        hasAllKinds && wanted.isOn(cubeMapState(index))};

    UnitSwitches& now = m_unitSwitches[index];
    for (int kind = 0; kind < kTextureKindCount; ++kind) {
        if (update(now.kinds[kind], kinds[kind])) {
            selectUnit(index);
            enable(toGL(TextureKind(kind)), kinds[kind]);
        }
    }
    for (int coord = 0; coord < kTexCoordCount; ++coord) {
        // A mode with no OpenGL counterpart for this coordinate keeps generation off, even if its
        // switch is on.
        const bool on = wanted.switches[PipelineState::texgenBit(index, coord)] &&
                        toGL(wanted.units[index].texgen[coord].mode, TexCoord(coord)) != GL_NONE;
        if (update(now.texgen[coord], on)) {
            selectUnit(index);
            enable(GL_TEXTURE_GEN_S + coord, on);
        }
    }
}

void GLState::applyUnit(int index, const TextureUnitState& wanted) {
    TextureUnitState& now = m_mirror.units[index];
    // Texture bindings, environment, texture matrix and texgen belong to the active unit, so this
    // must come before everything below.
    selectUnit(index);
    // A unit holds one binding for each kind at once; which of them is used is up to
    // applyUnitSwitches.
    for (int kind = 0; kind < kTextureKindCount; ++kind)
        if (update(now.textures[kind], wanted.textures[kind]))
            glBindTexture(toGL(TextureKind(kind)), now.textures[kind]);
    if (update(now.mode, wanted.mode))
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, toGL(now.mode));
    if (update(now.lodBias, wanted.lodBias))
        glTexEnvf(GL_TEXTURE_FILTER_CONTROL, GL_TEXTURE_LOD_BIAS, now.lodBias);
    if (update(now.constantColour, wanted.constantColour))
        glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, now.constantColour.data());
    // Leaves the matrix mode on the texture stack. That is no trouble, because loadMatrix sets the
    // mode it needs.
    if (update(now.matrix, wanted.matrix))
        loadMatrix(GL_TEXTURE, now.matrix);
    for (std::size_t channel = 0; channel < now.combine.size(); ++channel)
        if (update(now.combine[channel], wanted.combine[channel]))
            applyCombine(CombineChannel(channel), now.combine[channel]);
    for (int coord = 0; coord < kTexCoordCount; ++coord)
        applyTexgen(index, TexCoord(coord), wanted.texgen[coord]);
}

void GLState::applyCombine(CombineChannel channel, const CombineState& combine) {
    const bool alpha = channel == CombineChannel::Alpha;
    // OpenGL allows only 1, 2 and 4, so other values go down to the nearest of these: 3 becomes 2,
    // and anything below 2 becomes 1.
    const float scale = combine.scale >= 4 ? 4 : combine.scale >= 2 ? 2 : 1;
    glTexEnvi(GL_TEXTURE_ENV, alpha ? GL_COMBINE_ALPHA : GL_COMBINE_RGB, toGL(combine.function, channel));
    glTexEnvf(GL_TEXTURE_ENV, alpha ? GL_ALPHA_SCALE : GL_RGB_SCALE, scale);
    // The names of sources and operands are consecutive in OpenGL, so i steps from one argument to
    // the next.
    for (unsigned i = 0; i < combine.sources.size(); ++i) {
        glTexEnvi(GL_TEXTURE_ENV, (alpha ? GL_SOURCE0_ALPHA : GL_SOURCE0_RGB) + i, toGL(combine.sources[i]));
        glTexEnvi(GL_TEXTURE_ENV, (alpha ? GL_OPERAND0_ALPHA : GL_OPERAND0_RGB) + i,
                  toGL(combine.operands[i], channel));
    }
}

// Works on the active unit, which applyUnit has selected for this index.
void GLState::applyTexgen(int index, TexCoord coord, const TexgenState& wanted) {
    TexgenState& now = m_mirror.units[index].texgen[static_cast<int>(coord)];
    const GLenum name = GL_S + static_cast<int>(coord);
    // The mode is stored even when OpenGL has no counterpart for it; nothing is sent then, and
    // applyUnitSwitches leaves generation off.
    if (update(now.mode, wanted.mode) && toGL(now.mode, coord) != GL_NONE)
        glTexGeni(name, GL_TEXTURE_GEN_MODE, toGL(now.mode, coord));
    if (update(now.objectPlane, wanted.objectPlane))
        glTexGenfv(name, GL_OBJECT_PLANE, now.objectPlane.data());
    if (update(now.eyePlane, wanted.eyePlane)) {
        // OpenGL converts an eye plane by the model view matrix in force at the call, so the one
        // stored with the plane is loaded first.
        loadModelView(now.eyePlane.modelView);
        glTexGenfv(name, GL_EYE_PLANE, now.eyePlane.value.data());
    }
}

void GLState::enableProgram(ProgramTarget target, bool on) {
    if (std::exchange(m_programsOn[static_cast<int>(target)], on) != on)
        enable(toGL(target), on);
}

// Binds on whichever unit is active, which saves a switch of units. Suppose that unit draws with
// texture 5 and texture 9 is edited: the mirror then says 9, and the next apply finds the
// difference and binds 5 again.
void GLState::bindForEditing(TextureKind kind, unsigned handle) {
    if (std::exchange(m_mirror.units[m_activeUnit].textures[static_cast<int>(kind)], handle) != handle) {
        glBindTexture(toGL(kind), handle);
        m_pending |= StateGroup::unit(m_activeUnit);
    }
}

void GLState::openWriteMasks() {
    // Starts from a copy of the mirror, so that applyRaster finds no differences but the masks.
    RasterState open = m_mirror.raster;
    open.colourWrite = {true, true, true, true};
    open.depthWrite = true;
    open.stencilWriteMask = ~0u;
    applyRaster(open);
    // The caller's raster state has not changed and will not be flagged, so the note is what
    // brings its masks back.
    m_pending |= StateGroup::Raster;
}

// OpenGL itself binds zero wherever a deleted texture was bound, and the mirror follows. Otherwise
// a new texture with the same number would seem to be bound already and be skipped.
void GLState::forgetTexture(unsigned handle) {
    for (TextureUnitState& unit : m_mirror.units)
        std::ranges::replace(unit.textures, handle, 0u);
}

void GLState::selectUnit(int index) {
    if (std::exchange(m_activeUnit, index) != index)
        glActiveTexture(GL_TEXTURE0 + index);
}

// Only the mode is compared; the matrix is loaded each time, so callers test first whether it
// differs.
void GLState::loadMatrix(GLenum mode, const matrix4& matrix) {
    if (std::exchange(m_matrixMode, mode) != mode)
        glMatrixMode(mode);
    glLoadMatrixf(matrix.data());
}

// Because the mirror records each load, lights, clip planes and texgen can borrow the matrix
// without putting it back. Loading it anywhere else would make a later call skip a matrix that is
// needed.
void GLState::loadModelView(const matrix4& matrix) {
    if (update(m_mirror.modelView, matrix))
        loadMatrix(GL_MODELVIEW, matrix);
}
