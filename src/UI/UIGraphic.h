#pragma once

class Scriptory;

/// A picture of the interface read from a script table: a flat mesh, a text or a texture, or a mesh drawn in space.
class UIGraphic {
public:
    enum class Kind { Mesh2D, Text2D, Texture2D, Mesh3D };

    /// From the script's current table.
    UIGraphic(Kind kind, Scriptory& config) : m_kind(kind) {}  // PENDING(UI): the settings and drawing of each kind

    Kind getKind() const { return m_kind; }

private:
    Kind m_kind;
};
