/*
 * Holds one set of detail settings for the whole program: the setters store each value as given,
 * and readers see it through a const reference that stays valid when a reset assigns new defaults.
 */
#include "Objects/Mesh/ObjectDetail.h"

#include <utility>

namespace {
ObjectDetail s_detail;
}

const ObjectDetail& objectDetail() {
    return s_detail;
}

void objectResetDetail() {
    s_detail = {};
}

bool objectToggleGoblins(bool on) {
    return std::exchange(s_detail.goblinsVisible, on);
}

bool objectToggleTerrainGoblins(bool on) {
    return std::exchange(s_detail.terrainGoblinsVisible, on);
}

void objectGoblinTol(float tolerance) {
    s_detail.goblinTolerance = tolerance;
}

void objectTerrainGoblinTol(float tolerance) {
    s_detail.terrainGoblinTolerance = tolerance;
}

void objectDetailLevel(float level) {
    s_detail.detailLevel = level;
}

void objectMinLOD(float level) {
    s_detail.minLOD = level;
}
