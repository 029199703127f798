// What a model's events do. The keys of an event:
//
//     fx               effects, of which one is picked
//     marker           markers, of which one is picked: where the effect and the sound are
//     fx_scale         a number, or "entity" for the model's radius
//     fx_length        the same, or "distance" to the other marker
//     fx_other         "self", with fx_othermarker: a second place on the model
//     fx_transform     "SelfToOther", "OtherToSelf", "Between", "OtherMarker" or "None"
//     fx_nlips, fx_sm  "on": the effect grows with a distant ship; it shows in the sensors view
//     fx_orphan        the effect stays where it started
//     sound            under data:sound/sfx/etg; with no animtime it follows the object
//     gameEv           the text of a game event
#pragma once

#include "SimVis/RenderAnim/RenderModelInstance.h"

class Sob;

void handleRenderModelEvent(const AnimEvent& event, const Sob& sob, RenderModelInstance& instance,
                            RenderModelInstance::StopCallbacks& onStop);
