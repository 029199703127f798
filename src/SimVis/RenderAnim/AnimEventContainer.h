#pragma once

#include <string_view>

class IFF;
class JointTree;
class Mesh;

/// The named animations of one type of model, each a list of timed effects and sounds.
class AnimEventContainer {
public:
    // PENDING(SimVis/RenderAnim): all but these entry points
    explicit AnimEventContainer(const JointTree& joints) {}
    void addIFFParseHandlers(IFF& parser) {}
    void setMesh(Mesh* mesh) {}
    /// Reads an ".events" file, in place of any earlier one.
    void load(std::string_view path) {}
};
