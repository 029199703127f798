/*
 * Keeps one set of readers for the whole program, made on the first call.
 */
#include "Script/ObjectDefinitions/PresentationReaders.h"

PresentationReaders& presentationReaders() {
    static PresentationReaders readers;
    return readers;
}
