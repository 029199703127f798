#pragma once

#include <memory>
#include <string>
#include <string_view>

class UIGraphicMesh2D;

/// One icon of the tactical overlay, as its script defines it.
class TacticalIcon {
public:
    TacticalIcon();
    ~TacticalIcon();

    /// Appends to both names.
    void setNames(std::string_view name, std::string_view displayName);
    const std::string& getName() const { return m_iconName; }
    const std::string& getDisplayName() const { return m_iconDisplayName; }

    // Either may be null.
    void setMeshes(std::unique_ptr<UIGraphicMesh2D> mesh, std::unique_ptr<UIGraphicMesh2D> mouseOverMesh);
    UIGraphicMesh2D* getMesh() const { return m_mesh.get(); }
    UIGraphicMesh2D* getMouseOverMesh() const { return m_mouseOverMesh.get(); }

private:
    std::string m_iconName;
    std::string m_iconDisplayName;
    std::unique_ptr<UIGraphicMesh2D> m_mesh;
    std::unique_ptr<UIGraphicMesh2D> m_mouseOverMesh;
};
