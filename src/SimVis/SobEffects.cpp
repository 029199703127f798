/*
 * Starts or stops a named animation on an object's visual, and does nothing without a visual or
 * while the game is not drawn.
 */
#include "SimVis/SobEffects.h"

#include "SimVis/SimVis.h"
#include "SimVis/View/Interpolator.h"
#include "Sob/Sob.h"
#include "Sob/SobVis.h"

void playEventAnim(const Sob& sob, std::string_view name, std::string_view fallback, bool start) {
    if (!sob.getSobVis() || !SimVis::isDrawing())
        return;
    SobVis& visual = *sob.getSobVis();
    // The fallback needs no test of its own, since a SobVis ignores unknown names.
    if (!visual.hasAnimation(name))
        name = fallback;
    if (start)
        visual.startAnimation(name, Interpolator::getTime());
    else
        visual.stopAnimation(name);
}
