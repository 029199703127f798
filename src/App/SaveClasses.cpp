/*
 * Adds the subtitle counter to the classes the save registry knows.
 */
#include "App/Subtitle/SubtitleCounter.h"
#include "Sim/Save/SaveClassRegistry.h"

void addAppSaveClasses(SaveClassRegistry& registry) {
    registry.add<SubtitleCounter>();
}
