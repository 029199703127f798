#pragma once

#include "Lumenor/RenderTypes.h"

#include <memory>

struct rndTable;

/// The base of every render object, and the settings that they all share.
///
/// An object on the heap is given back with release, not deleted, because some belong to a registry that shares them.
/// CorePtr does that for its owner.
class Core {
public:
    Core() = default;
    Core(const Core&) = default;
    Core& operator=(const Core&) = default;
    virtual ~Core();

    /// Deletes the object, unless its class says otherwise.
    virtual bool release();

    /// Starts the texture registry, the image files and the font system, none of which may draw before setTable.
    static void startup();
    /// Stops them and drops what the library made on demand. The table stays known.
    static void shutdown();
    static bool startTextureRegistry();
    static bool shutdownTextureRegistry();

    /// The game owns the table, and the renderer has filled it.
    static void setTable(rndTable* table);
    static rndTable* getTable() { return m_gl; }
    static int getNumTextureUnits() { return m_numTextureUnits; }

    // How new textures are filtered.
    static void setDefaultTextureFilter(TextureFilter min, TextureFilter mag);
    static void setDefaultMinFilter(TextureFilter filter) { m_minFilter = filter; }
    static void setDefaultMagFilter(TextureFilter filter) { m_magFilter = filter; }
    static void setDefaultAnisotropy(unsigned level) { m_anisotropy = level; }
    static TextureFilter getMinFilter() { return m_minFilter; }
    static TextureFilter getMagFilter() { return m_magFilter; }
    static unsigned getAnisotropy() { return m_anisotropy; }

protected:
    static rndTable* m_gl;
    static int m_numTextureUnits;

private:
    static TextureFilter m_minFilter;
    static TextureFilter m_magFilter;
    static unsigned m_anisotropy;
};

struct CoreReleaser {
    void operator()(Core* object) const { object->release(); }
};

/// Owns a render object, or one reference to a shared one.
template <class T>
using CorePtr = std::unique_ptr<T, CoreReleaser>;

/// The number under which the game registers this library with the platform.
constexpr int getLibraryID() {
    return 768;
}
