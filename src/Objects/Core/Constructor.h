#pragma once

#include "Objects/Core/Core.h"

#include <concepts>

/// The factory of the render objects. A class that must live on the heap hides its constructor, makes this a friend
/// and offers:
///
///     static CorePtr<Layer> create() { return Constructor::create<Layer>(); }
class Constructor {
public:
    Constructor() = delete;

    template <std::derived_from<Core> T>
    static CorePtr<T> create() {
        return CorePtr<T>(new T);
    }
};
