#pragma once

#include "Lumenor/rndTable.h"

#include <memory>
#include <span>

/// The renderer memory behind a VertexArray: a fixed number of vertices with a fixed set of attributes.
class VertexArrayI {
public:
    /// A vertex buffer, or an array that the renderer manages.
    static std::unique_ptr<VertexArrayI> create(const rndTable& gl, bool useBuffer, VertexMask mask, unsigned count,
                                                BufferUsage usage);

    VertexArrayI() = default;
    VertexArrayI(const VertexArrayI&) = delete;
    virtual ~VertexArrayI() = default;

    /// The contents are kept. Null on failure.
    virtual const VertexBufferDescriptor* lock() = 0;
    virtual bool unlock() = 0;
    /// The range must fit.
    virtual void write(unsigned first, std::span<const FatVertex> vertices) = 0;

    virtual bool apply(VertexMask mask, int start, int count) = 0;
    virtual bool reapply(VertexMask mask) = 0;
    virtual bool unapply() = 0;
};
