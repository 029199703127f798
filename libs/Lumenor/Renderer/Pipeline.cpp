/*
 * Records render state in m_state and marks the touched groups in m_changed, until flush hands
 * both to the device. Matrix calls work on the matrix and stack picked by the matrix mode, and
 * texture calls mostly on the active unit, so both selections must be made before the calls that
 * depend on them. Light positions, clip planes and eye planes also capture the model-view matrix
 * at the moment they are set. Unknown indices and codes are ignored rather than reported.
 */
#include "Lumenor/Renderer/Pipeline.h"

#include "Lumenor/Renderer/Device.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace {

constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180;

/// The element that a code names, counting from `first`. Null when there is none: scripts can pass any number.
template <class Array, class Code>
auto* element(Array& array, Code code, Code first = {}) {
    // The unsigned subtraction lets one comparison catch both ends: an index of -1 wraps to
    // 4294967295, and a code below `first` wraps in the same way.
    const auto index = static_cast<unsigned>(code) - static_cast<unsigned>(first);
    return index < array.size() ? &array[index] : nullptr;
}

}  // namespace

Pipeline::Pipeline(Device& device, const PixelRect& viewport) : m_device(device) {
    // Stored before the reset, because resetState carries the current viewport over.
    m_state.raster.viewport = viewport;
    resetState();
}

void Pipeline::flush() {
    // The device receives the old mask while m_changed returns to 0, so the next flush reports
    // only what was touched in between. The call is made even when nothing changed.
    m_device.applyState(m_state, std::exchange(m_changed, 0));
}

void Pipeline::resetState() {
    // A copy is needed, since the next line overwrites the whole state.
    const PixelRect viewport = getViewport();
    touch(StateGroup::All) = {};
    setViewport(viewport);
    setScissor(viewport);
    m_activeUnit = 0;
    m_matrixMode = MatrixMode::ModelView;
    m_modelViewStack.clear();
    m_projectionStack.clear();
    m_textureStacks = {};
    // Serves here to switch everything else off; the returned set is not needed.
    pushAttributes({RenderState::DepthTest, RenderState::CullFace, RenderState::SmoothShading});

    for (TextureUnitState& unit : m_state.units) {
        // S and T start as the x and y axes, as in OpenGL. Writing to m_state directly is enough,
        // because all groups were marked above.
        unit.texgen[0].objectPlane = unit.texgen[0].eyePlane.value = {1, 0, 0, 0};
        unit.texgen[1].objectPlane = unit.texgen[1].eyePlane.value = {0, 1, 0, 0};
    }
}

int Pipeline::bitOf(RenderState state) const {
    const int code = static_cast<int>(state);
    // Texgen switches exist once per texture unit, so the same state maps to another bit after
    // setActiveTexture. With unit 2 active, TexgenT becomes texgenBit(2, 1). Other states use
    // their own code as the bit.
    if (state >= RenderState::TexgenS && state <= RenderState::TexgenQ)
        return PipelineState::texgenBit(m_activeUnit, code - static_cast<int>(RenderState::TexgenS));
    return code >= 0 && code < PipelineState::kFirstTexgenBit ? code : -1;
}

bool Pipeline::setState(RenderState state, bool on) {
    const int bit = bitOf(state);
    if (bit < 0)
        return false;
    // Read before the write, so that the caller can restore it. An unknown state also returns
    // false, and changes nothing.
    const bool previous = m_state.switches[bit];
    touch(StateGroup::Switches).switches[bit] = on;
    return previous;
}

bool Pipeline::getState(RenderState state) const {
    const int bit = bitOf(state);
    return bit >= 0 && m_state.switches[bit];
}

RenderStateSet Pipeline::pushAttributes(std::initializer_list<RenderState> states) {
    const RenderStateSet previous = m_state.switches;
    // The listed states replace the whole set rather than adding to it, texgen switches of every
    // unit included. No stack is kept here: the caller holds the returned set and gives it to
    // popAttributes, which lets such pairs nest.
    popAttributes({});
    for (RenderState state : states)
        setState(state, true);
    return previous;
}

void Pipeline::popAttributes(const RenderStateSet& switches) {
    touch(StateGroup::Switches).switches = switches;
}

void Pipeline::setStencilFunc(CompareFunc func, int reference, unsigned mask) {
    RasterState& state = raster();
    state.stencilFunc = func;
    state.stencilReference = reference;
    state.stencilReadMask = mask;
}

void Pipeline::setFog(const FogSettings& fog) {
    touch(StateGroup::Fog).fog = fog;
}

void Pipeline::setClipPlane(const vector4& plane) {
    // The plane is stored with the present model-view matrix, so later matrix changes do not move
    // it.
    touch(StateGroup::ClipPlane).clipPlane = {plane, m_state.modelView};
}

// Gives write access to the current matrix and marks its group, even if the caller only reads. A
// mode that is neither Projection nor Texture means model-view; stack must choose in the same way,
// or a pop would restore the wrong matrix.
matrix4& Pipeline::matrix() {
    switch (m_matrixMode) {
    case MatrixMode::Projection: return touch(StateGroup::Projection).projection;
    case MatrixMode::Texture: return unit().matrix;
    default: return touch(StateGroup::ModelView).modelView;
    }
}

