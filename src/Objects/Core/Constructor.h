#pragma once

#include "Objects/Core/Core.h"

#include <concepts>
#include <memory>

class ImplicitSurface;
class RawMesh;
class ShaderPass;
class Stripper;

/// The factory of the render objects. A class that must live on the heap hides its constructor, makes this a friend
/// and offers:
///
///     static CorePtr<Layer> create() { return Constructor::create<Layer>(); }
///
/// The mesh builders and the shader passes have a create function of their own here, each defined beside its class,
/// so that every one of them is allocated and constructed inside the library that gives it back.
class Constructor {
public:
    Constructor() = delete;

    template <std::derived_from<Core> T>
    static CorePtr<T> create() {
        return CorePtr<T>(new T);
    }

    static CorePtr<RawMesh> createRawMesh();
    static std::unique_ptr<Stripper> createStripper();
    static CorePtr<ImplicitSurface> createImplicitSurface();
    static CorePtr<ShaderPass> createShaderPass();
};
