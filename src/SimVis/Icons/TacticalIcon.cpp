/*
 * Stores an icon's names and owns its two meshes.
 */
#include "SimVis/Icons/TacticalIcon.h"

#include "UI/UIGraphicMesh2D.h"

#include <utility>

// Defined here, where UIGraphicMesh2D is a complete type, because the unique_ptr members need that
// to delete their meshes.
TacticalIcon::TacticalIcon() = default;
TacticalIcon::~TacticalIcon() = default;

void TacticalIcon::setNames(std::string_view name, std::string_view displayName) {
    m_iconName += name;
    m_iconDisplayName += displayName;
}

void TacticalIcon::setMeshes(std::unique_ptr<UIGraphicMesh2D> mesh, std::unique_ptr<UIGraphicMesh2D> mouseOverMesh) {
    m_mesh = std::move(mesh);
    m_mouseOverMesh = std::move(mouseOverMesh);
}
