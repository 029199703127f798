// Drawn meshes leave the builder as triangle strips: about one index for each triangle instead of three.
#pragma once

#include "Assets/Formats/MeshData.h"

namespace Assets {

/// The same triangles, with equal vertices merged, as one strip (its runs joined by repeated indices) and a list
/// of the triangles that join no other. Groups with vertex colours are kept as they are.
TriangleGroup stripped(const TriangleGroup& group);

}  // namespace Assets
