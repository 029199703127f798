#pragma once

#include <memory>

class Camera;
class Sob;
class SobVis;

/// Where the simulation's objects get their visuals, and where those are brought up to date.
namespace SimVis {

/// Null for the kinds that have none. The visual of an object that a load makes is completed by its afterLoad().
std::unique_ptr<SobVis> createVisual(Sob& sob, bool forLoad);
/// Once a frame, for the objects that are drawn and those that have just ceased to be.
void update(const Camera& camera, float renderTime, float renderDelta);

/// Whether the game is drawn. Only frames advance effects and animation events, so without them none are started.
bool isDrawing();
bool startModule();
bool stopModule();
/// Has the definitions hand on what only the presentation uses of them (PresentationReaders). Before any script runs.
bool registerDefinitionReaders();
/// The presentation hears what the simulation tells it (Sim/ViewEvents.h) from the moment the game's event bus is up
/// until it goes down.
bool startListening();
bool stopListening();

}  // namespace SimVis
