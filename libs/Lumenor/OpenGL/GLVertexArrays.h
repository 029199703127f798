#pragma once

#include "Lumenor/Renderer/Device.h"

/// Points the context's vertex arrays at the source of each draw, unless they point there already.
class GLVertexArrays {
public:
    /// Those of the `wantedSets` of texture coordinates that the source lacks are fed from its first set.
    void use(const VertexSource&, VertexMask wantedSets);
    void bindBuffer(unsigned id);
    void forgetBuffer(unsigned id);

private:
    void enableArrays(VertexMask);
    void pointAtRecords(const VertexSource&, VertexMask);
    void pointAtBuffer(const VertexSource&, VertexMask);

    VertexMask m_enabled = 0;
    unsigned m_boundBuffer = 0;
    unsigned m_serial = 0;  ///< of the buffer source pointed at; 0 after records
};
