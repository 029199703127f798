#pragma once

#include "Objects/Core/Core.h"

class Material;
class VertexArray;

/// An effect of the game (a flash, an outline, a solid colour) that may change what is about to be drawn.
class Modifier : public Core {
public:
    virtual void modify(VertexArray* vertices, unsigned* componentMask, bool beforeDrawing) {}
    virtual void modify(Material* material, unsigned* flags) {}
};
