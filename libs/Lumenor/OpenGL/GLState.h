#pragma once

#include "Lumenor/OpenGL/GLCodes.h"

#include <optional>

/// A mirror of what the OpenGL context has been told, through which it is told only what differs.
class GLState {
public:
    /// The context is new and current.
    explicit GLState(int textureUnits);

    void apply(const PipelineState& wanted, unsigned changed);
    void enableProgram(ProgramTarget, bool on);

    /// The coordinate sets of the units whose texturing is on.
    VertexMask texturedSets() const;

    // These disturb the context, until the next apply puts it right.
    void bindForEditing(TextureKind, unsigned handle);
    void openWriteMasks();
    void forgetTexture(unsigned handle);
    void forgetColour() { m_colour.reset(); }

private:
    struct UnitSwitches {
        std::array<bool, kTextureKindCount> kinds{};
        std::array<bool, kTexCoordCount> texgen{};
    };

    /// Takes the wanted value into the mirror. True when the context must hear of it.
    template <class T>
    bool update(T& mirrored, const T& wanted) const {
        if (m_known && mirrored == wanted)
            return false;
        mirrored = wanted;
        return true;
    }

    void applySwitches(const PipelineState&);
    void applyRaster(const RasterState&);
    void applyStencil(const RasterState&);
    void applyLight(int index, LightState);
    void applyLighting(const LightingState&);
    void applyFog(const FogSettings&);
    void applyUnitSwitches(int index, const PipelineState&);
    void applyUnit(int index, const TextureUnitState&);
    void applyCombine(CombineChannel, const CombineState&);
    void applyTexgen(int index, TexCoord, const TexgenState&);

    void selectUnit(int index);
    void loadMatrix(GLenum mode, const matrix4&);
    void loadModelView(const matrix4&);

    int m_textureUnits;
    PipelineState m_mirror;
    bool m_known = false;    ///< false until the first apply, which sends everything
    unsigned m_pending = 0;  ///< StateGroup bits that were disturbed
    std::optional<vector4> m_colour;
    bool m_culling = false;
    std::array<bool, 2> m_programsOn{};
    std::array<UnitSwitches, kMaxTextureUnits> m_unitSwitches;
    int m_activeUnit = 0;
    GLenum m_matrixMode = GL_MODELVIEW;
};
