/*
 * Declares the recorder of render state that stands between the callers and the Device. Setters
 * write through raster, lighting, unit or matrix, which all go through touch and so add their
 * group to m_changed; getters mostly read m_state directly and leave the mask alone. A drawing
 * call has to be preceded by flush, or the device would still work with the state of the flush
 * before.
 */
#pragma once

#include "Lumenor/Renderer/PipelineState.h"

class Device;

/// Keeps the state that the game sets, and notes which groups of it were touched. The device sees the state only when
/// something is drawn. The public methods are entries of rndTable, and are described there.
class Pipeline {
public:
    Pipeline(Device& device, const PixelRect& viewport);

    /// Brings the device up to date.
    void flush();
    /// Binds a texture on the active unit.
    void bind(TextureKind kind, unsigned handle);
    /// Takes a texture off every unit.
    void unbindEverywhere(unsigned handle);

    // Keeps the viewport, sets the scissor to match it, and empties all matrix stacks.
    void resetState();
    bool setState(RenderState, bool on);
    bool getState(RenderState) const;
    // Returns the former switches, which the caller passes to popAttributes to undo the change.
    RenderStateSet pushAttributes(std::initializer_list<RenderState>);
    void popAttributes(const RenderStateSet&);
    RenderStateSet getAttributes() const { return m_state.switches; }

    void setViewport(const PixelRect& rect) { raster().viewport = rect; }
    PixelRect getViewport() const { return m_state.raster.viewport; }
    void setScissor(const PixelRect& rect) { raster().scissor = rect; }
    PixelRect getScissor() const { return m_state.raster.scissor; }
    // Marks no group, unlike the setters around it. The colour goes along in the m_state that
    // flush passes, and GeometryStore::vertex copies it into each vertex.
    void setColour(const vector4& colour) { m_state.colour = colour; }
    vector4 getColour() const { return m_state.colour; }
    void setColourWrite(bool r, bool g, bool b, bool a) { raster().colourWrite = {r, g, b, a}; }
    void setDepthWrite(bool on) { raster().depthWrite = on; }
    bool getDepthWrite() const { return m_state.raster.depthWrite; }
    void setDepthFunc(CompareFunc func) { raster().depthFunc = func; }
    CompareFunc getDepthFunc() const { return m_state.raster.depthFunc; }
    void setBlendSource(BlendFactor factor) { raster().blendSource = factor; }
    BlendFactor getBlendSource() const { return m_state.raster.blendSource; }
    void setBlendDest(BlendFactor factor) { raster().blendDest = factor; }
    BlendFactor getBlendDest() const { return m_state.raster.blendDest; }
    void setAlphaFunc(CompareFunc func) { raster().alphaFunc = func; }
    CompareFunc getAlphaFunc() const { return m_state.raster.alphaFunc; }
    void setAlphaRef(float reference) { raster().alphaRef = reference; }
    float getAlphaRef() const { return m_state.raster.alphaRef; }
    void setFillMode(FillMode mode) { raster().fillMode = mode; }
    FillMode getFillMode() const { return m_state.raster.fillMode; }
    void setCullFace(CullMode mode) { raster().cullMode = mode; }
    CullMode getCullFace() const { return m_state.raster.cullMode; }
    void setLineWidth(float pixels) { raster().lineWidth = pixels; }
    float getLineWidth() const { return m_state.raster.lineWidth; }
    void setPointSize(float pixels) { raster().pointSize = pixels; }
    float getPointSize() const { return m_state.raster.pointSize; }
    void setPolygonOffset(float factor, float units) { raster().polygonOffset = {factor, units}; }
    void setStencilMask(unsigned mask) { raster().stencilWriteMask = mask; }
    void setStencilFunc(CompareFunc, int reference, unsigned mask);
    void setStencilOp(StencilOp a, StencilOp b, StencilOp c) { raster().stencilOps = {a, b, c}; }
    void setFog(const FogSettings&);
    void setClipPlane(const vector4& plane);

