#pragma once

// Guards that change renderer state and put it back when they go out of scope.

#include "Lumenor/rndTable.h"

class RenderScope {
public:
    RenderScope(const RenderScope&) = delete;
    RenderScope& operator=(const RenderScope&) = delete;

protected:
    explicit RenderScope(const rndTable& gl) : m_gl(gl) {}
    ~RenderScope() = default;

    const rndTable& m_gl;
};

/// Sets one switch.
class ScopedState : RenderScope {
public:
    ScopedState(const rndTable& gl, RenderState state, bool on)
        : RenderScope(gl), m_state(state), m_previous(gl.setState(state, on)) {}
    ~ScopedState() { m_gl.setState(m_state, m_previous); }

private:
    RenderState m_state;
    bool m_previous;
};

/// Switches the listed states on and all others off.
class ScopedAttributes : RenderScope {
public:
    ScopedAttributes(const rndTable& gl, std::initializer_list<RenderState> states)
        : RenderScope(gl), m_previous(gl.pushAttributes(states)) {}
    ~ScopedAttributes() { m_gl.popAttributes(m_previous); }

private:
    RenderStateSet m_previous;
};

/// Sets a value that has a getter and a setter.
template <class Value, auto Get, auto Set>
class ScopedValue : RenderScope {
public:
    ScopedValue(const rndTable& gl, const Value& value) : RenderScope(gl), m_previous((gl.*Get)()) { (gl.*Set)(value); }
    ~ScopedValue() { (m_gl.*Set)(m_previous); }

private:
    Value m_previous;
};

using ScopedColour = ScopedValue<vector4, &rndTable::getColour, &rndTable::setColour>;
using ScopedDepthWrite = ScopedValue<bool, &rndTable::getDepthWrite, &rndTable::setDepthWrite>;
using ScopedDepthFunc = ScopedValue<CompareFunc, &rndTable::getDepthFunc, &rndTable::setDepthFunc>;
using ScopedCullFace = ScopedValue<CullMode, &rndTable::getCullFace, &rndTable::setCullFace>;
using ScopedFillMode = ScopedValue<FillMode, &rndTable::getFillMode, &rndTable::setFillMode>;
using ScopedLineWidth = ScopedValue<float, &rndTable::getLineWidth, &rndTable::setLineWidth>;
using ScopedPointSize = ScopedValue<float, &rndTable::getPointSize, &rndTable::setPointSize>;
using ScopedViewport = ScopedValue<PixelRect, &rndTable::getViewport, &rndTable::setViewport>;
using ScopedTextureUnit = ScopedValue<int, &rndTable::getActiveTexture, &rndTable::setActiveTexture>;
using ScopedTextureTarget = ScopedValue<TextureTarget, &rndTable::getTextureTarget, &rndTable::setTextureTarget>;
using ScopedTextureMode = ScopedValue<TextureMode, &rndTable::getTextureMode, &rndTable::setTextureMode>;

/// Sets both blend factors; it does not switch blending on.
class ScopedBlendFactors {
public:
    ScopedBlendFactors(const rndTable& gl, BlendFactor source, BlendFactor dest)
        : m_source(gl, source), m_dest(gl, dest) {}

private:
    ScopedValue<BlendFactor, &rndTable::getBlendSource, &rndTable::setBlendSource> m_source;
    ScopedValue<BlendFactor, &rndTable::getBlendDest, &rndTable::setBlendDest> m_dest;
};

/// Selects a matrix stack and pushes it; at the end pops that stack and selects the earlier one again.
class ScopedMatrix : RenderScope {
public:
    explicit ScopedMatrix(const rndTable& gl, MatrixMode mode = MatrixMode::ModelView)
        : RenderScope(gl), m_mode(mode), m_previous(gl.setMatrixMode(mode)) {
        gl.pushMatrix();
    }
    ~ScopedMatrix() {
        m_gl.setMatrixMode(m_mode);
        m_gl.popMatrix();
        m_gl.setMatrixMode(m_previous);
    }

private:
    MatrixMode m_mode;
    MatrixMode m_previous;
};
