/*
 * Feeds the fixed-function vertex arrays from either client-memory records or a buffer object,
 * skipping calls that would change nothing. A use first settles which arrays the draw needs, then
 * sets their pointers, and last switches arrays on or off. Records are pointed at on every use, a
 * buffer only when its serial or the mask differs from the last one. The cached binding, serial
 * and mask are trusted, so array changes made elsewhere would go unnoticed.
 */
#include "Lumenor/OpenGL/GLVertexArrays.h"

#include <epoxy/gl.h>

#include <utility>

namespace {

using namespace VertexComponent;

// Tangents and binormals travel as texture coordinates 6 and 7, so kVertexTexCoordSets must not
// exceed 6.
constexpr GLenum kTangentSet = GL_TEXTURE6;
constexpr GLenum kBinormalSet = GL_TEXTURE7;

void enableClientState(GLenum array, bool on) {
    on ? glEnableClientState(array) : glDisableClientState(array);
}

void pointAtTexCoords(GLenum set, int size, GLsizei stride, const void* first) {
    glClientActiveTexture(set);
    glTexCoordPointer(size, GL_FLOAT, stride, first);
}

// With sets 0 and 1 in the source and set 2 wanted, set 2 reads the data of set 0.
int suppliedSet(const VertexSource& source, int set) {
    return source.mask & TexCoord0 << set ? set : 0;
}

}  // namespace

void GLVertexArrays::use(const VertexSource& source, VertexMask wantedSets) {
    const VertexMask mask = source.mask & TexCoord0 ? source.mask | wantedSets : source.mask;
    if (source.records)
        pointAtRecords(source, mask);
    else if (source.serial != m_serial || mask != m_enabled)
        pointAtBuffer(source, mask);
    m_serial = source.serial;
    // Comes last because it overwrites m_enabled, which the test above compares with the new mask.
    enableArrays(mask);
}

void GLVertexArrays::bindBuffer(unsigned id) {
    if (std::exchange(m_boundBuffer, id) != id)
        glBindBuffer(GL_ARRAY_BUFFER, id);
}

void GLVertexArrays::forgetBuffer(unsigned id) {
    if (m_boundBuffer == id)
        m_boundBuffer = 0;
    // OpenGL may hand out a deleted id again, so the next buffer source with a nonzero serial is
    // pointed at afresh.
    m_serial = 0;
}

void GLVertexArrays::enableArrays(VertexMask mask) {
    // The exclusive or leaves just the arrays that differ: 0b011 before and 0b101 now give 0b110.
    const VertexMask changed = mask ^ std::exchange(m_enabled, mask);
    const auto enable = [&](VertexMask bits, GLenum array) {
        if (changed & bits)
            enableClientState(array, mask & bits);
    };
    const auto enableSet = [&](VertexMask bit, GLenum set) {
        if (changed & bit)
            glClientActiveTexture(set);
        enable(bit, GL_TEXTURE_COORD_ARRAY);
    };
    enable(AnyPosition, GL_VERTEX_ARRAY);
    enable(Normal, GL_NORMAL_ARRAY);
    enable(Colour, GL_COLOR_ARRAY);
    for (int set = 0; set < kVertexTexCoordSets; ++set)
        enableSet(TexCoord0 << set, GL_TEXTURE0 + set);
    enableSet(Tangent, kTangentSet);
    enableSet(Binormal, kBinormalSet);
}

void GLVertexArrays::pointAtRecords(const VertexSource& source, VertexMask mask) {
    constexpr GLsizei Stride = sizeof(FatVertex);
    const FatVertex& first = *source.records;

    // With a buffer bound, OpenGL would read the addresses below as offsets into it.
    bindBuffer(0);
    glVertexPointer(mask & Position ? 3 : mask & Position2D ? 2 : 4, GL_FLOAT, Stride, &first.position);
    if (mask & Normal)
        glNormalPointer(GL_FLOAT, Stride, &first.normal);
    if (mask & Colour)
        glColorPointer(4, GL_FLOAT, Stride, &first.colour);
    for (int set = 0; set < kVertexTexCoordSets; ++set)
        if (mask & TexCoord0 << set)
            pointAtTexCoords(GL_TEXTURE0 + set, 2, Stride, &first.uv[suppliedSet(source, set)]);
    if (mask & Tangent)
        pointAtTexCoords(kTangentSet, 3, Stride, &first.tangent);
    if (mask & Binormal)
        pointAtTexCoords(kBinormalSet, 3, Stride, &first.binormal);
}

void GLVertexArrays::pointAtBuffer(const VertexSource& source, VertexMask mask) {
    const VertexBufferDescriptor& layout = source.layout;
    // Yields a byte offset into the bound buffer: offset 4096, stride 12 and start 10 give 4216.
    const auto first = [&](const VertexStream& stream) {
        return reinterpret_cast<const void*>(stream.offset + std::uintptr_t{stream.stride} * source.start);
    };

    bindBuffer(source.buffer);
    // Positions are tightly packed floats, so a stride of 12 bytes means 3 components.
    glVertexPointer(layout.m_position.stride / sizeof(float), GL_FLOAT, 0, first(layout.m_position));
    if (mask & Normal)
        glNormalPointer(GL_FLOAT, layout.m_normal.stride, first(layout.m_normal));
    if (mask & Colour)
        glColorPointer(4, GL_UNSIGNED_BYTE, 0, first(layout.m_colour));
    for (int set = 0; set < kVertexTexCoordSets; ++set)
        if (mask & TexCoord0 << set)
            pointAtTexCoords(GL_TEXTURE0 + set, 2, 0, first(layout.m_texCoord[suppliedSet(source, set)]));
    if (mask & Tangent)
        pointAtTexCoords(kTangentSet, 3, 0, first(layout.m_tangent));
    if (mask & Binormal)
        pointAtTexCoords(kBinormalSet, 3, 0, first(layout.m_binormal));
}