    MatrixMode setMatrixMode(MatrixMode);
    MatrixMode getMatrixMode() const { return m_matrixMode; }
    void loadIdentity() { matrix() = {}; }
    void loadMatrix(const matrix4& value) { matrix() = value; }
    // Not const, because matrix() marks the group even for a read; the cost is a group reported as
    // changed when it was not.
    matrix4 getMatrix() { return matrix(); }
    // Multiplies on the right, so the transformation given last acts on a vertex first: after
    // translate and then rotate, a vertex is rotated before it is moved.
    void multMatrix(const matrix4& value) { matrix() *= value; }
    // Copies the current matrix to the stack of the current mode, so the matching pop needs the
    // same mode, and for texture matrices the same active unit.
    void pushMatrix() { stack().push_back(matrix()); }
    void popMatrix();
    void translate(float x, float y, float z) { multMatrix(matrix4::fromTranslation({x, y, z})); }
    void scale(float x, float y, float z);
    void rotate(float degrees, float x, float y, float z);
    void ortho(float left, float right, float bottom, float top, float nearPlane, float farPlane);
    // The planes -1 and 1 give a depth scale of -1 and no depth offset, so z = 0 stays at 0.
    void ortho2D(float left, float right, float bottom, float top) { ortho(left, right, bottom, top, -1, 1); }
    void frustum(float left, float right, float bottom, float top, float nearPlane, float farPlane);
    void perspective(float verticalDegrees, float aspect, float nearPlane, float farPlane);

    void enableLight(int index, bool on);
    void setLightPosition(int index, const vector4&);
    void setLightColour(int index, LightColour, const vector4&);
    void setLightAttenuation(int index, LightAttenuation, float);
    void setAmbient(const vector4& colour) { lighting().ambient = colour; }
    vector4 getAmbient() const { return m_state.lighting.ambient; }
    void setMaterial(MaterialColour, const vector4&);
    vector4 getMaterial(MaterialColour) const;

    // A unit that the device does not have is ignored, and the former one stays active.
    void setActiveTexture(int unit);
    int getActiveTexture() const { return m_activeUnit; }
    TextureTarget setTextureTarget(TextureTarget);
    TextureTarget getTextureTarget() const { return m_state.units[m_activeUnit].target; }
    unsigned getBoundTexture() const;
    void setTextureMode(TextureMode mode) { unit().mode = mode; }
    TextureMode getTextureMode() const { return m_state.units[m_activeUnit].mode; }
    void setTextureLodBias(float bias) { unit().lodBias = bias; }
    void setTexgenMode(TexCoord, TexgenMode);
    TexgenMode getTexgenMode(TexCoord) const;
    void setTexgenPlane(TexCoord, TexgenPlane, const vector4&);
    void setCombineSource(CombineChannel, int argument, CombineSource, CombineOperand);
    void setCombineFunction(CombineChannel, CombineFunction, float scale);
    // Writes the same field as setUnitColour, but for the active unit.
    void setCombineColour(const vector4& colour) { unit().constantColour = colour; }
    void setUnitColour(int unit, const vector4&);

    void dumpState(std::FILE*) const;

private:
    /// Where a state lies in the set of switches; -1 for a value that names none.
    int bitOf(RenderState) const;

    // These give access for writing, and so mark their group.
    RasterState& raster() { return touch(StateGroup::Raster).raster; }
    LightingState& lighting() { return touch(StateGroup::Lighting).lighting; }
    // Does no range check, so the index must already be known to lie within units.
    TextureUnitState& unit(int index) { return touch(StateGroup::unit(index)).units[index]; }
    TextureUnitState& unit() { return unit(m_activeUnit); }
    matrix4& matrix();
    // Marks the group before the caller writes. The returned reference covers the whole state, so
    // write only the group named, and do not keep it past a flush, which would clear the mark and
    // hide later writes.
    PipelineState& touch(unsigned group) {
        m_changed |= group;
        return m_state;
    }

    // Follows the same choice of mode and unit as matrix(), but marks nothing, since the device
    // never sees the stacks.
    std::vector<matrix4>& stack();

    Device& m_device;
    PipelineState m_state;
    // Starts full, so that the first flush sends every group.
    unsigned m_changed = StateGroup::All;
    // Always a valid index into units, which setActiveTexture ensures.
    int m_activeUnit = 0;
    MatrixMode m_matrixMode = MatrixMode::ModelView;
    std::vector<matrix4> m_modelViewStack;
    std::vector<matrix4> m_projectionStack;
    // One stack per unit, so that pushes on one unit cannot be popped on another.
    std::array<std::vector<matrix4>, kMaxTextureUnits> m_textureStacks;
};
