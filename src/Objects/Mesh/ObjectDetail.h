// The detail settings that scripts give to all models. Only the goblin switch has an effect.
#pragma once

struct ObjectDetail {
    bool goblinsVisible = true;
    bool terrainGoblinsVisible = true;
    float goblinTolerance = 0.01f;
    float terrainGoblinTolerance = 0.000005f;
    float detailLevel = 0.5f;
    float minLOD = 0.1f;
};

const ObjectDetail& objectDetail();
void objectResetDetail();

// These two return the previous setting.
bool objectToggleGoblins(bool on);
bool objectToggleTerrainGoblins(bool on);

void objectGoblinTol(float tolerance);
void objectTerrainGoblinTol(float tolerance);
void objectDetailLevel(float level);
void objectMinLOD(float level);