std::vector<matrix4>& Pipeline::stack() {
    switch (m_matrixMode) {
    case MatrixMode::Projection: return m_projectionStack;
    case MatrixMode::Texture: return m_textureStacks[m_activeUnit];
    default: return m_modelViewStack;
    }
}

MatrixMode Pipeline::setMatrixMode(MatrixMode mode) {
    return std::exchange(m_matrixMode, mode);
}

void Pipeline::popMatrix() {
    std::vector<matrix4>& saved = stack();
    // An unmatched pop leaves the matrix as it is and marks nothing.
    if (saved.empty())
        return;
    matrix() = saved.back();
    saved.pop_back();
}

void Pipeline::scale(float x, float y, float z) {
    multMatrix(matrix4::fromMatrix3({{x, 0, 0, 0, y, 0, 0, 0, z}}));
}

void Pipeline::rotate(float degrees, float x, float y, float z) {
    const vector3 axis = vector3(x, y, z).normalized();
    const float sine = std::sin(degrees * kRadiansPerDegree);
    const float cosine = std::cos(degrees * kRadiansPerDegree);
    // Rodrigues' formula: turns a vector about the unit axis. The three turned unit vectors become
    // the matrix columns; 90 degrees about z sends x to y, so the first column is (0, 1, 0).
    const auto turned = [&](const vector3& v) {
        return v * cosine + axis.cross(v) * sine + axis * (axis.dot(v) * (1 - cosine));
    };
    multMatrix(matrix4::fromMatrix3(
        matrix3::fromColumns(turned(vector3::unitX()), turned(vector3::unitY()), turned(vector3::unitZ()))));
}

void Pipeline::ortho(float left, float right, float bottom, float top, float nearPlane, float farPlane) {
    const vector3 size(right - left, top - bottom, farPlane - nearPlane);
    // A volume with no extent would divide by zero, so the matrix stays unchanged.
    if (size.x == 0 || size.y == 0 || size.z == 0)
        return;
    matrix4 projection;
    projection(0, 0) = 2 / size.x;
    projection(1, 1) = 2 / size.y;
    projection(2, 2) = -2 / size.z;
    // For ortho(0, 640, 480, 0, -1, 1) the translation is (-1, 1, 0), so the point (0, 0) lands at
    // (-1, 1), the top left corner.
    projection.setTranslation({-(right + left) / size.x, -(top + bottom) / size.y, -(farPlane + nearPlane) / size.z});
    multMatrix(projection);
}

void Pipeline::frustum(float left, float right, float bottom, float top, float nearPlane, float farPlane) {
    const vector3 size(right - left, top - bottom, farPlane - nearPlane);
    if (size.x == 0 || size.y == 0 || size.z == 0)
        return;
    matrix4 projection;
    projection(0, 0) = 2 * nearPlane / size.x;
    projection(1, 1) = 2 * nearPlane / size.y;
    projection.setColumnXYZ(2, {(right + left) / size.x, (top + bottom) / size.y, -(farPlane + nearPlane) / size.z});
    // With near 1 and far 3, the depth terms are -2 and -3. A point at z = -1 gives -1 over w = 1,
    // and one at z = -3 gives 3 over w = 3, so depth runs from -1 to 1.
    projection(2, 3) = -2 * farPlane * nearPlane / size.z;
    // Makes w equal to -z, which yields the perspective division; the 1 that an identity matrix
    // has in the last corner must go, hence the 0 below.
    projection(3, 2) = -1;
    projection(3, 3) = 0;
    multMatrix(projection);
}

void Pipeline::perspective(float verticalDegrees, float aspect, float nearPlane, float farPlane) {
    // Half the angle gives half the height: 90 degrees with near 1 gives top = 1, and an aspect of
    // 2 then spans -2 to 2 across. A near plane of 0 gives an empty volume, which frustum ignores.
    const float top = nearPlane * std::tan(verticalDegrees * kRadiansPerDegree / 2);
    frustum(-top * aspect, top * aspect, -top, top, nearPlane, farPlane);
}

void Pipeline::enableLight(int index, bool on) {
    // Tested first, because this value stands for the whole array and is not an index into it.
    if (index == kAllRenderLights) {
        for (LightState& light : lighting().lights)
            light.on = on;
    } else if (LightState* light = element(lighting().lights, index)) {
        light->on = on;
    }
}

void Pipeline::setLightPosition(int index, const vector4& position) {
    if (LightState* light = element(lighting().lights, index))
        light->eyePosition = m_state.modelView * position;
}

void Pipeline::setLightColour(int index, LightColour which, const vector4& value) {
    if (LightState* light = element(lighting().lights, index))
        if (vector4* colour = element(light->colours, which, LightColour::Ambient))
            *colour = value;
}

