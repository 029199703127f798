#include "Sim/Save/SaveClassRegistry.h"

void addAppSaveClasses(SaveClassRegistry& registry) {
    // PENDING(App): SubtitleCounter
}
