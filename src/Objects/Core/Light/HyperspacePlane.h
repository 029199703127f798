// The flat quads of the hyperspace effect. Both functions draw once for each pass of the block, or once with the
// current state when it is null, and leave the model-view stack selected.
#pragma once

#include "Math/Matrix.h"

class CompoundStateBlock;
struct rndTable;

/// Draws a quad that shows one cell of the bound texture, an atlas of cellsPerRow by cellsPerRow cells counted along
/// the rows. The image is blurred by drawing it again, shifted, blurX and blurY times to either side.
void drawHyperspacePlane(const rndTable& gl, const CompoundStateBlock* block, const vector2& halfSize,
                         const matrix4& transform, int blurX, int blurY, unsigned cell, unsigned cellsPerRow);

/// Covers the whole view, for a stencil or masking pass.
void drawHyperspaceStencil(const rndTable& gl, const CompoundStateBlock* block);