void Pipeline::setLightAttenuation(int index, LightAttenuation which, float value) {
    if (LightState* light = element(lighting().lights, index))
        if (float* factor = element(light->attenuation, which, LightAttenuation::Constant))
            *factor = value;
}

void Pipeline::setMaterial(MaterialColour which, const vector4& value) {
    if (vector4* colour = element(lighting().material, which, MaterialColour::Ambient))
        *colour = value;
}

vector4 Pipeline::getMaterial(MaterialColour which) const {
    const vector4* colour = element(m_state.lighting.material, which, MaterialColour::Ambient);
    return colour ? *colour : vector4();
}

void Pipeline::setActiveTexture(int unit) {
    // The other methods index units with m_activeUnit unchecked, so this test is what keeps them
    // in range.
    if (unit >= 0 && unit < m_device.getNumTextureUnits())
        m_activeUnit = unit;
}

TextureTarget Pipeline::setTextureTarget(TextureTarget target) {
    // Marks no group. The target selects which of the unit's handles getBoundTexture returns.
    return std::exchange(m_state.units[m_activeUnit].target, target);
}

unsigned Pipeline::getBoundTexture() const {
    return m_state.units[m_activeUnit].textures[static_cast<int>(kindOf(getTextureTarget()))];
}

void Pipeline::bind(TextureKind kind, unsigned handle) {
    // Each unit holds one handle per kind, so binding one kind leaves the others in place.
    unit().textures[static_cast<int>(kind)] = handle;
}

void Pipeline::unbindEverywhere(unsigned handle) {
    // Goes through every unit in the state, not just those the device reports, and marks each one
    // even if the handle is not found there.
    for (int index = 0; index < kMaxTextureUnits; ++index)
        for (unsigned& bound : unit(index).textures)
            if (bound == handle)
                bound = 0;
}

void Pipeline::setTexgenMode(TexCoord coord, TexgenMode mode) {
    if (TexgenState* texgen = element(unit().texgen, coord))
        texgen->mode = mode;
}

TexgenMode Pipeline::getTexgenMode(TexCoord coord) const {
    const TexgenState* texgen = element(m_state.units[m_activeUnit].texgen, coord);
    return texgen ? texgen->mode : TexgenMode::Off;
}

void Pipeline::setTexgenPlane(TexCoord coord, TexgenPlane kind, const vector4& plane) {
    TexgenState* texgen = element(unit().texgen, coord);
    if (!texgen)
        return;
    if (kind == TexgenPlane::Object)
        texgen->objectPlane = plane;
    else
        texgen->eyePlane = {plane, m_state.modelView};
}

void Pipeline::setCombineSource(CombineChannel channel, int argument, CombineSource source, CombineOperand operand) {
    CombineState* combine = element(unit().combine, channel);
    // The lookup is only a range check on the argument; operands is then indexed with it too, so
    // both arrays must have the same length.
    if (!combine || !element(combine->sources, argument))
        return;
    combine->sources[argument] = source;
    combine->operands[argument] = operand;
}

void Pipeline::setCombineFunction(CombineChannel channel, CombineFunction function, float scale) {
    if (CombineState* combine = element(unit().combine, channel)) {
        combine->function = function;
        combine->scale = scale;
    }
}

void Pipeline::setUnitColour(int index, const vector4& colour) {
    // Checks the index against m_state.units first, because unit(index) marks and indexes without
    // a check.
    if (element(m_state.units, index))
        unit(index).constantColour = colour;
}

// Prints the state recorded here, which may be ahead of the device when changes await a flush.
// Enumerations appear as hexadecimal codes, and texgen switches are left out.
void Pipeline::dumpState(std::FILE* file) const {
    const auto code = [](auto value) { return static_cast<unsigned>(value); };
    std::fputs("states on:", file);
    for (int state = 0; state < PipelineState::kFirstTexgenBit; ++state)
        if (getState(RenderState(state)))
            std::fprintf(file, " %d", state);

    const vector4& colour = m_state.colour;
    const RasterState& raster = m_state.raster;
    std::fprintf(file, "\ncolour: %g %g %g %g\n", colour.x, colour.y, colour.z, colour.w);
    std::fprintf(file, "depth: write %d, function %#x\n", raster.depthWrite, code(raster.depthFunc));
    std::fprintf(file, "blend: %#x %#x\n", code(raster.blendSource), code(raster.blendDest));
    std::fprintf(file, "alpha: function %#x, reference %g\n", code(raster.alphaFunc), raster.alphaRef);
    std::fprintf(file, "fill: %#x, cull: %#x\n", code(raster.fillMode), code(raster.cullMode));
    std::fprintf(file, "matrix mode: %#x, active unit: %d\n", code(m_matrixMode), m_activeUnit);
    for (int index = 0; index < m_device.getNumTextureUnits(); ++index) {
        const TextureUnitState& unit = m_state.units[index];
        std::fprintf(file, "unit %d: mode %#x, textures %u %u %u\n", index, code(unit.mode), unit.textures[0],
                     unit.textures[1], unit.textures[2]);
    }
}
