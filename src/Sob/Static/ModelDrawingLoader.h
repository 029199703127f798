#pragma once

#include "Sob/Static/SobWithMeshStatic.h"

#include <string>

class IFF;

/// Reads what a type's model file holds for drawing alone: markers and events, the surfaces that take scars, engine
/// glows and navigation lights. The presentation registers one before any type loads. With none, a model loads what
/// the simulation needs (mesh, joints, collision and animations), which is all that the game's play depends on.
class ModelDrawingLoader {
public:
    /// Borrowed; null unregisters.
    static void set(ModelDrawingLoader* loader);
    static ModelDrawingLoader* get();

    // In the order in which a model is read. `loading` already has its joint tree.

    /// Makes the drawn parts of a new model, before its file is parsed.
    virtual void prepare(SobStatic::Model& loading) = 0;
    virtual void prepareMesh(SobWithMeshStatic::Model& extension) = 0;
    /// Adds handlers for the chunks of the model's DTRM form that drawing reads.
    virtual void addChunkHandlers(IFF& parser, SobStatic::Model& loading, const std::string& modelName) = 0;
    virtual void addMeshChunkHandlers(IFF& parser, SobStatic::Model& loading, SobWithMeshStatic::Model& extension) = 0;
    /// The file is read and the mesh bound to the joints.
    virtual void finishParse(SobStatic::Model& loaded) = 0;
    /// For ships, missiles and subsystems only.
    virtual void finishAnimatedParse(SobStatic::Model& loaded, SobWithMeshStatic::Model& extension) = 0;
    /// Reads the model's ".events" file, also anew.
    virtual void loadEvents(SobStatic::Model& model, const std::string& path) = 0;

protected:
    ~ModelDrawingLoader() = default;
};
