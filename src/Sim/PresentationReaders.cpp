/*
 * Holds the one table of readers, created empty on first use.
 */
#include "Sim/PresentationReaders.h"

PresentationReaders& presentationReaders() {
    static PresentationReaders readers;
    return readers;
}
