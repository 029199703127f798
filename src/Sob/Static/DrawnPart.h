// Parts of a type's model that only drawing uses. The simulation holds them without knowing their types: the
// presentation makes and fills them as it loads a model (ModelDrawingLoader.h), and defines how each is freed.
#pragma once

#include <memory>

class RenderModel;
struct EngineTrailStatic;
struct NavLightData;

struct DrawnPartDelete {
    void operator()(RenderModel* part) const;
    void operator()(EngineTrailStatic* part) const;
    void operator()(NavLightData* part) const;
};

/// Null while nothing that draws has loaded it.
template <class Part>
using DrawnPart = std::unique_ptr<Part, DrawnPartDelete>;
