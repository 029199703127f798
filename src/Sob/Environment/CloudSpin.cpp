#include "Sob/Environment/CloudSpin.h"

#include "Sim/GameRandomStreams.h"
#include "Sim/Tuning/ITweak.h"

CloudSpin CloudSpin::random(float degrees) {
    RandomStream& stream = gameRandom().m_randyRender;
    const float fastest = ITweak::i()->dustCloud.maxSpinSpeed;
    return {-degToRad(degrees), stream.getFloat(-fastest, fastest), stream.getFloat(0.0f, kTwoPi)};
}
