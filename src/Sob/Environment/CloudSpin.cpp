#include "Sob/Environment/CloudSpin.h"

#include "Sim/GameRandomStreams.h"
#include "Sim/Save/SaveGameData.h"
#include "Sim/Save/SaveTable.h"
#include "Sim/Tuning/ITweak.h"

#include <cmath>

// The names are those of the drawing's own members: the roll, the speed and the wobble's phase.
const SaveTable CloudSpin::s_fields{"BillboardRender",
                                    {saveField<&CloudSpin::angle>("m_phase"),
                                     saveField<&CloudSpin::rotation>("m_rotation"),
                                     saveField<&CloudSpin::speed>("m_spin")}};

CloudSpin CloudSpin::random(float degrees) {
    RandomStream& stream = gameRandom().m_randyRender;
    const float fastest = ITweak::i()->dustCloud.maxSpinSpeed;
    CloudSpin spin;
    spin.speed = stream.getFloat(-fastest, fastest);
    spin.angle = stream.getFloat(0.0f, kTwoPi);
    spin.rotation = -degToRad(degrees) + spin.angle;
    return spin;
}

// A spin that cannot be drawn is as good as none: the object draws a new one.
bool CloudSpin::load(SaveGameData& data) {
    if (!Saveable::load(data))
        return false;
    m_loaded = !data.isDeterministicPass() && std::isfinite(rotation) && std::isfinite(speed) && std::isfinite(angle);
    return true;
}
