/*
 * Draws two kinds of quad in immediate mode: a textured one placed by a transform, and a plain one
 * over the whole view. Both hand their drawing to drawWith as a lambda, which runs once per pass
 * of the state block. Matrices and colour are set by scoped objects inside the lambda, so each
 * pass starts from the same state.
 */
#include "Objects/Core/Light/HyperspacePlane.h"

#include "Lumenor/RenderScope.h"
#include "Objects/StateBlock/CompoundStateBlock.h"

#include <algorithm>

namespace {

template <class Draw>
void drawWith(const rndTable& gl, const CompoundStateBlock* block, Draw draw) {
    gl.setMatrixMode(MatrixMode::ModelView);
    if (block)
        block->forEachPass(draw);
    else
        draw();
}

// One in the middle and blur to either side: a blur of 2 gives 5.
int copyCount(int blur) {
    return 2 * blur + 1;
}

/// In texture space.
float blurShift(int copy, int blur) {
    constexpr float kBlurWidth = 0.05f;
    return blur == 0 ? 0.0f : float(copy) / float(blur) * kBlurWidth / float(copyCount(blur));
}

void emitQuad(const rndTable& gl, const vector2& halfSize, const vector2& shift) {
    for (const vector2& corner : {vector2(0, 1), vector2(1, 1), vector2(1, 0), vector2(0, 0)}) {
        // The texture coordinate goes first, because a vertex takes the one that is current when
        // it is sent.
        gl.texCoord(shift.x + corner.x, shift.y + corner.y);
        gl.vertex(lerpFloat(-halfSize.x, halfSize.x, corner.x), lerpFloat(-halfSize.y, halfSize.y, corner.y), 0.0f);
    }
}

}  // namespace

void drawHyperspacePlane(const rndTable& gl, const CompoundStateBlock* block, const vector2& halfSize,
                         const matrix4& transform, int blurX, int blurY, unsigned cell, unsigned cellsPerRow) {
    // Zero would divide by zero here and in the cell arithmetic; it counts as one cell that fills
    // the texture.
    cellsPerRow = std::max(cellsPerRow, 1u);
    const float cellSize = 1.0f / float(cellsPerRow);

    drawWith(gl, block, [&] {
        const ScopedMatrix textureMatrix(gl, MatrixMode::Texture);
        // Cell 5 with 4 cells per row is column 1, row 1, so the offset is (0.25, 0.25). The scale
        // comes second so that it acts on the coordinates first: 0 to 1 shrinks to one cell and is
        // then moved. Blur shifts shrink with it, and are thus fractions of a cell.
        gl.translate(float(cell % cellsPerRow) * cellSize, float(cell / cellsPerRow) * cellSize, 0.0f);
        gl.scale(cellSize, cellSize, cellSize);
        const ScopedMatrix modelView(gl);
        gl.multMatrix(transform);
        // Shares the opacity among the copies: blurX 1 and blurY 2 draw 3 * 5 = 15 quads with an
        // alpha of 1/15 each.
        const ScopedColour colour(gl, {1, 1, 1, 1.0f / float(copyCount(blurX) * copyCount(blurY))});

        gl.begin(PrimitiveType::Quads);
        for (int u = -blurX; u <= blurX; ++u) {
            for (int v = -blurY; v <= blurY; ++v)
                emitQuad(gl, halfSize, {blurShift(u, blurX), blurShift(v, blurY)});
        }
        gl.end();
    });
    if (block) {
        // With these factors a source pixel replaces what is there. They are set only after a
        // block has been used.
        gl.setBlendSource(BlendFactor::One);
        gl.setBlendDest(BlendFactor::Zero);
    }
}

void drawHyperspaceStencil(const rndTable& gl, const CompoundStateBlock* block) {
    drawWith(gl, block, [&] {
        // With both matrices reset, the unit square below fills the view wherever the camera is.
        const ScopedMatrix modelView(gl);
        gl.loadIdentity();
        const ScopedMatrix projection(gl, MatrixMode::Projection);
        gl.loadIdentity();
        gl.ortho2D(0, 1, 0, 1);

        gl.begin(PrimitiveType::Quads);
        for (const vector2& corner : {vector2(0, 0), vector2(1, 0), vector2(1, 1), vector2(0, 1)})
            gl.vertex(corner.x, corner.y, 0.0f);
        gl.end();
    });
}
